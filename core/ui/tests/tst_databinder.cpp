/*
 * Tests DataBinder against a small ACCOUNTS table. Bound controls show the current row and follow
 * navigation, user edits reach the dataset, and refused edits put the control back. Each test
 * builds its own TestDatabase from tables(), opens a Dataset on it, and only then creates the
 * binder and binds an AccountForm.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/data/SilentAbort.h"
#include "core/ui/DataBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using zqx::DataBinder;
using zqx::Dataset;
using zqx::test::TestDatabase;

namespace {

// Two rows: Adams has every column filled, and Baker has DOB and NOTES null, so the tests see both
// a full row and nulls. The generator is set to 2 to match the highest key.
QStringList tables()
{
    return {
        "CREATE TABLE ACCOUNTS (PK_ID INTEGER NOT NULL PRIMARY KEY, LASTNAME VARCHAR(20), STATUS CHAR(1), "
        "VIP CHAR(1), DOB DATE, NOTES BLOB SUB_TYPE 1)",
        "CREATE GENERATOR GEN_ACCOUNTS_ID",
        "INSERT INTO ACCOUNTS VALUES (1, 'Adams', 'A', 'Y', '1970-04-05', 'First note')",
        "INSERT INTO ACCOUNTS VALUES (2, 'Baker', 'P', 'N', NULL, NULL)",
        "SET GENERATOR GEN_ACCOUNTS_ID TO 2",
    };
}

// An account form: the controls the screens bind, named as screens name them.
struct AccountForm
{
    QWidget window;
    QLineEdit *lastName = new QLineEdit(&window);
    QComboBox *status = new QComboBox(&window);
    QCheckBox *vip = new QCheckBox(&window);
    QDateEdit *dob = new QDateEdit(&window);
    QPlainTextEdit *notes = new QPlainTextEdit(&window);

    AccountForm()
    {
        // Item data holds the stored code and the text is what users see. The binder must match
        // the field value against the data, so STATUS A shows Active and P shows Prospect.
        status->addItem("Active", "A");
        status->addItem("Inactive", "I");
        status->addItem("Prospect", "P");
    }

    void bindTo(DataBinder &binder)
    {
        binder.bind(lastName, "LASTNAME");
        binder.bind(status, "STATUS");
        // This is bound as lower-case vip while the column is VIP. The checks on vip below expect
        // the name to reach that column anyway.
        binder.bind(vip, "vip");
        binder.bind(dob, "DOB");
        binder.bind(notes, "NOTES");
    }
};

} // namespace

class TestDataBinder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fails at once when no database engine is found, before any test tries to create a database.
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    void controlsShowTheCurrentRowAndFollowIt()
    {
        TestDatabase db(tables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM ACCOUNTS ORDER BY PK_ID");
        ds.open();
        AccountForm form;
        DataBinder binder(ds);
        form.bindTo(binder);

        QCOMPARE(form.lastName->text(), QString("Adams"));
        // maxLength comes from the VARCHAR(20) column.
        QCOMPARE(form.lastName->maxLength(), 20);
        QCOMPARE(form.status->currentText(), QString("Active"));
        QVERIFY(form.vip->isChecked());
        QCOMPARE(form.dob->date(), QDate(1970, 4, 5));
        QCOMPARE(form.notes->toPlainText(), QString("First note"));

        ds.next();
        QCOMPARE(form.lastName->text(), QString("Baker"));
        QCOMPARE(form.status->currentText(), QString("Prospect"));
        QVERIFY(!form.vip->isChecked());
        // A null date shows as the edit's minimum date with blank text. The same minimum is read
        // back as null later.
        QCOMPARE(form.dob->date(), form.dob->minimumDate()); // null shows blank
        QCOMPARE(form.dob->text().trimmed(), QString());
        QCOMPARE(form.notes->toPlainText(), QString());

        ds.close();
        QCOMPARE(form.lastName->text(), QString());
        // Closing empties the controls and makes them read-only.
        QVERIFY(form.lastName->isReadOnly());
    }

    void theUsersChangesGoIntoTheDataset()
    {
        TestDatabase db(tables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM ACCOUNTS ORDER BY PK_ID");
        // The set-text handler trims what the binder hands it, so the trailing space typed below
        // never reaches the row.
        ds.fieldEvents("LASTNAME").setText = [](zqx::DatasetField &f, const QString &text) {
            f.setAsString(text.trimmed());
        };
        ds.open();
        ds.next(); // Baker
        AccountForm form;
        DataBinder binder(ds);
        form.bindTo(binder);

        form.lastName->selectAll();
        QTest::keyClicks(form.lastName, "Brown ");
        QCOMPARE(ds.state(), Dataset::State::Edit);     // typing starts the edit
        // Typing puts the dataset into Edit, but the text stays in the control until the binder
        // writes it.
        QCOMPARE(ds.field("LASTNAME").asString(), QString("Baker")); // written on leaving
        QCOMPARE(form.lastName->text(), QString("Brown "));

        QTest::keyClick(form.status, Qt::Key_Up);        // a pick is written at once
        QCOMPARE(ds.field("STATUS").asString(), QString("I"));
        form.vip->click();
        // Baker's VIP was N, so one click ticks the box and stores Y.
        QCOMPARE(ds.field("VIP").asString(), QString("Y"));
        form.dob->setDate(QDate(1981, 12, 24));
        QTest::keyClicks(form.notes, "Called on Monday");

        ds.post(); // writes the typed text first
        QCOMPARE(db.scalar("SELECT LASTNAME || TRIM(STATUS) || TRIM(VIP) FROM ACCOUNTS WHERE PK_ID = 2").toString(),
                 QString("BrownIY"));
        QCOMPARE(db.scalar("SELECT DOB FROM ACCOUNTS WHERE PK_ID = 2").toDate(), QDate(1981, 12, 24));
        QCOMPARE(db.scalar("SELECT NOTES FROM ACCOUNTS WHERE PK_ID = 2").toByteArray(), QByteArray("Called on Monday"));
        // After post, the control shows the trimmed value the handler stored.
        QCOMPARE(form.lastName->text(), QString("Brown")); // as the set-text handler stored it

        // Clearing the date stores null.
        ds.edit();
        form.dob->setDate(form.dob->minimumDate());
        ds.post();
        QVERIFY(ds.field("DOB").isNull());
    }

    void aRefusedChangePutsTheControlBack()
    {
        TestDatabase db(tables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM ACCOUNTS ORDER BY PK_ID");
        ds.open();
        AccountForm form;
        DataBinder binder(ds);
        QStringList errors;
        binder.setErrorHandler([&](const std::exception &e) { errors << e.what(); });
        form.bindTo(binder);

        ds.setReadOnly(true);
        // A read-only dataset makes the line edit read-only too.
        QVERIFY(form.lastName->isReadOnly());
        // Adams's VIP is Y, so this click tries to untick it. The read-only dataset refuses the
        // edit: the box returns to checked, the dataset stays in Browse, and the error handler
        // gets one message.
        form.vip->click();
        QVERIFY(form.vip->isChecked()); // back to the field's "Y"
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(errors.size(), 1);

        ds.setReadOnly(false);
        ds.events.beforeEdit = [](Dataset &) { throw zqx::SilentAbort(); };
        QTest::keyClick(form.status, Qt::Key_Down);
        // beforeEdit throws SilentAbort, so moving Adams's Active down to Inactive is refused and
        // the combo goes back to Active.
        QCOMPARE(form.status->currentText(), QString("Active"));
        QCOMPARE(errors.size(), 1); // a silent abort says nothing
        ds.events.beforeEdit = nullptr;

        // Cancelling drops typed text.
        QTest::keyClicks(form.lastName, "xyz");
        QCOMPARE(ds.state(), Dataset::State::Edit);
        ds.cancel();
        QCOMPARE(form.lastName->text(), QString("Adams"));
        // After cancel, neither the control nor the table keeps the typed xyz.
        QCOMPARE(db.scalar("SELECT LASTNAME FROM ACCOUNTS WHERE PK_ID = 1").toString(), QString("Adams"));
    }
};

ZQX_TEST_CLASS(TestDataBinder)
#include "tst_databinder.moc"
