#pragma once
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zqx {
class DataModule;
}

namespace zqx::accounts {

// "Account Review Suggestion Editor": the recommendations and the client's
// comments printed on an account review. The caller reads the memos, the
// review date and the privacy box after OK. Ticking "Check this box for
// suggestions." appends the suggestions for the data module's current
// account.
class AccountReviewEditor : public QDialog
{
    Q_OBJECT
public:
    explicit AccountReviewEditor(DataModule &dm, QWidget *parent = nullptr);

    // The placeholder the comments memo starts with.
    static QString CommentPlaceholder();

    QDate reviewDate() const;
    QString suggestions() const;
    QString clientComment() const;
    bool includePrivacyInfo() const;

    // The comments memo was entered: the placeholder goes.
    void clearPlaceholder();

    QDateEdit *cxDateEdit_ReviewDate = nullptr;
    QCheckBox *cbIncludePrivacyInfo = nullptr;
    QPlainTextEdit *mmoSuggestions = nullptr;
    QCheckBox *chkLetZQXdoIt = nullptr;
    QLabel *lblReviewWarning = nullptr;
    QPlainTextEdit *mmoClientComment = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void suggestionsToggled(bool on);
    void okClicked();

    DataModule &m_dm;
};

} // namespace zqx::accounts
