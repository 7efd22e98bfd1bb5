// Opens the main window the way the program does, logs in without the login
// window, adds a small account with policies, opens the account screen on it
// and saves a picture of the window.
//
//   ZQXMainWindowShot --user ID --password PW --out FILE.png [--tab N] [program arguments]
//
// The database is the one the settings name (Dunmeral --embedded makes one).
// When it has no user yet, the given user is added first. Messages go to
// standard error and are answered with OK, so nothing waits for a person.
#include "accounts/ui/AccountScreen.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/app/LoginRules.h"
#include "core/app/MessageService.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/SessionState.h"
#include "core/app/SessionTracker.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ShellWiring.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/ZQXApplication.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

using namespace zqx;

namespace {

class StderrMessages : public MessageService
{
protected:
    int present(const MessageRequest &request) override
    {
        std::fprintf(stderr, "message: %s | %s | %s\n", qPrintable(request.caption), qPrintable(request.title),
                     qPrintable(request.text));
        return mrOk;
    }
};

QString argument(const QStringList &args, const QString &name, const QString &fallback = {})
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}


} // namespace

int main(int argc, char **argv)
{
    ZQXApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQX3"));
    const QStringList args = QCoreApplication::arguments();
    const QString user = argument(args, QStringLiteral("--user"));
    const QString password = argument(args, QStringLiteral("--password"));
    if (user.isEmpty() || password.isEmpty()) {
        std::fprintf(stderr, "usage: ZQXMainWindowShot --user ID --password PW --out FILE.png\n");
        return 1;
    }
    const QString out = argument(args, QStringLiteral("--out"), QStringLiteral("main-window.png"));

    StderrMessages messages;
    setMessageService(&messages);
    installSchemaUpgrade();

    DataModule dm;
    DM = &dm;
    dm.setLauncher([](const QString &, const QString &) { return 0; }); // no administration program here
    dm.DataModuleCreate(args);
    // The script adds the first user with the administration program.
    if (!Session.AppCanRun || Session.UserPasswordList.isEmpty()) {
        std::fprintf(stderr, "the data module could not start\n");
        return 2;
    }
    Session.ProgramVersion = QStringLiteral(ZQX_VERSION);

    MainWindow form(dm);
    const shell::ShellParts shellParts = shell::attachShell(form);
    form.setLoginRunner([user, password](DataModule &d, QWidget *) {
        const LoginCheck check = CheckLogin(Session.UserPasswordList, user, password);
        if (!check.accepted)
            return LoginOutcome::Cancelled;
        return GrantAccess(d, check, false).connected ? LoginOutcome::Granted : LoginOutcome::ConnectionFailed;
    });
    if (!form.FormCreate()) {
        std::fprintf(stderr, "the main window could not start\n");
        return 3;
    }

    // --size WxH: the window's size; without it the window keeps the
    // placement the program gave it (the first start's, here).
    const QStringList size = argument(args, QStringLiteral("--size")).split(QLatin1Char('x'));
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0)
        form.resize(size[0].toInt(), size[1].toInt());

    // A household with an auto policy (two vehicles), a homeowner's policy
    // and a prospect umbrella, and one member with a birthday this month.
    const QDate today = QDate::currentDate();
    const QStringList rows = {
        "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, MIDDLENAME, SALUTATION, ADDRESS1, CITY, STATE, "
        "ZIP, COUNTY, PHONE, OTHERPHONE, PHONECAPTION_MAIN, PHONECAPTION_OTHER, HH_EMAIL, AGENCYID, PRODUCER, "
        "ENTITYTYPE, DATELAST, CUSTSINCE, MAILING_LIST, NONPROFIT, RENTER, DATAVERIFIED, SAUTOA, SFIREA, SUMBP) "
        "VALUES (9001, 'A', 'Whitaker', 'Laura', 'J', 'Dear Laura & Tom', '412 Orchard Lane', 'Springfield', 'IL', "
        "'62704', 'Sangamon', '2175550148', '2175550199', 'Home', 'Cell', 'laura.whitaker@example.com', 'W-1042', "
        "'" + user + "', 'Personal Lines', '" + today.addMonths(2).toString(Qt::ISODate) + "', '2015-03-01', 'Y', "
        "'N', 'N', 'Y', '2', '1', '1')",
        "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, DOB, RELATIONSHIP) VALUES (9101, 9001, 'Tom', "
        "'Whitaker', '" + QDate(1980, today.month(), qMin(today.day() + 3, 28)).toString(Qt::ISODate) + "', 'Spouse')",
        "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, EFFECTIVE, RENEWAL, PRODUCER) VALUES (9201, 9001, "
        "'A', 'PA-448120', 'Prairie Mutual', '" + today.addMonths(-3).toString(Qt::ISODate) + "', '"
            + today.addMonths(3).toString(Qt::ISODate) + "', '" + user + "')",
        "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, PREMIUM) VALUES (9211, 9201, 'A', '2019', "
        "'Subaru', 612.40)",
        "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, PREMIUM) VALUES (9212, 9201, 'A', '2016', "
        "'Honda', 488.10)",
        "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, EFFECTIVE, PREMIUM) VALUES (9301, 9001, 'A', "
        "'HO-77315', 'Lakeside Insurance', '" + today.addMonths(-7).toString(Qt::ISODate) + "', 1284.00)",
        "INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, PREMIUM) VALUES (9401, 9001, 'P', 'UMB-QUOTE-1', "
        "'Prairie Mutual', 0)",
        // Comments, a claim, recent activity and a premium-finance account for the other tabs.
        "UPDATE HOUSEHOLD SET HH_MEMO = 'Prefers calls after 5 pm. Asked about an umbrela quote at renewal.' "
        "WHERE PK_ID = 9001",
        "INSERT INTO CLAIMREC (PK_ID, FK_ID, POLTYPE, POLNUM, LOSSDATE, LOSSDESCRIPTION, CLAIMNUMBER, ADJUSTER, "
        "PROB_LOSS_AMT, CARRIER) VALUES (9501, 9001, 'Auto: Coll.', 'PA-448120', '2023-11-04', 'Rear-ended at a light', "
        "'CL-20931', 'Dana Ortiz', 2350.00, 'Prairie Mutual')",
        "INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, MEMBERNAME, DATESTAMP, LOGTYPE, NOTES, PNAME) VALUES (9601, 9001, "
        "'Laura Whitaker', '" + today.addDays(-2).toString(Qt::ISODate) + " 10:15:00', 'Phone Call', "
        "'Asked for an umbrella quote', 'Ann Admin')",
        "INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, MEMBERNAME, DATESTAMP, LOGTYPE, NOTES, PNAME) VALUES (9602, 9001, "
        "'Tom Whitaker', '" + today.addDays(-9).toString(Qt::ISODate) + " 14:40:00', 'Endorsement', "
        "'Added the 2019 Subaru', 'Ann Admin')",
        "INSERT INTO PREMFINANCECOMPANIES (PK_ID, COMPANY, ADDRESS1) VALUES (9701, 'Midwest Premium Finance', "
        "'88 Grand Ave')",
        "INSERT INTO PREMFINANCE (PK_ID, FK_ID, COMPANY, ACCOUNTNUM, TOTPREMIUM, DOWNPYMT, PAYAMT, PAYMODE, NBRPYMTS, "
        "PAYDAY) VALUES (9801, 9001, 'Midwest Premium Finance', 'MPF-55120', 2484.00, 496.80, 198.72, 'M', 10, '15')",
        "INSERT INTO PREMFINANCEPOLICIES (PK_ID, FK_ID, POLTYPE, POLNUM, PREMIUM, CARRIER, POLPERIOD) VALUES (9811, "
        "9801, 'Auto', 'PA-448120', 600.00, 'Prairie Mutual', 6)",
        "INSERT INTO PREMFINANCEPOLICIES (PK_ID, FK_ID, POLTYPE, POLNUM, PREMIUM, CARRIER, POLPERIOD) VALUES (9812, "
        "9801, 'Fire', 'HO-77315', 1284.00, 'Lakeside Insurance', 12)",
        "INSERT INTO EMAIL_FILES (FK_ID, MAIL_FROM, MAIL_TO, SUBJECT, DOCUMENT_DATE, SENT_RECD, \"COMMENT\") VALUES "
        "(9001, 'agent@prairie-agency.example', 'tom.walker@example.com', 'Your renewal', "
        "'Tue, 4 Jun 2024 09:12:00 -0500', 'Y', 'Renewal offer sent')",
        "INSERT INTO EMAIL_FILES (FK_ID, MAIL_FROM, MAIL_TO, SUBJECT, DOCUMENT_DATE, SENT_RECD) VALUES "
        "(9001, 'tom.walker@example.com', 'agent@prairie-agency.example', 'Hail damage on the garage', "
        "'Mon, 3 Jun 2024 16:40:00 -0500', 'N')",
    };
    QSqlDatabase conn = QSqlDatabase::database(dm.IBCConnection1);
    for (const QString &sql : rows) {
        QSqlQuery q(conn);
        if (!q.exec(sql))
            std::fprintf(stderr, "fixture row not added: %s\n", qPrintable(q.lastError().text()));
    }
    dm.qHousehold->refresh();
    dm.qHousehold->locate(QStringLiteral("PK_ID"), 9001);

    // The account screen, as the program's start-up creates it.
    accounts::AccountScreen *screen = accounts::CreateAccountScreen(dm, form, *shellParts.opener);
    // The picture is of the main window: no tip of the day over it.
    if (screen)
        screen->showTipOfTheDay = nullptr;
    // --tab N: the bottom tab shown (0 the policy summary).
    bool tabGiven = false;
    const int tab = argument(args, QStringLiteral("--tab")).toInt(&tabGiven);
    if (screen && tabGiven)
        if (auto *pages = screen->findChild<QTabWidget *>(QStringLiteral("PageControl1")))
            QTimer::singleShot(300, pages, [pages, tab] { pages->setCurrentIndex(tab); });

    int status = 0;
    QTimer::singleShot(1500, &form, [&] {
        if (!form.grab().save(out)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(out));
            status = 4;
        }
        form.close();
        app.quit();
    });
    app.exec();
    delete CurrentSessionTracker;
    setMessageService(nullptr);
    return status;
}
