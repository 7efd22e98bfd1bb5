#pragma once
#include "core/app/FeatureNotAvailable.h"
#include "shell/MakerContact.h"

#include <QDialog>
#include <QHash>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace zqx::shell {

// "About": the program's version and build, where its data and program
// folders are, the database host and its connections, and how to reach the
// makers. The facts come from the session globals when the box is created;
// the contact details are installation settings (MakerContact).
//
// Hidden maintenance start: releasing the right mouse button over the data
// path with Ctrl and Alt held asks three times and then starts the
// generator-synchronisation tool "Seqmender" from the program folder.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    // `connectionCount`: the database connections counted just before.
    explicit AboutBox(int connectionCount, QWidget *parent = nullptr);

    // ---- the texts of the facts
    // The path without one trailing '/' or '\'.
    static QString WithoutTrailingDelimiter(const QString &path);
    // The host in capitals; a host on this computer (LOCALHOST, or the
    // embedded engine's EMBEDDED) adds " (this computer is the host).".
    static QString HostText(const QString &host);
    // "Database connections: one active connection." / "... two active connections."
    static QString ConnectionsText(int count);
    // "Build Date: " + the file's date and time as "m/d/yyyy   h:nn am/pm";
    // only "Build Date: " when the file cannot be read.
    static QString BuildDateText(const QString &programFile);
    // "It's been " + time since the computer started + " since ...".
    static QString UptimeText(const QString &upTime);

    // ---- the commands
    // Contact label 1 (payment, licence renewal, pre-sales), 2 (training) or
    // 3 (technical support): a new e-mail to the sales (1, 2) or support (3)
    // address in the desktop's mail client. False (after the error message)
    // when the mail client could not take it.
    bool ContactClick(int tag);
    // The subject and body of the e-mail of a contact label.
    static QString ContactSubject(int tag);
    static QString ContactBody(int tag);
    // Outside cloud mode: opens the makers' web site and closes the box.
    void WebAddressClick();
    // The three questions, then the tool. Done when it was started,
    // Cancelled when a question was answered No, NotAvailable when the tool
    // is not installed (the user was told).
    ServiceResult HiddenMaintenanceStart();
    // The tool's file name in the program folder.
    static constexpr char GeneratorToolName[] = "Seqmender";

    // Opens the web address; DesktopLauncher by default (tests record it).
    std::function<bool(const QString &url)> openWebAddress;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *addContactLabel(const QString &name, const QString &text, int tag);

    MakerContact m_contact;
    QGroupBox *m_configuration = nullptr;
    QLabel *m_dataPath = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_copyright = nullptr;
    QLabel *m_uptime = nullptr;
    QLabel *m_webAddress = nullptr;
    QLineEdit *m_hiddenFocus = nullptr;
    QHash<QObject *, int> m_contactTags;
};

} // namespace zqx::shell
