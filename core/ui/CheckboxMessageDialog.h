#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace zqx {

// A message with a "Don't show this message again." box. The caller sets
// the caption, Title, the text of redtMsg, shows one icon and the buttons it
// wants (all hidden at first), shows it modally and reads the result and
// chk1. The message text never takes the focus (edtLZ, an invisible edit,
// takes it instead), so no caret blinks in it.
class CheckboxMessageDialog : public QDialog
{
    Q_OBJECT
public:
    enum Result { Retry = 4 }; // OK and Cancel are QDialog's Accepted and Rejected

    explicit CheckboxMessageDialog(QWidget *parent = nullptr);

    QLabel *Title = nullptr;
    QTextEdit *redtMsg = nullptr;
    QWidget *pnlLeftContainer = nullptr;
    QWidget *pnlTopLeftFiller = nullptr;
    QLabel *imgWarning = nullptr;
    QLabel *imgQuestion = nullptr;
    QLabel *imgError = nullptr;
    QLabel *imgInfo = nullptr;
    QPushButton *btn1 = nullptr;
    QPushButton *btn2 = nullptr;
    QPushButton *btn3 = nullptr;
    QCheckBox *chk1 = nullptr;
    QLineEdit *edtLZ = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeIcons();
};

} // namespace zqx
