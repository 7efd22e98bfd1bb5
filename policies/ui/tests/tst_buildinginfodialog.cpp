/*
 * Tests for the building information dialog. Each test builds it over a PolicyRulesFixture data
 * module whose message service records requests instead of showing them. The tests cover how a
 * share box turns typed text into a stored decimal or refuses it, and how the total labels follow
 * the share boxes and turn red with a beep. They also cover how OK and Cancel settle a new
 * building row, and what the link and unlink buttons say for each LaunchedBy value and user
 * answer. Tests that edit shares call newBuilding first, so the dialog is built over a building
 * row that is being inserted.
 */
#include "../../tests/PolicyRulesFixture.h"
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "core/app/Utils.h"
#include "policies/ui/BuildingInfoDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Keeps only each recorded request's text, in order, so comparisons ignore kind and title.
QStringList texts(const RecordingMessageService &messages)
{
    QStringList out;
    for (const MessageRequest &r : messages.requests())
        out << r.text;
    return out;
}

// A building row of account 1 being inserted, as the link procedure leaves it.
void newBuilding(PolicyRulesFixture &f)
{
    // The row is left unposted in insert state; okSavesCancelDrops depends on that to see Cancel
    // remove it and OK save it.
    f.dm->qBldInfo->open();
    f.dm->qBldInfo->insert();
    f.dm->qBldInfo->field(QStringLiteral("ADDRESS1")).setAsString(QStringLiteral("12 Main St"));
}

} // namespace

class TestBuildingInfoDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clears the hook that totals installs, so its lambda, which captures a local counter, cannot
    // be called after that test returns.
    void cleanup() { setErrorBeepHandler({}); }

    // Per these rows, values up to 1 are kept as decimals and values above 1 up to 100 are read as
    // percentages, so 25 becomes 0.25 and 100 becomes 1. Anything above 100 or not a number is
    // refused and left as typed.
    void shareLeavingItsBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("percentage") << "25" << true << "0.25";
        QTest::newRow("decimal") << "0.25" << true << "0.25";
        QTest::newRow("one is all") << "1" << true << "1";
        QTest::newRow("hundred is all") << "100" << true << "1";
        QTest::newRow("above hundred") << "101" << false << "101";
        QTest::newRow("not a number") << "lots" << false << "lots";
    }
    void shareLeavingItsBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        newBuilding(f);
        BuildingInfoDialog dialog(*f.dm);
        QLineEdit *box = dialog.shareBox(QStringLiteral("WOOD_SIDING_PCT"));
        QVERIFY(box);
        box->setText(typed);
        // shareLeft is called directly instead of moving focus. It returns whether the text was
        // taken, and it rewrites the box when it is.
        QCOMPARE(dialog.shareLeft(box), accepted);
        QCOMPARE(box->text(), shown);
        if (accepted) {
            QVERIFY(f.messages.requests().isEmpty());
        } else {
            // A non-number gets the same over-100% wording as 101. Exactly one request is
            // expected, and it must be of kind mtError.
            QCOMPARE(texts(f.messages), QStringList{QStringLiteral("Values greater than 100% are not allowed.")});
            QCOMPARE(f.messages.requests().first().kind, int(mtError));
        }
    }

    // Shares are typed as decimals and the label shows their sum times 100. For example, 0.5 + 0.3
    // + 0.3 = 1.1 shows 110 and is red. Exactly 100 is not red, and a lone 0.5 shows 50.
    void totals_data()
    {
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("over") << QStringList{"0.5", "0.3", "0.3"} << "Total %: 110" << true;
        QTest::newRow("exact") << QStringList{"0.5", "0.3", "0.2"} << "Total %: 100" << false;
        QTest::newRow("short") << QStringList{"0.5"} << "Total %: 50" << false;
    }
    void totals()
    {
        QFETCH(QStringList, shares);
        QFETCH(QString, text);
        QFETCH(bool, red);
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        newBuilding(f);
        int beeps = 0;
        // Counts beeps instead of sounding them; cleanup removes the hook.
        setErrorBeepHandler([&beeps] { ++beeps; });
        BuildingInfoDialog dialog(*f.dm);
        const QStringList columns{"WOOD_SIDING_PCT", "BRICK_VENEER_PCT", "ADOBE_PCT"};
        const QStringList floors{"FLOOR_CARPET_PCT", "FLOOR_TILE_PCT", "FLOOR_WOOD_PCT"};
        // Each share goes into the exterior box and the floor box at the same index, so both
        // labels must read the same. The wall boxes are never touched and must stay at 0.
        for (int i = 0; i < shares.size(); ++i) {
            dialog.shareBox(columns[i])->setText(shares[i]);
            dialog.shareBox(floors[i])->setText(shares[i]);
        }
        QCOMPARE(dialog.lblExteriorTotal->text(), text);
        QCOMPARE(dialog.lblFloorTotal->text(), text);
        QCOMPARE(dialog.lblWallTotal->text(), QStringLiteral("Total %: 0"));
        // Red is checked three ways: the "over" property, a stylesheet that mentions red, and at
        // least one beep.
        QCOMPARE(dialog.lblExteriorTotal->property("over").toBool(), red);
        QCOMPARE(dialog.lblExteriorTotal->styleSheet().contains(QLatin1String("red")), red);
        QCOMPARE(beeps > 0, red);
    }

    // OK keeps the row with its shares as decimals; Cancel drops a new row.
    void okSavesCancelDrops_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("rows");
        QTest::newRow("OK") << true << 1;
        QTest::newRow("Cancel") << false << 0;
    }
    void okSavesCancelDrops()
    {
        QFETCH(bool, ok);
        QFETCH(int, rows);
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        newBuilding(f);
        BuildingInfoDialog dialog(*f.dm);
        // The value is typed and the box keeps focus without being left. Storing 0.4 on OK shows
        // that done() still commits the pending text as a percentage.
        dialog.shareBox(QStringLiteral("FLOOR_WOOD_PCT"))->setText(QStringLiteral("40"));
        dialog.shareBox(QStringLiteral("FLOOR_WOOD_PCT"))->setFocus();
        dialog.done(ok ? QDialog::Accepted : QDialog::Rejected);
        // OK posts the single row; Cancel leaves the table empty.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM BLDGINFO")), rows);
        // In both cases the dataset must end in Browse, not stay in insert.
        QCOMPARE(f.dm->qBldInfo->state(), Dataset::State::Browse);
        if (ok)
            QCOMPARE(f.value(QStringLiteral("SELECT FLOOR_WOOD_PCT FROM BLDGINFO")).toDouble(), 0.4);
    }

    // No building row is needed here. With LaunchedBy 0 the link is refused with an empty title;
    // the other rows expect the title "Linking... ", including its trailing space.
    void linkInfo_data()
    {
        QTest::addColumn<int>("launchedBy");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("title");
        QTest::newRow("main window") << 0 << "Link not possible with that Line of Business." << "";
        QTest::newRow("fire") << 1 << "The building information entered for this Fire policy" << "Linking... ";
        QTest::newRow("earthquake") << 3 << "The building information entered for this Earthquake policy"
                                    << "Linking... ";
    }
    void linkInfo()
    {
        QFETCH(int, launchedBy);
        QFETCH(QString, start);
        QFETCH(QString, title);
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        BuildingInfoDialog dialog(*f.dm);
        dialog.LaunchedBy = launchedBy;
        dialog.btnLinkInfo->click();
        QCOMPARE(f.messages.requests().size(), 1);
        QVERIFY(f.messages.requests().first().text.startsWith(start));
        QCOMPARE(f.messages.requests().first().title, title);
    }

    // Building 5 is linked from fire policy 10, and from flood policy 20 only when floodLinked is
    // set. fireBuilding is policy 10's expected FK_BLDGINFO afterwards: 5 when the link is kept, 0
    // when it is removed. The "two links" row expects the fire link to be dropped with no message
    // at all.
    void unlink_data()
    {
        QTest::addColumn<int>("launchedBy");
        QTest::addColumn<bool>("floodLinked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<qint64>("fireBuilding");
        const QString only = QStringLiteral("This building information is linked to this policy only. Do you wish "
                                            "to delete this building information.");
        QTest::newRow("main window, linked") << 0 << false << int(mrYes) << QStringList{"Couldn't unlink."} << qint64(5);
        QTest::newRow("only link, no") << 1 << false << int(mrNo)
                                       << QStringList{only, "No changes have been made."} << qint64(5);
        QTest::newRow("only link, yes") << 1 << false << int(mrYes) << QStringList{only} << qint64(0);
        QTest::newRow("two links") << 1 << true << int(mrYes) << QStringList{} << qint64(0);
    }
    void unlink()
    {
        QFETCH(int, launchedBy);
        QFETCH(bool, floodLinked);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(qint64, fireBuilding);
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO BLDGINFO (PK_ID, FK_ID, ADDRESS1) VALUES (5, 1, '12 Main St')"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, FK_BLDGINFO) VALUES "
                           "(10, 1, 'A', 'F-1', 'Acme Mutual', 5)"),
            QStringLiteral("INSERT INTO DETFLD (PK_ID, FK_ID, STATUS, POLNUM, FK_BLDGINFO) VALUES (20, 1, 'A', 'FL-1', %1)")
                .arg(floodLinked ? 5 : 0),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptFire);
        f.policies(ptFlood);
        // Every question the dialog asks gets this answer.
        f.messages.setDefaultAnswer(answer);
        BuildingInfoDialog dialog(*f.dm);
        dialog.LaunchedBy = launchedBy;
        dialog.btnUnlink->click();
        QCOMPARE(texts(f.messages).join(QLatin1Char('|')), messages.join(QLatin1Char('|')));
        QCOMPARE(f.value(QStringLiteral("SELECT FK_BLDGINFO FROM DETF WHERE PK_ID = 10")).toLongLong(), fireBuilding);
        // In every row, including a Yes to the delete question, the building row itself is still
        // there.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM BLDGINFO")), 1);
    }

    // From the main window: the account's building, nothing to link.
    void openedFromTheMainWindow()
    {
        // ShowBuildingInformation runs the dialog modally, so the driver acts on it while the call
        // blocks. The address shown proves the account's existing row was loaded.
        PolicyRulesFixture f({QStringLiteral("INSERT INTO BLDGINFO (PK_ID, FK_ID, ADDRESS1) VALUES (5, 1, '12 Main St')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QString shown;
        ModalDriver driver([&](QWidget *w) {
            auto *dialog = qobject_cast<BuildingInfoDialog *>(w);
            // Any other modal widget is ignored.
            if (!dialog)
                return;
            shown = dialog->findChild<QLineEdit *>(QStringLiteral("edtAddress1"))->text();
            dialog->btnLinkInfo->click();
            dialog->btnCancel->click();
        });
        ShowBuildingInformation(*f.dm, nullptr);
        QVERIFY(!driver.timedOut());
        QCOMPARE(shown, QStringLiteral("12 Main St"));
        // The same refusal as LaunchedBy 0 in linkInfo is expected, so opening from the main
        // window must behave as that value.
        QCOMPARE(texts(f.messages), QStringList{QStringLiteral("Link not possible with that Line of Business.")});
    }

    // With no building row at all, Unlink gives a single "Not linked" message.
    void notLinkedSaysSo()
    {
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        BuildingInfoDialog dialog(*f.dm);
        dialog.btnUnlink->click();
        QCOMPARE(texts(f.messages), QStringList{QStringLiteral("Not linked")});
    }
};

ZQX_TEST_CLASS(TestBuildingInfoDialog)
#include "tst_buildinginfodialog.moc"
