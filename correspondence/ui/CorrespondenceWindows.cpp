/*
 * Serves the program's correspondence requests: once install registers the object as the
 * correspondence services and its prompts as the letter prompts, letters, word-processor
 * hand-offs, appointments and the print menu all run through it. Each request builds its letter
 * context from the current household row, posting pending edits first and loading the account by
 * its key. Requests that can fail are wrapped by reported, which logs and shows a std::exception
 * and returns a fixed failure value. The destructor withdraws the registrations only if install
 * ran.
 */
#include "correspondence/ui/CorrespondenceWindows.h"

#include "correspondence/EmailBodies.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/LabelPrint.h"
#include "correspondence/ui/AppointmentDialog.h"
#include "correspondence/ui/LenderPageDialog.h"
#include "correspondence/ui/PrintMenu.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"
#include "core/app/ErrorReport.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "platform/DesktopLauncher.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

namespace {

// Empty for a missing or inactive dataset or an unknown field; otherwise the field's text with
// outer blanks trimmed.
QString fieldText(Dataset *dataset, const char *name)
{
    if (!dataset || !dataset->isActive())
        return QString();
    const DatasetField *f = dataset->findField(QLatin1String(name));
    return f ? f->asString().trimmed() : QString();
}

ServiceResult result(bool done)
{
    return done ? ServiceResult::Done : ServiceResult::Cancelled;
}

// A failure that escapes a letter (the database gone, a file that cannot be
// read) is reported and logged like any other, and the letter ends there.
template<typename F>
auto reported(const QString &where, F &&run, decltype(run()) failed)
{
    // The failure value must have the type run returns. Only std::exception is caught, and a
    // failure while logging is swallowed so the message is still shown.
    try {
        return run();
    } catch (const std::exception &e) {
        try {
            MyLogException(e, where);
        } catch (...) {
        }
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), where);
        return failed;
    }
}

} // namespace

CorrespondenceWindows::CorrespondenceWindows(DataModule &dm, QWidget *mainWindow)
    : m_dm(dm)
    , m_mainWindow(mainWindow)
{
}

CorrespondenceWindows::~CorrespondenceWindows()
{
    if (m_installed) {
        setCorrespondenceServices(nullptr);
        setLetterPrompts(nullptr);
    }
}

void CorrespondenceWindows::install()
{
    setCorrespondenceServices(this);
    setLetterPrompts(&m_prompts);
    m_installed = true;
}

LetterContext CorrespondenceWindows::context()
{
    Dataset *household = m_dm.qHousehold;
    // The letter reads the account as it is stored: pending edits first.
    if (household && (household->state() == Dataset::State::Edit || household->state() == Dataset::State::Insert))
        household->post();
    LetterContext c;
    c.connectionName = m_dm.IBCConnection1;
    // An empty or non-numeric key converts to 0, and that is the account number loadLetterAccount
    // receives.
    const QString key = fieldText(household, "PK_ID");
    c.account = loadLetterAccount(c.connectionName, key.toLongLong());
    c.agent = grAgent;
    c.today = QDate::currentDate();
    return c;
}

HandOffRequest CorrespondenceWindows::handOffRequest(int kind)
{
    HandOffRequest r;
    r.kind = kind;
    // context() is called here, so pending household edits are posted before the member fields are
    // read from the current members row.
    r.account = context().account;
    r.member.first = fieldText(m_dm.qMembers, "FIRSTNAME");
    r.member.last = fieldText(m_dm.qMembers, "LASTNAME");
    r.member.salutation = fieldText(m_dm.qMembers, "SALUTATION");
    r.note = TaskGlobals.ActivityLogNote;
    r.dataPath = Session.DataPath;
    r.dbHost = Session.DBHost;
    r.lettersRight = grUser.bLetters;
    return r;
}

ServiceResult CorrespondenceWindows::SaveIt(const QStringList &lines)
{
    // Qualified so that it calls the free function, which the member of the same name would
    // otherwise hide.
    return result(correspondence::SaveIt(lines));
}

ServiceResult CorrespondenceWindows::composeLetter(CannedLetter letter, const LetterArguments &arguments)
{
    return reported(
        QStringLiteral("composeLetter"),
        [&] {
            EmailBodies bodies(context());
            return result(bodies.write(letter, arguments));
        },
        ServiceResult::Cancelled);
}

