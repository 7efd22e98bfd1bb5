#pragma once
#include "CertificatePage.h"

class QPlainTextEdit;

namespace zqx::correspondence::ui {

// "Commercial Liability Certificate": the certificate of liability insurance
// with its coverage rows, limits, holder and cancellation notice. The opener
// fills the fields; the user may change any of them before printing.
class LiabilityCertificatePage : public CertificatePage
{
    Q_OBJECT
public:
    explicit LiabilityCertificatePage(QWidget *parent = nullptr);

    QLineEdit *edit(const QString &name) const;
    QPlainTextEdit *memo(const QString &name) const;

private:
    QPlainTextEdit *addMemo(const QString &name, int x, int y, int width, int height);
    CompanyLetterFilter m_letters;
};

// The statements the liability and property certificates carry.
extern const char *const CertificateDisclaimer1;
extern const char *const CertificateDisclaimer2;
QString cancellationClause(int blanks);

} // namespace zqx::correspondence::ui
