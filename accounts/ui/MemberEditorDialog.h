#pragma once
#include "accounts/MemberDetails.h"
#include "accounts/MemberEditRules.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zqx::accounts {

class MemberDateEdit;

// The member editor "Member Details": it edits one member's values (a
// MemberDetails) and leaves the saving to its caller, which writes them when
// the dialog ends with OK. Leaving a date field checks the date (title "Date
// Error"); a refused date is cleared and the field keeps the focus. Phone
// fields show their digits while being edited and the display form after.
class MemberEditorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MemberEditorDialog(QWidget *parent = nullptr);
    ~MemberEditorDialog() override;

    // The editor's clock for its date checks.
    std::function<QDate()> today;

    MemberDetails details() const;
    void setDetails(const MemberDetails &details);

    // Runs the check of one date field as leaving it does; false when the
    // date was refused.
    bool checkDateField(MemberDateEdit *field);

    QLineEdit *edFirstName = nullptr;
    QLineEdit *edLastName = nullptr;
    MemberDateEdit *dtcboDOB = nullptr;
    QLineEdit *edSSN = nullptr;
    MemberDateEdit *dtcboRewrite = nullptr;
    QLineEdit *edPoints = nullptr;
    QLineEdit *edDrLicense = nullptr;
    QComboBox *cboRelation = nullptr;
    QLineEdit *edPager = nullptr;
    QLineEdit *edFax = nullptr;
    QLineEdit *edCellPhone = nullptr;
    QLineEdit *edWorkExtension = nullptr;
    QLineEdit *edWorkPhone = nullptr;
    QLineEdit *edOccupation = nullptr;
    MemberDateEdit *dtcboFirstLic = nullptr;
    QPlainTextEdit *mmoNotes = nullptr;
    MemberDateEdit *dtcboAccdnt1 = nullptr;
    QLineEdit *edAccd1Type = nullptr;
    MemberDateEdit *dtcboAccdnt2 = nullptr;
    QLineEdit *edAccd2Type = nullptr;
    MemberDateEdit *dtcboCite1 = nullptr;
    QLineEdit *edCite1Type = nullptr;
    MemberDateEdit *dtcboCite2 = nullptr;
    QLineEdit *edCite2Type = nullptr;
    QLineEdit *edEmail = nullptr;
    QCheckBox *ckDeceased = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MemberEditRules::DateKind kindOf(const MemberDateEdit *field) const;
    QList<MemberDateEdit *> dateFields() const;
    QList<QLineEdit *> phoneFields() const;
    bool m_checking = false;
};

// The member editor while one is open (the auto screen's new-driver button
// and the account screen fill and read it).
extern QPointer<MemberEditorDialog> dlgFamilyMembers;

} // namespace zqx::accounts
