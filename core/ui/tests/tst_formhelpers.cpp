/*
 * Tests the form helpers: placing dialogs over the main window or on the monitor, finding open
 * forms and MDI children by object name, re-showing a hidden query grid as a modal, dropping
 * pending dataset edits, a shared progress dialog, and drawing rotated text. Every test runs
 * against one fake monitor that `init` installs. `cleanup` clears the monitor provider, the main
 * window, the progress dialog and any hidden grid, so no test sees another test's state.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "TestDatabase.h"
#include "core/data/Dataset.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenGeometry.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;

namespace {

MonitorList single()
{
    // One 1920x1080 primary monitor. Its work area, the second rect, ends 40 pixels short at the
    // bottom, as a bottom bar would leave it.
    return {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true}};
}

QList<QProgressDialog *> progressDialogs()
{
    QList<QProgressDialog *> found;
    // Only top-level widgets are scanned, and they are matched by object name. Counting the
    // matches shows whether a second `ShowProgressDialog` call reused the dialog or added one.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<QProgressDialog *>(w); p && p->objectName() == QLatin1String("ZQXProgressDialog"))
            found << p;
    return found;
}

// The box around every pixel that is not white.
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool hasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

} // namespace

class TestFormHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and data row, so each placement computation sees the same
    // single monitor.
    void init() { setMonitorProvider([] { return single(); }); }
    void cleanup()
    {
        setMonitorProvider({});
        setMainWindow(nullptr);
        HideProgressDialog();
        // Deleting a null `QPointer`'s data deletes nullptr, which does nothing. A grid left alive
        // by a test is freed here, and the pointer reads null for the next test.
        delete HiddenQueryGrid.data();
    }

    void largeDialogOverMaximisedMainWindow()
    {
        QMainWindow main;
        main.setGeometry(0, 0, 1920, 1040);
        main.show();
        setMainWindow(&main);
        QDialog dialog;
        dialog.resize(2000, 1200);
        CenterFormOnMainForm(&dialog);
        QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(20, 20));
        QCOMPARE(dialog.frameGeometry().width(), 1920 - 20 - 1);
        QCOMPARE(dialog.height(), 1200);
    }

    void dialogCentredOverMainWindow()
    {
        QMainWindow main;
        main.setGeometry(100, 100, 1000, 700);
        main.show();
        setMainWindow(&main);
        QDialog dialog;
        dialog.resize(300, 100);
        CenterFormOnMainForm(&dialog);
        const QRect frame = main.frameGeometry();
        // Centring uses the main window's frame rect, with integer division. A 300-wide dialog
        // sits (frame width − 300)/2 to the right of the frame's left edge.
        QCOMPARE(dialog.frameGeometry().topLeft(),
                 QPoint(frame.x() + (frame.width() - 300) / 2, frame.y() + (frame.height() - 100) / 2));
        QCOMPARE(dialog.size(), QSize(300, 100));
    }

    void withoutUsableMainWindowCentredOnScreen_data()
    {
        QTest::addColumn<QString>("mainWindowState");
        QTest::newRow("none") << "none";
        QTest::newRow("minimised") << "minimised";
        QTest::newRow("hidden") << "hidden";
    }
    // A main window that is unset, minimised, or set but never shown is passed over. Its geometry
    // at 1200,100 would give a different answer.
    void withoutUsableMainWindowCentredOnScreen()
    {
        QFETCH(QString, mainWindowState);
        QMainWindow main;
        main.setGeometry(1200, 100, 600, 400);
        if (mainWindowState == QLatin1String("minimised"))
            main.showMinimized();
        if (mainWindowState != QLatin1String("none"))
            setMainWindow(&main);
        QDialog dialog;
        dialog.resize(400, 200);
        CenterFormOnMainForm(&dialog);
        // Centred on the full monitor rather than its work area: (1920 − 400)/2 = 760 and (1080 −
        // 200)/2 = 440.
        QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(760, 440));
    }

    void nullFormIsIgnored()
    {
        QMainWindow main;
        main.setGeometry(100, 100, 800, 600);
        setMainWindow(&main);
        // A null form must return without touching anything; the unchanged main window geometry
        // confirms this.
        CenterFormOnMainForm(nullptr);
        QCOMPARE(main.geometry(), QRect(100, 100, 800, 600));
        setMainWindow(nullptr);
    }

    void isFormOpenFindsAndMoves()
    {
        QDialog sessions;
        sessions.setObjectName(QStringLiteral("dlgSessionList"));
        sessions.move(300, 310);
        QDialog other;
        other.setObjectName(QStringLiteral("dlgTimePicker"));
        other.move(400, 410);

        // An unknown name returns false and moves neither dialog. The dialogs are never shown, so
        // visibility isn't what finds them.
        QVERIFY(!IsFormOpen(QStringLiteral("dlgNoSuchForm")));
        QCOMPARE(sessions.pos(), QPoint(300, 310));
        QCOMPARE(other.pos(), QPoint(400, 410));

        // A match returns true and moves only that form, to 20,20; the other dialog keeps 400,410.
        QVERIFY(IsFormOpen(QStringLiteral("dlgSessionList")));
        QCOMPARE(sessions.pos(), QPoint(20, 20));
        QCOMPARE(other.pos(), QPoint(400, 410));
    }

    void childWidgetIsNoForm()
    {
        QWidget form;
        auto *child = new QPushButton(&form);
        child->setObjectName(QStringLiteral("btnOk"));
        // The button is a child, not a top-level widget, so its name alone isn't enough to be
        // found.
        QVERIFY(!IsFormOpen(QStringLiteral("btnOk")));
    }

    void isMdiChildOpen()
    {
        QMdiArea area;
        auto *account = new QWidget;
        account->setObjectName(QStringLiteral("frmAccnt"));
        area.addSubWindow(account);
        QMdiSubWindow *callLogWindow = area.addSubWindow(new QWidget);
        callLogWindow->setObjectName(QStringLiteral("frmCallLog"));

        // The name may belong either to the widget inside a subwindow (frmAccnt) or to the
        // subwindow itself (frmCallLog). A null area gives false.
        QVERIFY(IsMDIChildOpen(&area, QStringLiteral("frmAccnt")));
        QVERIFY(IsMDIChildOpen(&area, QStringLiteral("frmCallLog")));
        QVERIFY(!IsMDIChildOpen(&area, QStringLiteral("frmScheduler")));
        QVERIFY(!IsMDIChildOpen(nullptr, QStringLiteral("frmAccnt")));

        // Once removed, the widget is no longer found under the area, and the test deletes it
        // itself.
        area.removeSubWindow(account);
        QVERIFY(!IsMDIChildOpen(&area, QStringLiteral("frmAccnt")));
        delete account;
    }

    void restoreHiddenQueryGrid_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("visibleAfter");
        // Rows give the modal result code, whether the grid survives, and whether it is visible
        // afterwards. Result 8 destroys it, and every other result leaves it alive but hidden.
        QTest::newRow("8 frees it") << 8 << false << false;
        QTest::newRow("9 hides it again") << 9 << true << false;
        QTest::newRow("other results leave it") << 1 << true << false;
    }
    void restoreHiddenQueryGrid()
    {
        QFETCH(int, result);
        QFETCH(bool, stays);
        QFETCH(bool, visibleAfter);
        QPointer<QDialog> grid = new QDialog;
        grid->setObjectName(QStringLiteral("dlgQueryGrid"));
        HiddenQueryGrid = grid;
        QString shown;
        // Called with the modal that appears: it records the modal's name and ends it with the
        // row's result, so the modal loop inside `RestoreHiddenQueryGrid` returns.
        ModalDriver driver([&](QWidget *modal) {
            shown = modal->objectName();
            static_cast<QDialog *>(modal)->done(result);
        });
        RestoreHiddenQueryGrid();
        QVERIFY(!driver.timedOut());
        QCOMPARE(shown, QStringLiteral("dlgQueryGrid"));
        // Both pointers are `QPointer`s and go null when the dialog is deleted, so comparing with
        // `stays` shows whether it was freed.
        QCOMPARE(!grid.isNull(), stays);
        QCOMPARE(!HiddenQueryGrid.isNull(), stays);
        if (grid)
            QCOMPARE(grid->isVisible(), visibleAfter);
    }

    // The nightly close drops what open windows were editing, and leaves the
    // rest alone.
    void pendingEditsOfOpenFormsAreDropped()
    {
        // Three datasets hang off one form: one edits row 1 to "typed", one appends a new row, and
        // one only browses row 2.
        zqx::test::TestDatabase db({"CREATE TABLE NOTES (PK_ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(20))",
                                    "CREATE GENERATOR GEN_NOTES_ID", "INSERT INTO NOTES VALUES (1, 'kept')",
                                    "INSERT INTO NOTES VALUES (2, 'other')"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QWidget form;
        auto *editing = new Dataset(db.connectionName(), &form);
        editing->setSql("select * from NOTES where PK_ID = 1");
        editing->setUpdatingTable("NOTES");
        editing->open();
        editing->edit();
        editing->field("TXT").setValue(QStringLiteral("typed"));
        auto *inserting = new Dataset(db.connectionName(), &form);
        inserting->setSql("select * from NOTES");
        inserting->setUpdatingTable("NOTES");
        inserting->open();
        inserting->append();
        auto *browsing = new Dataset(db.connectionName(), &form);
        browsing->setSql("select * from NOTES where PK_ID = 2");
        browsing->open();
        form.show();

        // All three must end in Browse state. The edited field must read "kept" again, and the
        // table must still hold exactly 2 rows, so neither change was posted.
        CancelEditsInsertsInOpenForms();
        QCOMPARE(editing->state(), Dataset::State::Browse);
        QCOMPARE(editing->field("TXT").asString(), QStringLiteral("kept"));
        QCOMPARE(inserting->state(), Dataset::State::Browse);
        QCOMPARE(browsing->state(), Dataset::State::Browse);
        QCOMPARE(db.scalar("select TXT from NOTES where PK_ID = 1").toString(), QStringLiteral("kept"));
        QCOMPARE(db.scalar("select count(*) from NOTES").toInt(), 2);
    }

    void restoreWithoutHiddenGridDoesNothing()
    {
        // Relies on `cleanup` having nulled the grid. With nothing stored, no modal may open.
        QVERIFY(HiddenQueryGrid.isNull());
        RestoreHiddenQueryGrid();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void progressDialogShowsAndHides()
    {
        // Expected: a non-modal dialog with the given title and label, range 0–0
        // (`QProgressDialog`'s busy indicator), no buttons and no minimise button.
        ShowProgressDialog(QStringLiteral("Backing up"), QStringLiteral("Please wait..."));
        QCOMPARE(progressDialogs().size(), 1);
        QProgressDialog *p = progressDialogs().first();
        QVERIFY(p->isVisible());
        QVERIFY(!p->isModal());
        QCOMPARE(p->windowTitle(), QStringLiteral("Backing up"));
        QCOMPARE(p->labelText(), QStringLiteral("Please wait..."));
        QCOMPARE(p->minimum(), 0);
        QCOMPARE(p->maximum(), 0);
        QVERIFY(p->findChildren<QPushButton *>().isEmpty());
        QVERIFY(!(p->windowFlags() & Qt::WindowMinimizeButtonHint));

        // A second call while shown keeps one dialog and retitles it.
        ShowProgressDialog(QStringLiteral("Restoring"), QStringLiteral("Still waiting"));
        QCOMPARE(progressDialogs().size(), 1);
        QCOMPARE(progressDialogs().first()->windowTitle(), QStringLiteral("Restoring"));

        HideProgressDialog();
        QVERIFY(progressDialogs().isEmpty());
        // Hiding when nothing is shown must be harmless.
        HideProgressDialog(); // nothing to hide
    }

    void angleTextOut_data()
    {
        QTest::addColumn<int>("angle");
        QTest::newRow("level") << 0;
        QTest::newRow("upwards") << 90;
        QTest::newRow("diagonal") << 45;
    }
    void angleTextOut()
    {
        QFETCH(int, angle);
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(24);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(QColor(255, 0, 0));
        const QTransform transformBefore = painter.transform();

        // Draws at 200,200 with the row's angle in degrees. Afterwards the font, transform and
        // background mode must match what they were before the call.
        AngleTextOut(painter, QStringLiteral("VOID COPY"), 200, angle, 200);

        QCOMPARE(painter.font(), font);
        QCOMPARE(painter.transform(), transformBefore);
        QCOMPARE(painter.backgroundMode(), Qt::OpaqueMode);
        painter.end();

        QVERIFY2(!hasColour(image, qRgb(255, 0, 0)), "the background was painted");
        const QRect ink = inkBox(image);
        QVERIFY(!ink.isEmpty());
        switch (angle) {
        case 0: // right of x, below y (the top-left is the reference)
            // The 199 bound allows one pixel of antialiasing. Level text is more than three times
            // as wide as it is tall.
            QVERIFY(ink.left() >= 199 && ink.top() >= 199);
            QVERIFY(ink.width() > 3 * ink.height());
            break;
        case 90: // reading upwards from (x, y), the glyphs lying right of x
            // Upward text stays right of x and ends at or above y. It is more than three times as
            // tall as it is wide.
            QVERIFY(ink.left() >= 199 && ink.bottom() <= 201);
            QVERIFY(ink.height() > 3 * ink.width());
            break;
        default: // up and to the right
            // At 45 degrees the ink climbs above y = 150 and reaches past x = 250.
            QVERIFY(ink.left() >= 190 && ink.top() < 150 && ink.right() > 250);
            break;
        }
    }
};

ZQX_TEST_CLASS(TestFormHelpers)
#include "tst_formhelpers.moc"
