#pragma once
#include "ProcessLauncher.h"

#include <QString>
#include <QStringList>

namespace zqx::platform {

// A message handed to the desktop's mail client for the user to check and send.
struct MailMessage
{
    QString subject;
    QString body;
    QString attachment;       // path of one file to attach
    QString recipientAddress; // one "To" address
};

// The desktop's own programs for web addresses, files and new e-mails
// (xdg-open and xdg-email), started with argument lists.
//
// $ZQX_XDG_OPEN and $ZQX_XDG_EMAIL name other programs in their place, so that
// a test can put a recorder there.
class DesktopLauncher
{
public:
    static QString openProgram();
    static QString mailProgram();

    // Opens a web address with the desktop's browser; returns at once.
    // 0, or an errno value (EINVAL for an address that would read as an option).
    static int openUrl(const QString &url);

    // The address as a web page to open: http or https only (an address
    // without a scheme, such as "www.carrier.example", is taken as http);
    // empty for anything else (file:, javascript:, mailto:, a path, ...).
    // Addresses that come from the shared database or a typed box go through
    // this, so nothing but a web page is ever opened from them.
    static QString webAddress(const QString &address);
    // openUrl of webAddress(address); EPERM when it is not a web address.
    static int openWebAddress(const QString &address);

    // Opens a file with the program the desktop associates with it.
    static int openFile(const QString &path);

    // The mail program's arguments for a message: the parts that are given,
    // the address last. The mail program has no sender option: the mail client
    // sends from the account it is set up with.
    static QStringList mailArguments(const MailMessage &message);

    // Hands the message to the mail program and waits (running the event loop)
    // until it reports back or the time limit passes; some mail clients keep
    // the hand-off program running as long as they run themselves, so a
    // program still running at the limit counts as handed over.
    static WaitResult composeMail(const MailMessage &message, int timeLimitMs = 10000);
};

} // namespace zqx::platform
