#include "shell/ui/AboutBox.h"

#include "core/app/AppPaths.h"
#include "core/data/DataModule.h"
#include "core/app/MessageService.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/SessionState.h"
#include "core/app/Utils.h"
#include "core/app/VersionInfo.h"
#include "core/ui/ConnectedUsersDialog.h"
#include "core/ui/FormHelpers.h"
#include "platform/DesktopLauncher.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace zqx::shell {

namespace {

// Plain text format keeps paths and contact strings from being read as rich text; the object name
// lets the widget be found by name.
QLabel *valueLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// Serves both as the web address's resting colour and as the hover colour of the contact labels.
const QColor kHoverColour(128, 0, 128);

} // namespace

AboutBox::AboutBox(int connectionCount, QWidget *parent)
    : QDialog(parent)
    , m_contact(ReadMakerContact())
{
    setObjectName(QStringLiteral("AboutBox"));
    // Closing does not delete the dialog, so its owner decides its lifetime.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const bool cloud = Session.CloudMode;
    setWindowTitle(cloud ? QStringLiteral("About ZQX Orvello") : QStringLiteral("About"));
    // Replaceable opener for the web address; by default, a launcher result of 0 counts as
    // success.
    openWebAddress = [](const QString &url) { return platform::DesktopLauncher::openUrl(url) == 0; };

    auto *product = valueLabel(this, QStringLiteral("lblProduct"),
                               cloud ? QStringLiteral("ZQX Orvello (running in the cloud)") : QStringLiteral("ZQX Orvello"));
    QFont big = product->font();
    // Enlarges the product name by a factor of 1.6 and makes it bold.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    product->setFont(big);
    // Left empty here; showEvent fills it on every show.
    m_version = valueLabel(this, QStringLiteral("lblVersion"), {});
    m_copyright = valueLabel(this, QStringLiteral("lblCopyright"), {});
    auto *buildDate = valueLabel(this, QStringLiteral("lblBuildDate"),
                                 BuildDateText(QCoreApplication::applicationFilePath()));
    m_uptime = valueLabel(this, QStringLiteral("lblUptime"), {});

    // The configuration: where this run's data and program live.
    m_configuration = new QGroupBox(QStringLiteral("Configuration"), this);
    m_configuration->setObjectName(QStringLiteral("grpConfiguration"));
    auto *form = new QFormLayout(m_configuration);
    const QString dataPath = WithoutTrailingDelimiter(Session.DataPath);
    // Shown in lower case, with the original case kept in the tooltip.
    m_dataPath = valueLabel(m_configuration, QStringLiteral("lblDataPath"), dataPath.toLower());
    m_dataPath->setToolTip(dataPath);
    m_dataPath->installEventFilter(this);
    form->addRow(QStringLiteral("Data on Host:"), m_dataPath);
    // Falls back to the install directory when the session names none.
    const QString programDir = WithoutTrailingDelimiter(Session.ProgramDir.isEmpty() ? paths::programDir()
                                                                                     : Session.ProgramDir);
    auto *programPath = valueLabel(m_configuration, QStringLiteral("lblProgramPath"), programDir);
    programPath->setToolTip(programDir);
    form->addRow(QStringLiteral("Program Path:"), programPath);
    form->addRow(QStringLiteral("Host Computer:"), valueLabel(m_configuration, QStringLiteral("lblHost"),
                                                              HostText(Session.DBHost)));
    auto *connections = valueLabel(m_configuration, QStringLiteral("lblConnections"), ConnectionsText(connectionCount));
    auto *show = new QPushButton(QStringLiteral("Show"), m_configuration);
    show->setObjectName(QStringLiteral("btnShowConnections"));
    connect(show, &QPushButton::clicked, this, [this] {
        // Uses the DataModule's connection when one exists, otherwise an empty connection name.
        ConnectedUsersDialog list(DM ? DM->IBCConnection1 : QString(), this);
        list.exec();
    });
    auto *connectionRow = new QHBoxLayout;
    connectionRow->addWidget(connections, 1);
    connectionRow->addWidget(show);
    form->addRow(connectionRow);

    // How to reach the makers.
    auto *contact = new QGroupBox(QStringLiteral("Contact"), this);
    contact->setObjectName(QStringLiteral("grpContact"));
    auto *contactLayout = new QVBoxLayout(contact);
    // Only the non-empty parts are listed, and the label is hidden when all are empty.
    QStringList reach;
    if (!m_contact.postalAddress.isEmpty())
        reach << m_contact.postalAddress;
    if (!m_contact.telephone.isEmpty())
        reach << QStringLiteral("Telephone: ") + m_contact.telephone;
    if (!m_contact.fax.isEmpty())
        reach << QStringLiteral("Fax: ") + m_contact.fax;
    auto *address = valueLabel(contact, QStringLiteral("lblMakerAddress"), reach.join(QLatin1Char('\n')));
    address->setVisible(!reach.isEmpty());
    contactLayout->addWidget(address);
    // Tags 1 to 3 later pick the subject, body and recipient in ContactClick.
    contactLayout->addWidget(addContactLabel(QStringLiteral("lblContact1"),
                                             QStringLiteral("Payment, license renewal and pre-sales questions"), 1));
    contactLayout->addWidget(addContactLabel(QStringLiteral("lblContact2"),
                                             QStringLiteral("Training and operation questions"), 2));
    contactLayout->addWidget(addContactLabel(QStringLiteral("lblContact3"), QStringLiteral("Technical support"), 3));
    m_webAddress = valueLabel(contact, QStringLiteral("lblWebAddress"),
                              cloud ? QStringLiteral("ZQX Website") : m_contact.webSite);
    QFont underlined = m_webAddress->font();
    underlined.setUnderline(true);
    m_webAddress->setFont(underlined);
    setTextColour(m_webAddress, kHoverColour);
    m_webAddress->setCursor(Qt::PointingHandCursor);
    // Shown in cloud mode, or otherwise only when a web site is known.
    m_webAddress->setVisible(cloud || !m_contact.webSite.isEmpty());
    m_webAddress->installEventFilter(this);
    contactLayout->addWidget(m_webAddress);

    // Takes the focus when shown, so no field shows a caret.
    m_hiddenFocus = new QLineEdit(this);
    m_hiddenFocus->setObjectName(QStringLiteral("edtHiddenFocus"));
    // A zero-size edit that receives focus in showEvent.
    m_hiddenFocus->setFixedSize(0, 0);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(m_version);
    layout->addWidget(m_copyright);
    layout->addWidget(buildDate);
    layout->addWidget(m_uptime);
    layout->addWidget(m_configuration);
    layout->addWidget(contact);
    layout->addWidget(m_hiddenFocus);
    layout->addWidget(buttons);
    // A fixed size lets the dialog shrink when the configuration group is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(460);

    // In the cloud the folders and host are the provider's business; the box
    // closes up over the group.
    m_configuration->setVisible(!cloud);
}

