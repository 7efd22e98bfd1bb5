#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zqx {

class RadioGroup;
class DataModule;
struct AccountHit;

// "Find Account": fourteen ways to find an account; every hit ends with the
// data module's account list (qHousehold) on the found account, so the
// account screen and its details follow. Shown modally by the main window.
class FindAccountDialog : public QDialog
{
    Q_OBJECT
public:
    enum Mode {
        LastName, EntityName, DbaName, MemberLastName, MemberFirstName, MemberIdentity, PolicyNumber,
        MonthlyPay, Phone, AccountNumber, AgencyId, Vin, PremiumFinance, Email,
    };
    static constexpr int ModeCount = 14;

    // accountsFiltered: the main window's account filter is not "All
    // Accounts"; the warning line shows then.
    FindAccountDialog(DataModule &dm, bool accountsFiltered, QWidget *parent = nullptr);
    ~FindAccountDialog() override;

    // Called when a found account is hidden by the account filter: clears the
    // filter (the account list is read again). Without it such an account is
    // reported as not found.
    void setClearAccountFilter(std::function<void()> clearFilter);

    void FormActivate();
    void rgFindAccountClick();
    void cmdOKClick();
    void NameListClick(int row);

    static QStringList ModeCaptions();
    QString Entrycap(int mode) const { return m_entrycap.at(size_t(mode)); }
    QString Instruction(int mode) const { return m_instruction.at(size_t(mode)); }
    const QStringList &sList() const { return m_sList; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Outcome;
    void buildUi(bool accountsFiltered);
    void search(int mode, const QString &text, Outcome &out);
    bool moveTo(qint64 key);
    void showPickList(const QList<AccountHit> &hits, bool redBold);
    static void info(const QString &text, const QString &title);

    DataModule &m_dm;
    std::function<void()> m_clearFilter;
    std::array<QString, ModeCount> m_entrycap;
    std::array<QString, ModeCount> m_instruction;
    QStringList m_sList;

    RadioGroup *rgFindAccount = nullptr;
    QLineEdit *edSearchString = nullptr;
    QLabel *lblEntry = nullptr;
    QLabel *lblExp = nullptr;
    QListWidget *NameList = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblFilterWarning = nullptr;
};

} // namespace zqx
