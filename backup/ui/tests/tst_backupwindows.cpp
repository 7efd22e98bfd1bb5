/*
 * Qt Test cases that drive the backup, restore and schedule-setup windows through their public
 * widgets and methods, then check the texts, enabled states and files they leave behind. When a
 * call raises a modal message box, a ModalDriver callback records its title and text with
 * messageText and closes it, so the blocking call can return. The schedule test passes an
 * installer lambda instead of a real scheduling step: it captures the command, hour and minute,
 * and its return string decides success or failure. shoot saves a screenshot of each window only
 * when an environment variable names a folder.
 */
#include "../../tests/BackupFixture.h"
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "backup/ui/BackupWindow.h"
#include "backup/ui/RestoreWindow.h"
#include "backup/ui/ScheduleSetupWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;
using zqx::test::ScratchAgency;

namespace {

// Saves a picture of the window when ZQX_SHOT_DIR names a folder.
void shoot(QWidget *w, const char *name)
{
    // An unset or empty ZQX_SHOT_DIR means no picture is taken; otherwise "backup-window" is
    // written as <dir>/backup-window.png.
    const QString dir = qEnvironmentVariable("ZQX_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Gives "title|text" for a QMessageBox and an empty string for any other modal widget, so a
// comparison fails if something other than a message box appeared.
QString messageText(QWidget *modal)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    return box ? box->windowTitle() + QLatin1Char('|') + box->text() : QString();
}

} // namespace

class TestBackupWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Toggles each switch both ways and checks the dependent widget: the notify box swaps the
    // explanatory text, a destination under /usr/share shows the drive warning while the temp
    // folder hides it, and the multiple-backups box enables the copy count.
    void backupWindowFollowsItsSwitches()
    {
        BackupWindow w(BackupTarget{}, {QStringLiteral("AB"), QStringLiteral("JS")});
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("ZQX-3 Backup"));
        w.cxCBNotify->setChecked(false);
        QCOMPARE(w.lblNotificationInfo->text(),
                 QStringLiteral("A message will be sent to confirm all backups (successful backups AND failed ones)."));
        w.cxCBNotify->setChecked(true);
        QCOMPARE(w.lblNotificationInfo->text(), QStringLiteral("A message will be sent to notify you ONLY if a backup fails)."));
        w.cxBEd_DestinationPath->setText(QStringLiteral("/usr/share"));
        QVERIFY(w.lblDriveWarning->isVisible());
        w.cxBEd_DestinationPath->setText(QDir::tempPath());
        QVERIFY(!w.lblDriveWarning->isVisible());
        w.cxCBMultipleBackups->setChecked(false);
        QVERIFY(!w.RzNumOfBackups->isEnabled());
        w.cxCBMultipleBackups->setChecked(true);
        QVERIFY(w.RzNumOfBackups->isEnabled());
        shoot(&w, "backup-window");
    }

    void rootDestinationIsRefusedWithAMessage()
    {
        BackupWindow w(BackupTarget{}, {QStringLiteral("JS")});
        w.show();
        w.cxBEd_DestinationPath->setText(QStringLiteral("/"));
        QString seen;
        // The driver is set up before btnStartClick because the message box blocks inside that
        // call; acted() then confirms a box really appeared.
        ModalDriver driver([&](QWidget *m) {
            seen = messageText(m);
            m->close();
        });
        w.btnStartClick();
        QVERIFY(driver.acted());
        QCOMPARE(seen, QStringLiteral("USER ERROR|The root folder / is not a valid backup path. Please change destination."));
        QVERIFY(w.btnStart->isEnabled()); // a refusal is not a run
        QVERIFY(!w.outcome().ran);
    }

    void manualRunFromTheWindow()
    {
        // ScratchAgency supplies a backup target and an empty destination folder, so the run
        // writes real files that the checks below can look for.
        ScratchAgency a;
        BackupWindow w(a.target(), {QStringLiteral("JS")});
        w.show();
        w.cxBEd_DestinationPath->setText(a.destination.path());
        w.cxCBMultipleBackups->setChecked(true);
        w.RzNumOfBackups->setValue(2);
        w.btnStartClick();
        // On failure the log text of Memo1 is printed as the message, showing why the run did not
        // succeed.
        QVERIFY2(w.outcome().success, qPrintable(w.Memo1->toPlainText()));
        QVERIFY(!w.btnStart->isEnabled());
        QVERIFY(w.btnClose->isEnabled());
        QCOMPARE(w.lblNextFileName->text(), QStringLiteral("File name: ZQX3BAK1.ZIP"));
        QVERIFY(w.Memo1->toPlainText().contains(QLatin1String("Successful backup at:")));
        QVERIFY(QFileInfo::exists(a.destination.filePath(QStringLiteral("ZQX3BAK1.ZIP"))));
        // The generation is kept at once, for the next run.
        QCOMPARE(BackupSettings::load().number, 1);
    }

    void scheduleWindowChecksAndSchedules()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ZQX_ConsoleBackup.ini"));
        QStringList command;
        int hour = -1, minute = -1;
        QString installerAnswer;
        ScheduleSettings connection;
        connection.host = QStringLiteral("EMBEDDED");
        connection.alias = QStringLiteral("/srv/zqx/Data/ZQX3DATA.FDB");
        const QString program = QCoreApplication::applicationFilePath();
        ScheduleSetupWindow w(connection, {QStringLiteral("AB"), QStringLiteral("JS")}, file, program,
                              [&](const QStringList &c, int h, int m) {
                                  command = c;
                                  hour = h;
                                  minute = m;
                                  return installerAnswer;
                              });
        w.show();
        QCOMPARE(w.connectionLine->text(), QStringLiteral("Backing up: EMBEDDED  (alias: /srv/zqx/Data/ZQX3DATA.FDB)"));
        // The copy count starts at 14; typing 5 and switching to dated mode brings back 14, so the
        // mode switch resets the count rather than keeping the typed value.
        QCOMPARE(w.count->text(), QStringLiteral("14"));
        w.count->setText(QStringLiteral("5"));
        w.datedMode->setChecked(true);
        QCOMPARE(w.countLabel->text(), QStringLiteral("How many days to keep:"));
        QCOMPARE(w.count->text(), QStringLiteral("14"));
        w.numberedMode->setChecked(true);
        QCOMPARE(w.countUnit->text(), QStringLiteral("(copies)"));
        shoot(&w, "schedule-window");

        w.destination->setText(dir.path());
        // "24:15" is refused with the midnight hint, no settings file is written, and the
        // installer is never called, since hour keeps its initial -1.
        w.time->setText(QStringLiteral("24:15"));
        w.saveAndSchedule();
        QCOMPARE(w.statusText(), QStringLiteral("To enter minutes after midnight use 00:MM, e.g. 00:15."));
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(hour, -1);

        w.time->setText(QStringLiteral("00:15"));
        w.saveAndSchedule();
        QCOMPARE(w.statusText(), QStringLiteral("Done. Scheduled backup will run daily at 00:15."));
        // The scheduled job runs this program with AUTO and the settings file path, at the hour
        // and minute taken from "00:15".
        QCOMPARE(command, QStringList({program, QStringLiteral("AUTO"), file}));
        QCOMPARE(hour, 0);
        QCOMPARE(minute, 15);
        // The manager saved is "AB", the first producer passed in, because the combo was never
        // changed.
        QCOMPARE(ScheduleSettings::read(file).manager, QStringLiteral("AB"));

        // Any non-empty installer answer counts as a failure: the settings are still saved, and
        // the answer is appended to the status line.
        installerAnswer = QStringLiteral("systemctl reported an error (code 1). The task may not have been created.");
        w.saveAndSchedule();
        QCOMPARE(w.statusText(), QStringLiteral("Settings saved, but scheduling failed: ") + installerAnswer);
    }

    void restoreWindowListsAndRefuses()
    {
        QTemporaryDir dir;
        const QString wrong = dir.filePath(QStringLiteral("backup.zip"));
        // This archive lacks the Data/ZQXBackup.FBK entry, so openArchive refuses it with an
        // INCORRECT SELECTION box.
        QVERIFY(zqx::test::writeRawZip(wrong, {{"Data/a.txt", "x"}}));
        const QString right = dir.filePath(QStringLiteral("ZQX3BAK2.ZIP"));
        // The second entry uses backslashes; column 7 lists it as Data/DocMan, so separators are
        // turned into forward slashes and each entry is shown by its folder.
        QVERIFY(zqx::test::writeRawZip(right, {{"Data/ZQXBackup.FBK", "x"}, {"Data\\DocMan\\a.txt", "hello"}}));
        RestoreWindow w(FirebirdLogin{}, dir.filePath(QStringLiteral("Data/ZQX3DATA.FDB")), dir.path());
        w.show();
        QString seen;
        ModalDriver driver([&](QWidget *m) {
            seen = messageText(m);
            m->close();
        });
        QVERIFY(!w.openArchive(wrong));
        QVERIFY(seen.startsWith(QLatin1String("INCORRECT SELECTION|")));
        QVERIFY(w.openArchive(right));
        QCOMPARE(w.entryList->topLevelItemCount(), 2);
        QCOMPARE(w.pathLabel->text(), QStringLiteral("2 Files"));
        QStringList paths;
        for (int i = 0; i < 2; ++i)
            paths << w.entryList->topLevelItem(i)->text(7);
        // Sorted because the test does not depend on the order in which the tree lists the
        // entries.
        paths.sort();
        QCOMPARE(paths, QStringList({"Data", "Data/DocMan"}));
        shoot(&w, "restore-window");
    }
};

ZQX_TEST_CLASS(TestBackupWindows)
#include "tst_backupwindows.moc"