ServiceResult CorrespondenceWindows::SetWPCommands(int kind)
{
    return reported(
        QStringLiteral("SetWPCommands"),
        [&] {
            // Pending member edits are posted first, so the hand-off reads the member as stored.
            if (m_dm.qMembers && m_dm.qMembers->isActive() && m_dm.qMembers->state() != Dataset::State::Browse)
                m_dm.qMembers->post();
            return result(handOff.SetWPCommands(handOffRequest(kind)).done);
        },
        ServiceResult::Cancelled);
}

ServiceResult CorrespondenceWindows::showAppointment(const AppointmentRequest &request)
{
    const LetterContext c = context();
    AppointmentAccount a;
    a.firstName = c.account.firstName;
    a.lastName = c.account.lastName;
    a.entityName = c.account.entityName;
    a.address2 = c.account.address2;
    a.city = c.account.city;
    a.state = c.account.state;
    a.zip = c.account.zip;
    a.phone = c.account.phone;
    // An empty product title in the session falls back to ProductTitleText.
    AppointmentDialog dialog(a, Session.ProductTitle.isEmpty() ? QLatin1String(ProductTitleText) : Session.ProductTitle,
                             grUser.ProducerName, m_mainWindow);
    dialog.edWith->setText(request.with);
    if (request.date.isValid())
        dialog.dtpDate->setDate(request.date);
    if (request.time.isValid())
        dialog.dtpTime->setTime(request.time);
    return dialog.exec() == QDialog::Accepted ? ServiceResult::Done : ServiceResult::Cancelled;
}

bool CorrespondenceWindows::openAppointment()
{
    // Without a program to hand calendar files to, the program's own calendar serves.
    const QString opener = platform::DesktopLauncher::openProgram();
    // The opener counts when it is found on the search path or is itself an executable file path.
    if (QStandardPaths::findExecutable(opener).isEmpty() && !QFileInfo(opener).isExecutable())
        return false;
    AppointmentRequest request;
    const LetterContext c = context();
    // Trimmed so a missing first or last name leaves no stray blank; the proposal is tomorrow at
    // 8:00.
    request.with = (c.account.firstName + QLatin1Char(' ') + c.account.lastName).trimmed();
    request.date = QDate::currentDate().addDays(1);
    request.time = QTime(8, 0);
    reported(QStringLiteral("Action_CalendarExecute"), [&] { return showAppointment(request); }, ServiceResult::Cancelled);
    // True once the dialog was offered, whether it was accepted, cancelled or failed.
    return true;
}

QMenu *CorrespondenceWindows::createPrintMenu(QWidget *parent)
{
    return ui::createPrintMenu(parent, [this](const PrintMenuItem &item) { runPrintItem(item); });
}

bool CorrespondenceWindows::runPrintItem(const PrintMenuItem &item)
{
    // The report names the item as its object name followed by Click; a failure makes the item
    // return false.
    return reported(QLatin1String(item.objectName) + QStringLiteral("Click"), [&] { return runPrintItemUnguarded(item); },
                    false);
}

bool CorrespondenceWindows::runPrintItemUnguarded(const PrintMenuItem &item)
{
    PrintMenuContext c;
    c.letters = context();
    c.userCode = grUser.ProducerCode;
    c.lettersRight = grUser.bLetters;
    c.dataPath = Session.DataPath;
    c.dbHost = Session.DBHost;
    PrintMenuRunner runner(c);
    runner.handOff.start = handOff.start;
    runner.handOff.openFile = handOff.openFile;
    runner.showLenderPage = [this](const LenderPage &page) { showLenderPage(page); };
    runner.printLabel = [this](const std::array<QString, 4> &lines) { return printLabel(lines); };
    const bool done = runner.run(item);
    // Only a successful run copies the template and document kind back, so a cancelled or failed
    // one keeps the values remembered from before.
    if (done) {
        handOff.WordProcessorTemplate = runner.handOff.WordProcessorTemplate;
        handOff.WordProcessorDocKind = runner.handOff.WordProcessorDocKind;
    }
    return done;
}

bool CorrespondenceWindows::printLabel(const std::array<QString, 4> &lines)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(addressLabelSize());
    printer.setDocName(QStringLiteral("Label"));
    QPrintDialog dialog(&printer, m_mainWindow);
    dialog.setWindowTitle(QStringLiteral("Single Label"));
    // Closing the print dialog without printing returns true; only paintLabel's result can be
    // false.
    if (dialog.exec() != QDialog::Accepted)
        return true;
    return paintLabel(printer, lines);
}

void CorrespondenceWindows::showLenderPage(const LenderPage &page)
{
    // Shown modally; the call returns once the lender page is closed.
    LenderPageDialog dialog(page, m_mainWindow);
    dialog.exec();
}

} // namespace zqx::correspondence::ui
