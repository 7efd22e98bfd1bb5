#pragma once
#include <QDialog>
#include <QHash>

#include "accounting/InvoiceStore.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QSlider;
class QWidget;

namespace zqx {

// The invoice editor: a page on screen laid out as the printed invoice. The
// caller fills the agency block, the bill-to memo, the dates, the account
// and the lines; "&Print Preview" stores the invoice (unless it is a
// reprint), then shows the page in the print preview.
class InvoiceEditor : public QDialog
{
    Q_OBJECT
public:
    InvoiceEditor(const QString &connectionName, qint64 accountKey, const QString &userCode,
                  QWidget *parent = nullptr);

    // Text of a box, memo or label of the page by its name.
    void setText(const QString &name, const QString &text);
    QString text(const QString &name) const;
    // Line n (1..13).
    void setLine(int n, const QString &first, const QString &second, const QString &amount);

    // A saved invoice shown again: nothing is stored, no audit entry.
    void setReprint(bool reprint);
    bool isReprint() const { return m_reprint; }

    // The sub-total from the thirteen amounts (and the total due after it).
    void amtValueChanged();
    // The total due from the sub-total and the amount paid.
    void amtPaidValueChanged();

    // What "&Print Preview" does; true when the page was shown.
    bool printPreview();

    bool printed() const { return m_printed; }
    SavedInvoice saved() const { return m_saved; }
    QHash<QString, QString> pageTexts() const;

    // Closing offers to keep a changed remark and changed payment
    // instructions for all future invoices.
    void done(int result) override;

private:
    void offerToKeepTexts();
    void buildPage();
    void loadSettings();
    void setAdjustment(int position);

    QString m_connectionName;
    qint64 m_accountKey = 0;
    QString m_userCode;
    bool m_reprint = false;
    bool m_printed = false;
    bool m_recomputing = false;
    SavedInvoice m_saved;
    QString m_defaultRemark;
    QString m_paymentOriginal;
    bool m_remarkChanged = false;
    bool m_textsOffered = false;
    double m_scaleFactor = 1.0;
    QWidget *m_page = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSlider *m_adjust = nullptr;
    QLabel *m_scaleLabel = nullptr;
    QHash<QString, QLabel *> m_labels;
    QHash<QString, QLineEdit *> m_edits;
    QHash<QString, QPlainTextEdit *> m_memos;
};

} // namespace zqx
