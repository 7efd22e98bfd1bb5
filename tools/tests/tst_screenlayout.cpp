// The main window, the account screen with the policy summary of a generated
// account and the find dialog, as a new user sees them on the display this
// runs on (a virtual X display of a given size): the window takes the screen,
// the account screen its work area, and no caption, button or column title is
// cut or covered. The pictures are kept for anyone to look at again.
#include "tools/AgencyGenerator.h"

#include "LoginFixture.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "ScriptedLogin.h"
#include "TestDatabase.h"
#include "TestRegistry.h"

#include "accounts/ui/AccountScreen.h"
#include "accounts/ui/FindAccountDialog.h"
#include "accounts/ui/MemberEditorDialog.h"
#include "accounts/ui/PolicySummaryGrid.h"
#include "core/app/AppPaths.h"
#include "core/app/LoginRules.h"
#include "core/app/PasswordHash.h"
#include "core/app/SessionState.h"
#include "core/app/SessionTracker.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/db/SchemaUpgrader.h"
#include "shell/ShellGlobals.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Ribbon.h"
#include "shell/ui/ShellWiring.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;
using zqx::test::addScriptedUser;
using zqx::test::scriptedLogin;

namespace {

// Where the pictures go: the build folder's "screens", or ZQX_SHOT_DIR.
QString pictureFolder()
{
    // The ZQX_SHOT_DIR environment variable wins when it is set and non-empty, and the "screens"
    // folder under the current working directory is used otherwise.
    QString dir = qEnvironmentVariable("ZQX_SHOT_DIR");
    if (dir.isEmpty())
        dir = QDir::currentPath() + QStringLiteral("/screens");
    // Creates the folder and any missing parents; the result is not checked here, so an unwritable
    // folder shows up later when grab().save() returns false and its QVERIFY fails.
    QDir().mkpath(dir);
    return dir;
}

// Pictures are named after the primary screen's full size, such as "1920x1080", so shots taken on
// displays of different sizes can share one folder.
QString screenName()
{
    const QSize s = QGuiApplication::primaryScreen()->size();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// A caption is cut when its control got less room than its text needs.
// Returns "objectName 'text' width < needed" for each one under `root`.
QStringList cutCaptions(QWidget *root)
{
    QStringList cut;
    // Adds one entry only when the control has less room than its text needs; a button 60 wide
    // whose hint needs 72 gives "name \"text\" 60 < 72".
    const auto report = [&cut](QWidget *w, const QString &text, int has, int needs) {
        if (has < needs)
            cut << QStringLiteral("%1 \"%2\" %3 < %4").arg(w->objectName(), text).arg(has).arg(needs);
    };
    for (QWidget *w : root->findChildren<QWidget *>()) {
        // Skips controls hidden relative to root and controls that belong to another top-level
        // window, such as popups parented under root.
        if (!w->isVisibleTo(root) || w->window() != root->window())
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // Word-wrapped and rich-text labels are skipped, because their needed width is not the
            // advance of one plain line.
            if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText
                || Qt::mightBeRichText(label->text()))
                continue;
            // Plain text may hold several lines, and the label needs only the width of its widest
            // line.
            const QStringList lines = label->text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
            int needs = 0;
            for (const QString &line : lines)
                needs = qMax(needs, label->fontMetrics().horizontalAdvance(line));
            // contentsRect leaves out the label's frame and margins, so only the room the text
            // really gets is compared.
            report(label, label->text(), label->contentsRect().width(), needs);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // Buttons whose parent is a tab bar are skipped along with buttons that have no text.
            if (button->text().isEmpty() || qobject_cast<QTabBar *>(button->parentWidget()))
                continue;
            // Tool buttons with only an icon carry no caption to cut.
            if (auto *tool = qobject_cast<QToolButton *>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            // A button's need is its minimumSizeHint width, which includes the style's padding and
            // any icon, not only the text advance.
            report(button, button->text(), button->width(), button->minimumSizeHint().width());
        }
    }
    return cut;
}

// Fields of one panel whose rectangles cross: controls covering each other.
QStringList overlaps(QWidget *panel)
{
    QList<QWidget *> shown;
    // Only direct children of the panel are compared, so all geometries are in the same
    // coordinates; widgets one pixel or less in width or height are left out.
    for (QObject *o : panel->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && w->isVisibleTo(panel) && !w->isWindow()
                                                  && w->width() > 1 && w->height() > 1)
            shown << w;
    QStringList found;
    // Each unordered pair is checked once, so five fields make ten checks. QRect edges are
    // inclusive, so fields that only touch do not count: one at x 0 with width 10 ends at 9, and a
    // neighbour starting at 10 does not cross it.
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                found << shown[i]->objectName() + QStringLiteral(" / ") + shown[j]->objectName();
    return found;
}

// The program as it starts for a new user, over a generated agency.
struct World
{
    // Members are destroyed in reverse order, so dm goes before the message scope and before the
    // test database.
    TestDatabase db{TestDatabase::BaseSchema{}};
    RecordingMessageService messages;
    // Takes the address of messages, which is declared above it and so outlives it.
    ScopedMessageService scope{&messages};
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<MainWindow> form;
    accounts::AccountScreen *screen = nullptr;
    qint64 account = 0;