// The tag is kept as a property and in m_contactTags; the event filter looks it up in the map.
QLabel *AboutBox::addContactLabel(const QString &name, const QString &text, int tag)
{
    auto *label = valueLabel(this, name, text);
    label->setCursor(Qt::PointingHandCursor);
    label->setProperty("tag", tag);
    label->installEventFilter(this);
    m_contactTags.insert(label, tag);
    return label;
}

// Drops one trailing slash or backslash: "/srv/data/" becomes "/srv/data", and "/srv/data//" keeps
// one slash.
QString AboutBox::WithoutTrailingDelimiter(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path.left(path.size() - 1);
    return path;
}

// Trims and uppercases the host; " localhost" becomes "LOCALHOST (this computer is the host).",
// while any other host is returned uppercased alone.
QString AboutBox::HostText(const QString &host)
{
    const QString upper = host.trimmed().toUpper();
    if (upper == QLatin1String("LOCALHOST") || upper == QLatin1String("EMBEDDED"))
        return upper + QStringLiteral(" (this computer is the host).");
    return upper;
}

// The plural is used only for 2 or more, so 0 and 1 both get the singular.
QString AboutBox::ConnectionsText(int count)
{
    return QStringLiteral("Database connections: ") + IntToWords(count)
        + (count >= 2 ? QStringLiteral(" active connections") : QStringLiteral(" active connection"))
        + QLatin1Char('.');
}

// If the program file is missing or has no valid time, only the "Build Date: " prefix remains;
// otherwise the time reads like "3/5/2026   9:07 am".
QString AboutBox::BuildDateText(const QString &programFile)
{
    const QFileInfo info(programFile);
    const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    if (!stamp.isValid())
        return QStringLiteral("Build Date: ");
    return QStringLiteral("Build Date: ") + stamp.toString(QStringLiteral("M/d/yyyy   h:mm ap"));
}

QString AboutBox::UptimeText(const QString &upTime)
{
    return QStringLiteral("It's been ") + upTime + QStringLiteral(" since the computer was restarted.");
}

// Any tag other than 1 or 2 is treated as technical support.
QString AboutBox::ContactSubject(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("Payment or Software License question");
    case 2:
        return QStringLiteral("Training or operation question");
    default:
        return QStringLiteral("Technical support question");
    }
}

// Only tag 3 carries the disclaimer; other tags get a single space rather than an empty body.
QString AboutBox::ContactBody(int tag)
{
    if (tag == 3)
        return QStringLiteral("I understand that non-technical questions directed to technical support may go "
                              "unanswered for an undetermined period of time.");
    return QStringLiteral(" ");
}

