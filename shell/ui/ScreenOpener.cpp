/*
 * Opens each MDI screen at most once. CreateMDIchildren looks for a sub-window by the screen's
 * form name and brings it forward; if there is none, it builds the screen from its registered
 * factory or a placeholder, then records its design size, adds it to the area, zooms, positions
 * and activates it. Exceptions thrown while opening are caught and shown with the screen's step
 * suffix. createActions builds the commands from a table and binds each to a member handler. The
 * receipt and campaign commands check user rights first, and the calendar command picks the
 * built-in calendar or an external appointment handler from a stored option. ZoomForms rescales
 * the open screens in a fixed order.
 */
#include "shell/ui/ScreenOpener.h"

#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"
#include "core/app/FeatureNotAvailable.h"
#include "shell/ui/WindowArrangement.h"
#include "shell/ui/Zoom.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <optional>

namespace zqx::shell {

namespace {

// One factory slot per ScreenId, created on the first call and left empty until setScreenFactory
// fills it.
std::array<ScreenFactory, ScreenIdCount> &factories()
{
    static std::array<ScreenFactory, ScreenIdCount> registry;
    return registry;
}

bool validId(ScreenId id)
{
    // Guards the array against ids cast from out-of-range integers.
    return int(id) >= 0 && int(id) < ScreenIdCount;
}

QString stepSuffix(const char *suffix)
{
    // The screens without a suffix (health) name no step.
    return *suffix ? QStringLiteral("\r\rCreateMDIchildren (") + QLatin1String(suffix) + QLatin1Char(')') : QString();
}

// Catches std::exception and anything else, so no failure while opening a screen leaves this call.
// Messages are decoded as local 8-bit text.
template<typename Step>
void reportingErrors(const char *suffix, Step step)
{
    try {
        step();
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromLocal8Bit(e.what()), stepSuffix(suffix));
    } catch (...) {
        ShowGenericErrorMessage(QStringLiteral("Unknown error."), stepSuffix(suffix));
    }
}

// An empty shortcut string means no shortcut. The handler is a parameterless member called on the
// opener that created the action.
struct ActionEntry
{
    const char *name;
    const char *caption;
    const char *shortcut;
    void (ScreenOpener::*handler)();
};

// createActions returns the actions in this order.
const ActionEntry Actions[] = {
    {"ActionOpenAccntForm", "&Insured", "", &ScreenOpener::ActionOpenAccntFormExecute},
    {"ActionOpenAutoForm", "&Auto", "Ctrl+A", &ScreenOpener::ActionOpenAutoFormExecute},
    {"ActionOpenBoatForm", "&Boat", "Ctrl+B", &ScreenOpener::ActionOpenBoatFormExecute},
    {"ActionOpenCommercialForm", "Co&mmercial", "Ctrl+M", &ScreenOpener::ActionOpenCommercialFormExecute},
    {"ActionOpenEarthquakeForm", "&Earthquake", "Ctrl+E", &ScreenOpener::ActionOpenEarthquakeFormExecute},
    {"ActionOpenFireForm", "&Fire", "Ctrl+F", &ScreenOpener::ActionOpenFireFormExecute},
    {"ActionOpenFloodForm", "Fl&ood", "Ctrl+O", &ScreenOpener::ActionOpenFloodFormExecute},
    {"ActionOpenHealthForm", "&Health", "Ctrl+H", &ScreenOpener::ActionOpenHealthFormExecute},
    {"ActionOpenLifeForm", "&Life", "Ctrl+L", &ScreenOpener::ActionOpenLifeFormExecute},
    {"ActionOpenSurplusForm", "&Surplus (misc)", "Ctrl+S", &ScreenOpener::ActionOpenSurplusFormExecute},
    {"ActionOpenUmbrellaForm", "&Umbrella", "Ctrl+U", &ScreenOpener::ActionOpenUmbrellaFormExecute},
    {"ActionOpenWorkCompForm", "&Work Comp", "Ctrl+W", &ScreenOpener::ActionOpenWorkCompFormExecute},
    {"ActionOpenFinForm", "Financial Securities", "Ctrl+D", &ScreenOpener::ActionOpenFinFormExecute},
    {"ActionOpenCommissionReconciliation", "Producer Commission Reconciliation", "",
     &ScreenOpener::ActionOpenCommissionReconciliationExecute},
    {"Action_CardFile", "Open Card File", "F7", &ScreenOpener::Action_CardFileExecute},
    {"Action_ViewTasks", "View Tasks", "Shift+F8", &ScreenOpener::Action_ViewTasksExecute},
    {"Action_Calendar", "Calendar", "", &ScreenOpener::Action_CalendarExecute},
    {"mnuReceipt", "Receipt Manager", "Ctrl+R", &ScreenOpener::mnuReceiptClick},
    {"mnuCampaignsCreateorEditCampaigns1", "Marketing Campaigns", "",
     &ScreenOpener::mnuCampaignsCreateorEditCampaigns1Click},
};

// The order in which a new zoom reaches the open screens, with the label its
// error names.
struct ZoomStep
{
    ScreenId id;
    const char *label;
};

// Only these screens are rescaled by ZoomForms, so the calendar is not listed and keeps its size.
const ZoomStep ZoomOrder[] = {
    {fmAccnt, "Account Screen"},      {fmAuto, "Auto Screen"},         {fmBoat, "Boat Screen"},
    {fmCommercial, "Commercial Screen"}, {fmEarthQuake, "Earthquake Screen"}, {fmFire, "Fire Screen"},
    {fmFlood, "Flood Screen"},        {fmHealth, "Health Screen"},     {fmLife, "Life Screen"},
    {fmSurplus, "Surplus Screen"},    {fmUmbrella, "Umbrella Screen"}, {fmWorkComp, "Workers Comp Screen"},
    {fmFin, "Finance Screen"},        {fmReceiptMgr, "Recpt. Mgr. Screen"}, {fmTasks, "Pending Grid Screen"},
    {fmCampaign, "Campaigns Screen"}, {fmCardFile, "Card File Screen"},
};

// A stored integer of "Run-Time Options", or nothing when missing or not a number.
std::optional<int> runTimeInteger(const char *name)
{
    // Both a missing value and a non-number yield nullopt: a stored "abc" fails toInt, while a
    // stored "0" gives 0.
    QVariant value;
    GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QLatin1String(name), value);
    bool ok = false;
    const int number = value.toInt(&ok);
    return value.isValid() && ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

// Once set, Action_CalendarExecute always opens the built-in calendar for the rest of the run.
bool UseBuiltInCalendar = false;

// Out-of-range ids are ignored. An empty factory clears the slot, so createScreen falls back to a
// placeholder.
void setScreenFactory(ScreenId id, ScreenFactory factory)
{
    if (validId(id))
        factories()[id] = std::move(factory);
}

// Returns an empty factory for an invalid id.
ScreenFactory screenFactory(ScreenId id)
{
    return validId(id) ? factories()[id] : ScreenFactory();
}

// The form name lets FindForm treat the placeholder like the real screen. The size falls back to
// 640 by 480 when DesignSize is invalid.
QWidget *CreatePlaceholderScreen(ScreenId id)
{
    const ScreenInfo &info = screenInfo(id);
    auto *screen = new QWidget;
    screen->setObjectName(QLatin1String(info.formName));
    screen->setWindowTitle(ScreenName(id));
    auto *layout = new QVBoxLayout(screen);
    auto *label = new QLabel(NotAvailableText(ScreenName(id)), screen);
    label->setObjectName(QStringLiteral("lblNotAvailable"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    const QSize design = DesignSize(id);
    screen->resize(design.isValid() ? design : QSize(640, 480));
    return screen;
}

void PermissionDenied()
{
    ZQXTaskDlg(QStringLiteral("This permission is granted by management personnel in your office.\r\rPlease request "
                              "permission from your supervisor if you need this ZQX feature."),
               mtInformation, tcbOk, QString(), QStringLiteral("Permission Denied"));
}

// The denial handler starts as PermissionDenied, so it is never empty.
ScreenOpener::ScreenOpener(QMdiArea *area, ZoomSource zoomFactor, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_zoomFactor(std::move(zoomFactor))
    , m_permissionDenied(&PermissionDenied)
{
}

// Matches on the widget's objectName, which createScreen sets, and returns the first match.
// Returns null with no area or no form name.
QMdiSubWindow *ScreenOpener::FindForm(ScreenId screen) const
{
    const QLatin1String name(screenInfo(screen).formName);
    if (!m_area || name.isEmpty())
        return nullptr;
    for (QMdiSubWindow *sub : m_area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            return sub;
    return nullptr;
}

QWidget *ScreenOpener::openScreen(ScreenId screen) const
{
    QMdiSubWindow *sub = FindForm(screen);
    return sub ? sub->widget() : nullptr;
}

// Screens with an empty form name are never opened. An open one is brought forward instead of
// being made twice.
void ScreenOpener::CreateMDIchildren(ScreenId screen)
{
    const ScreenInfo &info = screenInfo(screen);
    if (!*info.formName || !m_area)
        return;
    if (QMdiSubWindow *sub = FindForm(screen)) {
        reportingErrors(info.findSuffix, [&] { bringForward(screen, sub); });
        return;
    }
    // Every screen's creation errors are shown, the auto screen's too.
    reportingErrors(info.createSuffix, [&] { createScreen(screen); });
}

// The calendar is always restored to normal size, even from maximized; other screens are restored
// only when minimized.
void ScreenOpener::bringForward(ScreenId id, QMdiSubWindow *sub)
{
    if (id == fmCalendar || sub->isMinimized())
        sub->showNormal();
    m_area->setActiveSubWindow(sub);
    sub->raise();
}

// A factory that returns null leaves nothing open and writes no log line.
void ScreenOpener::createScreen(ScreenId id)
{
    const ScreenInfo &info = screenInfo(id);
    const ScreenFactory factory = screenFactory(id);
    QWidget *screen = factory ? factory() : CreatePlaceholderScreen(id);
    if (!screen)
        return;
    // The instance is found by this name later on.
    screen->setObjectName(QLatin1String(info.formName));
    // Before the sub-window fits the screen to itself: zooming starts from
    // the size the screen was made with.
    RecordDesign(screen);
    // The size is taken before addSubWindow, which may resize the screen to its hint.
    const QSize made = screen->size();
    QMdiSubWindow *sub = m_area->addSubWindow(screen);
    // Closing deletes the sub-window, so FindForm stops finding it and the next open builds a
    // fresh screen.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(screen->windowTitle());
    sub->show();
    // The sub-window sizes itself by the screen's hint; the screen keeps its own size.
    ResizeScreen(screen, made);

    if (id == fmCalendar) {
        const QSize space = m_area->viewport()->size();
        // Caps the calendar at 20 pixels narrower and 10 shorter than the viewport; qMax keeps a
        // tiny viewport from giving negative limits.
        screen->setMaximumSize(qMax(0, space.width() - 20), qMax(0, space.height() - 10));
    }
    if (info.zoomed)
        ZoomScreen(id, screen, NormalizedZoomFactor(m_zoomFactor ? m_zoomFactor() : 100), 100);
    PositionForms(m_area, sub, info.positioned);
    // An empty page-control name means none; otherwise a new screen always starts on its first
    // page.
    if (*info.pageControl)
        if (auto *pages = screen->findChild<QTabWidget *>(QLatin1String(info.pageControl)))
            pages->setCurrentIndex(0);
    m_area->setActiveSubWindow(sub);
    sub->raise();
    WriteLog(QStringLiteral("Opened screen ") + QLatin1String(info.formName));
}

void ScreenOpener::mnuReceiptClick()
{
    // The rights check comes first, so a denied user opens nothing and the denial handler runs
    // instead.
    if (!grUser.bReceipts) {
        m_permissionDenied();
        return;
    }
    CreateMDIchildren(fmReceiptMgr);
}

void ScreenOpener::mnuCampaignsCreateorEditCampaigns1Click()
{
    if (!grUser.bCampaigns) {
        m_permissionDenied();
        return;
    }
    CreateMDIchildren(fmCampaign);
    // The audit row is written after the open call, even when the screen was already open, and
    // only if an audit handler is set.
    if (m_audit)
        m_audit(QStringLiteral("Campaign"), QStringLiteral("Marketing Campaign activity performed."));
}

// The card file opens only while the account screen is open and visible; otherwise the command
// silently does nothing.
void ScreenOpener::Action_CardFileExecute()
{
    QMdiSubWindow *account = FindForm(fmAccnt);
    if (!account || !account->isVisible())
        return;
    CreateMDIchildren(fmCardFile);
    if (QMdiSubWindow *cardFile = FindForm(fmCardFile))
        keepInsideWorkspace(cardFile);
}

// Works in viewport coordinates. With an 800 by 600 viewport, a 300 by 650 card file at (-50, 700)
// moves its top to 1 and its left to 30, then its height becomes 575. A top above the area lines
// up with the account window instead.
void ScreenOpener::keepInsideWorkspace(QMdiSubWindow *cardFile)
{
    const QRect area(QPoint(0, 0), m_area->viewport()->size());
    QRect g = cardFile->geometry();
    if (g.top() < area.top())
        g.moveTop(FindForm(fmAccnt) ? FindForm(fmAccnt)->y() : area.top());
    if (g.top() > area.bottom())
        g.moveTop(area.top() + 1);
    if (g.left() < area.left() || g.left() > area.right())
        g.moveLeft(area.left() + 30);
    if (g.height() > area.height())
        g.setHeight(area.height() - 25);
    if (g.width() > area.width())
        g.setWidth(area.width() - 20);
    cardFile->setGeometry(g);
}

void ScreenOpener::Action_ViewTasksExecute()
{
    // The task list's factory selects its tasks; its errors are reported
    // like every screen's.
    CreateMDIchildren(fmTasks);
}

void ScreenOpener::Action_CalendarExecute()
{
    // A new installation never stored a choice: that means the built-in
    // calendar, not a command that does nothing.
    const int choice = runTimeInteger("ZQX Calendar").value_or(1);
    // Any stored value but 1 tries the external appointment handler unless the session already
    // fell back.
    if (choice == 1 || UseBuiltInCalendar) {
        openOwnCalendar();
        return;
    }
    // A handler that returns true has handled the request. Without one, or when it returns false,
    // the code switches to the built-in calendar for good.
    if (m_appointment && m_appointment())
        return;
    ZQXTaskDlg(QStringLiteral("ZQX Calendar is now your default calendar."), mtInformation, tcbOk, QString(),
               QStringLiteral("Outlook Calendar Unavailable"));
    UseBuiltInCalendar = true;
    try {
        const QString section = QString::fromLatin1(RunTimeOptions);
        // Stores the built-in choice and turns off starting minimized. A failure to store only
        // beeps, and the session flag still holds.
        SetRegistryData(rrUser, section, QStringLiteral("ZQX Calendar"), 1, rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("ZQX Calendar Minimized"), 0, rdInteger);
    } catch (...) {
        QApplication::beep();
    }
    // An already open calendar is left as it is.
    if (!FindForm(fmCalendar))
        openOwnCalendar();
}

void ScreenOpener::openOwnCalendar()
{
    // With no factory and no open calendar there is nothing to open, so only the not-available
    // notice is shown.
    if (!screenFactory(fmCalendar) && !FindForm(fmCalendar)) {
        ShowNotAvailable(QStringLiteral("The calendar"));
        return;
    }
    CreateMDIchildren(fmCalendar);
    QMdiSubWindow *calendar = FindForm(fmCalendar);
    if (!calendar)
        return;
    QRect g = calendar->geometry();
    // Stored positions below 1 become 10.
    if (const auto left = runTimeInteger("ZQX Calendar Left"))
        g.moveLeft(*left < 1 ? 10 : *left);
    if (const auto top = runTimeInteger("ZQX Calendar Top"))
        g.moveTop(*top < 1 ? 10 : *top);
    const QSize window = m_area->window()->size();
    // Sizes larger than the main window become the window's size minus 40: with a 1000-wide
    // window, a stored width of 1200 gives 960. Missing options keep the current geometry.
    if (const auto width = runTimeInteger("ZQX Calendar Width"))
        g.setWidth(*width > window.width() ? window.width() - 40 : *width);
    if (const auto height = runTimeInteger("ZQX Calendar Height"))
        g.setHeight(*height > window.height() ? window.height() - 40 : *height);
    calendar->setGeometry(g);
}

void ScreenOpener::setAppointmentHandler(std::function<bool()> handler)
{
    m_appointment = std::move(handler);
}

// Each action is added to the window, so its shortcut works while that window is active. It is
// also indexed by object name for action().
QList<QAction *> ScreenOpener::createActions(QWidget *window)
{
    QList<QAction *> created;
    for (const ActionEntry &entry : Actions) {
        auto *action = new QAction(QString::fromLatin1(entry.caption), window);
        action->setObjectName(QLatin1String(entry.name));
        if (*entry.shortcut)
            action->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
        connect(action, &QAction::triggered, this, [this, handler = entry.handler] { (this->*handler)(); });
        window->addAction(action);
        m_actions.insert(action->objectName(), action);
        created << action;
    }
    return created;
}

// Returns null for a name that createActions did not register.
QAction *ScreenOpener::action(const QString &name) const
{
    return m_actions.value(name);
}

// The label follows the screen being scaled, so the error names it. Because the try encloses the
// whole loop, the first failure stops the screens after it. Closed screens are skipped.
void ScreenOpener::ZoomForms(int newFactor, int oldFactor)
{
    const char *label = "";
    try {
        for (const ZoomStep &step : ZoomOrder) {
            label = step.label;
            if (QWidget *screen = openScreen(step.id))
                ZoomScreen(step.id, screen, newFactor, oldFactor);
        }
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QStringLiteral("Error scaling ") + QLatin1String(label) + QStringLiteral(",\r\r") +
                                    QString::fromLocal8Bit(e.what()),
                                QStringLiteral("\r\rZoomForms"));
    }
}

// An empty handler restores the default, so m_permissionDenied never throws bad_function_call.
void ScreenOpener::setPermissionDeniedHandler(std::function<void()> handler)
{
    m_permissionDenied = handler ? std::move(handler) : std::function<void()>(&PermissionDenied);
}

// An empty handler turns the campaign audit row off.
void ScreenOpener::setAuditHandler(std::function<void(const QString &, const QString &)> handler)
{
    m_audit = std::move(handler);
}

} // namespace zqx::shell