    World()
    {
        // Clears process-wide session and shell state so that each test's World starts from the
        // same globals as the first.
        ResetSessionState();
        ResetShellGlobals();
        QSqlDatabase conn = db.database();
        // The schema is brought up to date before the generator writes into it.
        ModifyDatabaseIfNeeded(conn);
        tools::AgencyGenerator::Options options;
        // Forty accounts with the fixed seed 11 are generated for every World.
        options.accounts = 40;
        options.seed = 11;
        tools::AgencyGenerator(db.connectionName()).generate(options);
        addScriptedUser(db);
        // The account with the most lines in its policy summary.
        account = db.scalar("SELECT FIRST 1 FK_ID FROM VIEW_POLICY_SUMMARY GROUP BY FK_ID ORDER BY COUNT(*) DESC, "
                            "FK_ID").toLongLong();
        EnsureValFolder();
        dm = std::make_unique<DataModule>(db.connectionName());
        // The global DM points into this World; the destructor clears it again.
        DM = dm.get();
        zqx::test::connectAgainToTestDatabase(*dm, db);
        form = std::make_unique<MainWindow>(*dm);
        // Logins go through scriptedLogin rather than an interactive prompt.
        form->setLoginRunner(scriptedLogin);
    }
    ~World()
    {
        // The main window was built over *dm, so it is destroyed before dm.
        form.reset();
        // Deleting a null pointer does nothing, so this also holds when start() never ran.
        delete CurrentSessionTracker;
        DM = nullptr;
    }

    bool start()
    {
        // A failed FormCreate makes start() return false, and each test checks that with QVERIFY.
        if (!form->FormCreate())
            return false;
        const shell::ShellParts parts = shell::attachShell(*form);
        // Moves the household dataset to the chosen account before the account screen is created
        // over it.
        dm->qHousehold->locate(QStringLiteral("PK_ID"), account);
        screen = accounts::CreateAccountScreen(*dm, *form, *parts.opener);
        if (!screen)
            return false;
        // Both callbacks are replaced with functions that do nothing, so opening the screen shows
        // neither of them.
        screen->showRenewals = [] {};
        screen->showTipOfTheDay = [] {};
        return true;
    }
};

} // namespace

class TestScreenLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Without a placement of the user's own, the window takes the screen's
    // work area and the account screen the window's.
    void theFirstStartFillsTheScreen()
    {
        World w;
        QVERIFY(w.start());
        // QTRY_VERIFY retries, processing events, until the account screen reports it has painted
        // or QtTest's timeout runs out.
        QTRY_VERIFY(w.screen->painted());
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // A window manager may keep a frame's width of the work area.
        QTRY_VERIFY2(w.form->frameGeometry().width() >= work.width() - 16
                         && w.form->frameGeometry().height() >= work.height() - 48,
                     qPrintable(QStringLiteral("window %1x%2 on %3x%4")
                                    .arg(w.form->width()).arg(w.form->height()).arg(work.width()).arg(work.height())));
        // The account screen sits in an MDI subwindow, and that frame, not the screen itself, is
        // measured against the MDI viewport.
        auto *frame = qobject_cast<QMdiSubWindow *>(w.screen->parentWidget());
        QVERIFY(frame);
        const QSize room = w.form->mdiArea()->viewport()->size();
        // The frame may fall up to 2 pixels short of the viewport in each direction.
        QTRY_VERIFY2(frame->width() >= room.width() - 2 && frame->height() >= room.height() - 2,
                     qPrintable(QStringLiteral("account screen %1x%2 in %3x%4")
                                    .arg(frame->width()).arg(frame->height()).arg(room.width()).arg(room.height())));
        QVERIFY(w.form->grab().save(pictureFolder() + QStringLiteral("/main-window-%1.png").arg(screenName())));
    }

    void noCaptionIsCut_data()
    {
        QTest::addColumn<QString>("part");
        // Each row names by objectName the part of the main window to check.
        QTest::newRow("ribbon") << QStringLiteral("dxRibbon1");
        QTest::newRow("account screen") << QStringLiteral("frmAccnt");
        QTest::newRow("status bar") << QStringLiteral("dxStatusBar");
    }
    void noCaptionIsCut()
    {
        QFETCH(QString, part);
        World w;
        QVERIFY(w.start());
        QTRY_VERIFY(w.screen->painted());
        // findChild searches recursively by object name under the main window.
        QWidget *root = w.form->findChild<QWidget *>(part);
        QVERIFY2(root, qPrintable(part));
        // Lets pending layout and resize events run so the widths measured are final.
        QCoreApplication::processEvents();
        const QStringList cut = cutCaptions(root);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        // Fields of the account screen's panels lie side by side, never on
        // one another.
        if (part == QLatin1String("frmAccnt"))
            for (const char *panel : {"pnlAccountInfoContainer", "pnlTopCommonFields"}) {
                // The panels are looked up inside the account screen, not the whole window.
                QWidget *p = w.screen->findChild<QWidget *>(QLatin1String(panel));
                QVERIFY2(p, panel);
                const QStringList crossed = overlaps(p);
                QVERIFY2(crossed.isEmpty(), qPrintable(crossed.join(QStringLiteral("; "))));
            }
    }

    // Every column title of the policy summary is readable, and on a wide
    // screen every column is in view without scrolling.
    void thePolicySummaryShowsItsColumns()
    {
        World w;
        QVERIFY(w.start());
        QTRY_VERIFY(w.screen->painted());
        QTableView *grid = w.screen->policySummary()->view();
        // Waits for rows so the columns have been sized with data in them.
        QTRY_VERIFY(grid->model()->rowCount() > 0);
        QCoreApplication::processEvents();
        QHeaderView *header = grid->horizontalHeader();
        // Titles are measured in bold, so a header drawn in a regular weight is judged a little
        // stricter than it needs.
        QFont bold = header->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // Titles may wrap only when the header's default alignment carries Qt::TextWordWrap.
        const bool wrapping = (header->defaultAlignment().toInt() & Qt::TextWordWrap) != 0;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString caption = grid->model()->headerData(i, Qt::Horizontal).toString();
            // A title on two lines needs room for its longest word.
            int needs = 0;
            // With wrapping, "Policy Number" needs only the width of "Number"; without wrapping,
            // the whole caption is measured.
            for (const QString &word : wrapping ? caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                                : QStringList{caption})
                needs = qMax(needs, metrics.horizontalAdvance(word));
            needs = qMin(needs, metrics.horizontalAdvance(caption));
            QVERIFY2(header->sectionSize(i) >= needs,
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(caption).arg(header->sectionSize(i)).arg(needs)));
        }
        // The no-scrolling rule applies only when the work area is at least 1600 pixels wide.
        if (QGuiApplication::primaryScreen()->availableGeometry().width() >= 1600)
            QVERIFY2(!grid->horizontalScrollBar()->isVisible(), "the policy summary scrolls sideways");
        auto *pages = w.screen->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        // Pictures are taken of the first two tabs, first the policy summary and then the members
        // page.
        pages->setCurrentIndex(0);
        QVERIFY(w.form->grab().save(pictureFolder() + QStringLiteral("/policy-summary-%1.png").arg(screenName())));
        pages->setCurrentIndex(1);
        // The tab switch must be laid out and painted before the grab.
        QCoreApplication::processEvents();
        QVERIFY(w.form->grab().save(pictureFolder() + QStringLiteral("/members-%1.png").arg(screenName())));
    }

    void theMemberEditorCutsNoCaption()
    {
        World w;
        QVERIFY(w.start());
        accounts::MemberEditorDialog dialog(w.form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // The dialog must not be larger than the work area in either direction.
        QVERIFY(dialog.width() <= work.width() && dialog.height() <= work.height());
        const QStringList cut = cutCaptions(&dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        QVERIFY(dialog.grab().save(pictureFolder() + QStringLiteral("/member-editor-%1.png").arg(screenName())));
        // Closes the dialog before it and then the World are destroyed.
        dialog.reject();
    }

    void theFindDialogCutsNoCaption()
    {
        World w;
        QVERIFY(w.start());
        FindAccountDialog dialog(*w.dm, false, w.form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // Passes when either the client rectangle or the frame shortened by one pixel on the right
        // and bottom lies inside the work area, so a frame reaching one pixel past its edge still
        // passes.
        QVERIFY(work.contains(dialog.frameGeometry().adjusted(0, 0, -1, -1)) || work.contains(dialog.geometry()));
        const QStringList cut = cutCaptions(&dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        QVERIFY(dialog.grab().save(pictureFolder() + QStringLiteral("/find-account-%1.png").arg(screenName())));
        dialog.reject();
    }

    // Words a new user reads on the main road, spelled right.
    void captionsAreSpelledRight_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("expected");
        QTest::newRow("carrier name correction menu item")
            << "CarrieerNameCorrectionGlobal1" << "Carrier Name Correction (Global)";
        // A "find:" row names an instruction index of the find dialog instead of a menu item.
        QTest::newRow("find by last name, then first") << "find:0" << "include a comma followed by";
    }
    void captionsAreSpelledRight()
    {
        QFETCH(QString, where);
        QFETCH(QString, expected);
        World w;
        QVERIFY(w.start());
        QString shown;
        if (where.startsWith(QLatin1String("find:"))) {
            FindAccountDialog dialog(*w.dm, false, w.form.get());
            // mid(5) drops the five characters of "find:", so "find:0" asks for instruction 0.
            shown = dialog.Instruction(where.mid(5).toInt());
        } else {
            // Any other row names a main-window menu item, which must exist.
            QAction *item = w.form->menuItem(where);
            QVERIFY2(item, qPrintable(where));
            shown = item->text();
        }
        // The expected text only has to appear somewhere in the caption, not be all of it.
        QVERIFY2(shown.contains(expected), qPrintable(shown));
    }
};

ZQX_TEST_CLASS(TestScreenLayout)

#include "tst_screenlayout.moc"