bool AboutBox::ContactClick(int tag)
{
    // Tag 3 goes to support and every other tag to sales. The sender is the agent's trimmed first
    // and last name, and is empty when both are empty.
    const QString address = tag == 3 ? m_contact.supportEmail : m_contact.salesEmail;
    const QString sender = (grAgent.FirstName.trimmed() + QLatin1Char(' ') + grAgent.LastName.trimmed()).trimmed();
    const int result = SendMailMAPI(ContactSubject(tag), ContactBody(tag), {}, address, {}, {}, sender);
    if (result == SUCCESS_SUCCESS)
        return true;
    ZQXTaskDlg(QStringLiteral("An error occured while trying to launch your email program."), mtError, tcbOk);
    return false;
}

// Does nothing in cloud mode or without a site. A missing or failing opener shows an error and
// keeps the box open; success closes it.
void AboutBox::WebAddressClick()
{
    if (Session.CloudMode || m_contact.webSite.isEmpty())
        return;
    if (!openWebAddress || !openWebAddress(m_contact.webSite)) {
        ZQXShowMessage(QStringLiteral("Web connection failed."), mtError);
        return;
    }
    accept();
}

ServiceResult AboutBox::HiddenMaintenanceStart()
{
    // Each of the three prompts must be answered Yes; any other answer returns Cancelled before
    // anything runs.
    if (ZQXTaskDlg(QStringLiteral("WARNING !  You are about to perform a modification to the ZQX Firebird database. "
                                  "This should only be done at the request of ZQX Technical Support personnel, and "
                                  "then, only if NOBODY is using ZQX.\n\nDo you wish to continue?"),
                   mtConfirmation, tcbYes | tcbNo, {}, QStringLiteral("WARNING!!! "))
        != mrYes)
        return ServiceResult::Cancelled;
    if (ZQXTaskDlg(QStringLiteral("At the very least, this will reset Auto Increment Generators for Primary Key fields "
                                  "in the database. It may do other modifications so you should backup your data "
                                  "before continuing.\n\nDo you still wish to continue?"),
                   mtConfirmation, tcbYes | tcbNo, QStringLiteral("CAUTION"), QStringLiteral("Are you sure?"))
        != mrYes)
        return ServiceResult::Cancelled;
    if (ZQXTaskDlg(QStringLiteral("Make certain that NOBODY is using ZQX before continuing.MAKE ABSOLUTELY "
                                  "CERTAIN!!!\n\nHas everyone closed ZQX?"),
                   mtConfirmation, tcbYes | tcbNo, QStringLiteral("CAUTION: IMPORTANT"),
                   QStringLiteral("URGENT WARNING!"))
        != mrYes)
        return ServiceResult::Cancelled;

    // Only the tool installed beside the programs, never one found on the
    // search path under the same name.
    const QString tool = paths::programDir() + QString::fromLatin1(GeneratorToolName);
    const QFileInfo info(tool);
    if (!info.isFile() || !info.isExecutable())
        return ShowNotAvailable(QStringLiteral("The generator synchronisation tool"));
    // A non-zero result is treated as a C error number, passed to strerror and shown to the user.
    const int error = Shell32(tool, {}, ShowState::Normal);
    if (error != 0) {
        ZQXShowMessage(QStringLiteral("The generator synchronisation tool could not be started: ")
                           + QString::fromLocal8Bit(std::strerror(error)),
                       mtError);
        return ServiceResult::Cancelled;
    }
    return ServiceResult::Done;
}

void AboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Refilled on every show, so the uptime stays current; the version falls back to
    // ProgramVersion() when the session has none.
    m_version->setText(QStringLiteral("Version ")
                       + (Session.ProgramVersion.isEmpty() ? ProgramVersion() : Session.ProgramVersion));
    m_copyright->setText(VersionInfo().GetKey(QStringLiteral("LegalCopyRight")));
    QString upTime;
    WindowsUpTime(upTime);
    m_uptime->setText(UptimeText(upTime));
    CenterFormOnMainForm(this);
    // Focus goes to the hidden edit so no visible field shows a caret.
    m_hiddenFocus->setFocus();
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // Contact labels are found through the tag map. Their events are coloured or acted on, then
    // still passed to the base filter.
    const auto tag = m_contactTags.constFind(watched);
    if (widget && tag != m_contactTags.constEnd()) {
        if (event->type() == QEvent::Enter)
            setTextColour(widget, kHoverColour);
        else if (event->type() == QEvent::Leave)
            setTextColour(widget, Qt::black);
        else if (event->type() == QEvent::MouseButtonRelease
                 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            ContactClick(*tag);
    } else if (watched == m_webAddress && event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A left click on the web address is consumed here.
        WebAddressClick();
        return true;
    } else if (watched == m_dataPath && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::KeyboardModifiers held = mouse->modifiers();
        // Only a right-button release with both Ctrl and Alt held starts maintenance, and that
        // event is consumed.
        if (mouse->button() == Qt::RightButton && (held & Qt::ControlModifier) && (held & Qt::AltModifier)) {
            HiddenMaintenanceStart();
            return true;
        }
    }
    // Every event not consumed above goes on to the base filter.
    return QDialog::eventFilter(watched, event);
}

} // namespace zqx::shell
