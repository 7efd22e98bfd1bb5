#include "accounts/ui/AccountWindows.h"

#include "accounts/ui/CalendarWindow.h"
#include "accounts/ui/CallLogWindow.h"
#include "accounts/ui/CardFileWindow.h"
#include "accounts/ui/HouseholdSplitDialog.h"
#include "shell/ui/MainWindow.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "shell/ui/ScreenOpener.h"

#include <QPointer>

namespace zqx::accounts {

// Registers the account windows with the main window: the household split action, the call log
// callback and factories for the card file and calendar screens. The data module is captured by
// raw pointer, so it must outlive these handlers. The main window is held through QPointer, so
// after it is destroyed the handlers pass nullptr.
void WireAccountWindows(DataModule &dm, MainWindow &mainForm, shell::ScreenOpener &)
{
    DataModule *data = &dm;
    QPointer<MainWindow> main(&mainForm);
    mainForm.setActionHandler(QStringLiteral("Action_SplitHousehold"), [data, main] {
        SplitHouseholdCommand(*data, main.data());
    });
    mainForm.showCallLog = [data, main] { ShowCallLog(*data, main.data()); };
    shell::setScreenFactory(shell::fmCardFile, [data]() -> QWidget * {
        // The card list is opened and put on its first record only when it exists and is closed;
        // an open list keeps its position.
        if (data->qCards && !data->qCards->isActive()) {
            data->qCards->open();
            data->qCards->first();
        }
        return new CardFileWindow(*data);
    });
    shell::setScreenFactory(shell::fmCalendar, [data]() -> QWidget * {
        auto *calendar = new CalendarWindow(*data);
        // The caption is the current household row's trimmed first and last names joined by a
        // space, trimmed again so a blank part leaves no stray space. With no open household row
        // it is empty.
        calendar->emptyCaption = [data] {
            Dataset *accounts = data->qHousehold;
            if (!accounts || !accounts->isActive() || accounts->isEmpty())
                return QString();
            return (accounts->field(QStringLiteral("FIRSTNAME")).asString().trimmed() + QLatin1Char(' ')
                    + accounts->field(QStringLiteral("LASTNAME")).asString().trimmed())
                .trimmed();
        };
        return calendar;
    });
}

} // namespace zqx::accounts
