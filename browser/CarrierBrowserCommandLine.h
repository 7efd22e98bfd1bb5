#pragma once
#include "browser/CarrierBrowserServices.h"

#include <QIODevice>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// How the carrier web browser is started and what it reads at start: its
// eight positional values, the password handed over its standard input, the
// first page and the window placement kept between runs.
namespace zqx::browser {

// The program's file name in the program folder.
inline constexpr char ProgramName[] = "ZQX_Chromium";

// Set in the browser's environment by a caller that writes the carrier
// password, one line, to the browser's standard input. The password never
// travels on the command line, which every user of the computer may list.
inline constexpr char PasswordOnStdinVariable[] = "ZQX_PASSWORD_ON_STDIN";

// The values after the program name: position 1 the address, 2 to 8 the data
// fields; each trimmed of blanks at both ends, a missing one empty, values
// beyond the eighth ignored.
CarrierBrowserRequest ReadArguments(const QStringList &arguments);

// What a caller passes: the first seven positions as given (an argument list
// reaches the program unchanged, so a quote in a value shifts nothing) and
// an empty eighth; the password goes over standard input.
QStringList LaunchArguments(const CarrierBrowserRequest &request);

// The password line as the caller writes it to standard input.
QByteArray PasswordLine(const QString &password);

// Reads the password line from `input` (without its line end). At most 4 KiB
// is read; an empty input gives an empty password.
QString ReadPasswordLine(QIODevice &input);

// The page opened when no address is given: "bMissingURL.html" in the
// program folder when it exists, otherwise the maker's site (may be empty
// when none is configured). `isLocalPage` tells which.
struct DefaultPage
{
    QString address;
    bool isLocalPage = false;
};
DefaultPage DefaultPageFor(const QString &programDir, const QString &makerSite);

// The address typed or given: only web pages (http, https) are opened; a
// bare host name gets "https://". Empty for anything else (files, scripts,
// other schemes), which the browser then refuses with a message.
QString WebAddressFor(const QString &typed);

// The saved placement ("Left", "Top", "Width", "Height", "Maximized") kept
// inside the work area and at least 900 x 600, as the window is restored.
QRect ClampPlacement(const QRect &stored, const QRect &workArea, const QSize &screenSize);
inline constexpr int MinimumWidth = 900;
inline constexpr int MinimumHeight = 600;

// The settings section of the placement.
inline constexpr char PlacementSection[] = "ZQX Browser";

// Messages and texts of the window.
QString BottomHelpText();
QString TopHelpText();
inline constexpr char InitialCaption[] = "Initializing browser. Please wait...";
inline constexpr char ProductTitle[] = "ZQX Carrier Browser";
inline constexpr char DataFieldHint[] =
    "Drag to the web page with the left mouse button, or\r\nclick the clipboard to copy. Then paste in the web page.";

} // namespace zqx::browser
