#pragma once
#include "core/app/ScreenIds.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

// Opening the MDI screens of the main program: one instance per screen, made
// by the screen's registered factory (a placeholder until its subsystem
// registers one), zoomed, placed on the cascade, and brought to the front when
// it is already open. The main window owns one opener over its workspace and
// hangs the opener's actions into its ribbon, side bar and menus.
namespace zqx::shell {

// Makes a new screen (parentless; the opener puts it into a sub-window of the
// workspace). It may prepare what the screen needs first (move a dataset to
// its first row). May throw: nothing is registered or shown then.
using ScreenFactory = std::function<QWidget *()>;

// Registers the real screen of a kind for the whole program; an empty factory
// goes back to the placeholder.
void setScreenFactory(ScreenId id, ScreenFactory factory);
ScreenFactory screenFactory(ScreenId id);

// The stand-in for a screen whose subsystem is not built yet: an empty widget
// titled with the screen's name, at the screen's design size, saying that the
// screen is not available yet.
QWidget *CreatePlaceholderScreen(ScreenId id);

// The program's one "no right" message: "Permission Denied".
void PermissionDenied();

// The built-in calendar is the user's calendar (rather than the desktop mail
// client's).
extern bool UseBuiltInCalendar;

class ScreenOpener : public QObject
{
public:
    // The status bar's zoom value (0 counts as 100).
    using ZoomSource = std::function<int()>;

    ScreenOpener(QMdiArea *area, ZoomSource zoomFactor, QObject *parent = nullptr);

    QMdiArea *area() const { return m_area; }

    // Brings the screen's open instance to the front or creates it. Errors are
    // shown as the generic error message whose details name the step
    // ("\r\rCreateMDIchildren (Auto2)"); nothing escapes. fmViewBuckSlipList
    // opens nothing.
    void CreateMDIchildren(ScreenId screen);

    // The open instance of a screen (the screen's "global"), found in the
    // workspace every time, so a screen that closed itself reads null.
    QWidget *openScreen(ScreenId screen) const;
    QMdiSubWindow *FindForm(ScreenId screen) const;

    // The open actions: each opens its screen and nothing else.
    void ActionOpenAccntFormExecute() { CreateMDIchildren(fmAccnt); }
    void ActionOpenAutoFormExecute() { CreateMDIchildren(fmAuto); }
    void ActionOpenBoatFormExecute() { CreateMDIchildren(fmBoat); }
    void ActionOpenCommercialFormExecute() { CreateMDIchildren(fmCommercial); }
    void ActionOpenEarthquakeFormExecute() { CreateMDIchildren(fmEarthQuake); }
    void ActionOpenFireFormExecute() { CreateMDIchildren(fmFire); }
    void ActionOpenFloodFormExecute() { CreateMDIchildren(fmFlood); }
    void ActionOpenHealthFormExecute() { CreateMDIchildren(fmHealth); }
    void ActionOpenLifeFormExecute() { CreateMDIchildren(fmLife); }
    void ActionOpenSurplusFormExecute() { CreateMDIchildren(fmSurplus); }
    void ActionOpenUmbrellaFormExecute() { CreateMDIchildren(fmUmbrella); }
    void ActionOpenWorkCompFormExecute() { CreateMDIchildren(fmWorkComp); }
    void ActionOpenFinFormExecute() { CreateMDIchildren(fmFin); }
    void ActionOpenCommissionReconciliationExecute() { CreateMDIchildren(fmCommissionReconciliation); }

    // "Receipt Manager": needs bReceipts.
    void mnuReceiptClick();
    // "Marketing Campaigns": needs bCampaigns; then the audit row.
    void mnuCampaignsCreateorEditCampaigns1Click();
    // "Open Card File": only while the account screen is shown (minimised
    // counts); keeps the card file inside the workspace.
    void Action_CardFileExecute();
    // "View Tasks": the task list.
    void Action_ViewTasksExecute();
    // "Calendar", by "ZQX Calendar" of "Run-Time Options": missing or 1 (or
    // UseBuiltInCalendar) the own calendar, placed by its stored geometry
    // (while no calendar window is installed, a message saying so); otherwise an appointment in the desktop mail client, and when
    // that client cannot make one the user is switched to the own calendar.
    void Action_CalendarExecute();

    // Creates the opener's actions as children of `window` and adds them to
    // it, so their shortcuts work wherever the window has the focus. Their
    // objectNames are the action names ("ActionOpenAutoForm", "mnuReceipt",
    // ...). Call once.
    QList<QAction *> createActions(QWidget *window);
    // One of them by name; null before createActions or for an unknown name.
    QAction *action(const QString &name) const;

    // Rescales every open screen from `oldFactor` to `newFactor`, in the
    // screens' fixed order. The main window scales its own fonts before. The
    // first failure ends the sequence with "Error scaling <screen>, ...".
    void ZoomForms(int newFactor, int oldFactor);

    // What a missing right shows; PermissionDenied() unless replaced.
    void setPermissionDeniedHandler(std::function<void()> handler);
    // Writes an audit row (event group, text) for the current user and no
    // account; nothing is written until the main window sets it.
    void setAuditHandler(std::function<void(const QString &group, const QString &text)> handler);

    // Makes a new appointment in the desktop mail client (tomorrow, 8:00 AM,
    // with the account's name); false when the client cannot make one. Unset,
    // there is no such client.
    void setAppointmentHandler(std::function<bool()> handler);

private:
    void openOwnCalendar();
    void createScreen(ScreenId id);
    void bringForward(ScreenId id, QMdiSubWindow *sub);
    void keepInsideWorkspace(QMdiSubWindow *cardFile);

    QPointer<QMdiArea> m_area;
    ZoomSource m_zoomFactor;
    std::function<void()> m_permissionDenied;
    std::function<void(const QString &, const QString &)> m_audit;
    std::function<bool()> m_appointment;
    QHash<QString, QAction *> m_actions;
};

} // namespace zqx::shell
