#pragma once
#include "accounts/AccountEmailRules.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace zqx {
class DataModule;
struct LetterArguments;
enum class CannedLetter;

namespace accounts {

// Sending e-mail to the account and its members: the account e-mail field's
// two buttons (a blank e-mail, or one of the canned letters of the menu
// mnuLetters as its body) and the member grid's e-mail button. The message
// goes to the desktop mail client when the setting "Email Sender" is
// "Default", else to the outside e-mail program ZQX_eMail; afterwards the
// activity-log dialog opens so the user records the contact.
class AccountEmail : public QObject
{
    Q_OBJECT
public:
    // What CreateBodyOfEmailMessage did.
    enum class LetterOutcome {
        Written,  // the letter routine wrote Body.Txt
        NoLetter, // the item has no letter (the body is the salutation only)
        Stopped,  // cancelled, refused or not available; nothing is sent
    };

    // `menuParent` owns the letters menu (may be null).
    AccountEmail(DataModule &dm, QWidget *menuParent = nullptr);
    ~AccountEmail() override;

    QMenu *mnuLetters() const { return m_letters; }
    // The item of a tag (1..25); null for none.
    QAction *letterAction(int tag) const;

    // ---- what the program or a test replaces
    // Pops the letters menu up at the mouse and returns the chosen item
    // (null when closed without a choice).
    std::function<QAction *(QMenu &)> popupLetters;
    // Starts a program with its arguments (the outside e-mail program).
    AccountEmailRules::ProgramStarter startProgram;
    // The desktop mail client's new message: subject, body, address, name;
    // returns the simple-MAPI result (0 when handed over).
    std::function<int(const QString &, const QString &, const QString &, const QString &)> sendMailMAPI;
    // The pause that lets the mail window come up before the activity log.
    std::function<void(int ms)> pause;
    // The "Enter Amount Due" input box; false when cancelled.
    std::function<bool(const QString &caption, const QString &prompt, QString &answer)> inputBox;

    // The account e-mail field's button `button` (0 blank, 1 letters) for
    // the address in the field.
    void cxBtnEdEmailPropertiesButtonClick(int button, const QString &recipient);
    // The chosen letter item's work (its tag), writing Body.Txt.
    LetterOutcome CreateBodyOfEmailMessage(int tag);
    // The member grid's e-mail button on a row of qMembers.
    void memberEmailClick(int memberRow);

private:
    void buildLettersMenu(QWidget *parent);
    LetterOutcome lapseLetter(int tag);
    LetterOutcome pickedPolicyLetter(int tag);
    LetterOutcome fireLetter();
    LetterOutcome compose(CannedLetter letter, const LetterArguments &arguments);
    QString accountKey() const;
    QString accountText(const char *field) const;
    void logContact(const QString &member, const QString &event);

    DataModule &m_dm;
    QMenu *m_letters = nullptr;
};

} // namespace accounts
} // namespace zqx
