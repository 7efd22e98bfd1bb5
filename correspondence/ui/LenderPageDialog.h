#pragma once
#include "correspondence/LetterLibrary.h"

#include <QDialog>

class QPlainTextEdit;

// The lienholder payment instructions: the client's letter to the lender in
// four text areas the user may correct before printing.
namespace zqx::correspondence::ui {

class LenderPageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LenderPageDialog(const LenderPage &page, QWidget *parent = nullptr);

    // The four areas as one printable text.
    QString letterText() const;

    QPlainTextEdit *mmoReturnAddress = nullptr;
    QPlainTextEdit *mmoInsideAddress = nullptr;
    QPlainTextEdit *mmoRegarding = nullptr;
    QPlainTextEdit *mmoBody = nullptr;

private:
    void printLetter();
};

} // namespace zqx::correspondence::ui
