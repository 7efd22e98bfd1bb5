/*
 * Opens shipped and fixture form files through FormEditorWindow::create and checks the window that
 * is built. The checks cover control geometry, fonts, tab order, page navigation and status
 * panels, and the label size that follows a stored print scale. They also check the single message
 * shown when a form cannot be built. Tests that expect messages install m_messages with a
 * ScopedMessageService for their scope, and init empties it before every test so counts start at
 * zero.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/Registry.h"
#include "forms/ui/FormEditorWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;

namespace {

// Builds an open request whose form number is the file's base name, e.g. "9999" from "9999.xfdl",
// which gives the window title "Form 9999 - Layout".
FormEditorWindow::OpenRequest request(const QString &path)
{
    FormEditorWindow::OpenRequest r;
    r.filePath = path;
    r.openFormName = QStringLiteral("Layout");
    r.layout.programDir = test::sourceDir() + QStringLiteral("/forms/");
    r.layout.formNumber = QFileInfo(path).completeBaseName();
    // Left off so a print scale stored by an earlier run does not change font sizes; the
    // print-scale test turns it on.
    r.readPrintScale = false;
    return r;
}

// The next control the Tab key reaches from `w`.
QWidget *nextTabStop(QWidget *w)
{
    // Skips controls that take no Tab focus and children of w itself, so the next separate control
    // is found. The walk stops at a null link or when it comes back round to w, in which case w is
    // returned.
    QWidget *n = w->nextInFocusChain();
    while (n && n != w && (!(n->focusPolicy() & Qt::TabFocus) || w->isAncestorOf(n)))
        n = n->nextInFocusChain();
    return n;
}

// Forms shipped with the program, under the source tree's forms/XFDL folder.
QString shipped(const QString &name)
{
    return test::sourceDir() + QStringLiteral("/forms/XFDL/") + name;
}
// Hand-made broken or minimal forms under forms/tests/data.
QString fixture(const QString &name)
{
    return test::sourceDir() + QStringLiteral("/forms/tests/data/") + name;
}

} // namespace

class TestFormEditorWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_messages.clear(); }

    void placesTheControls()
    {
        test::ScopedMessageService scoped(&m_messages);
        auto window = FormEditorWindow::create(request(shipped("9999.xfdl")));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Form 9999 - Layout"));
        QCOMPARE(window->documentName(), QStringLiteral("Acord Form 9999 - Layout"));
        // The first page's controls (the second page has its own FieldAbsolute).
        QWidget *page = window->pgcDoc->widget(0);
        auto *field = page->findChild<QPlainTextEdit *>("FieldAbsolute");
        QVERIFY(field);
        QCOMPARE(field->geometry(), QRect(30, 43, 185, 89));
        auto *box = page->findChild<QCheckBox *>("CheckBox");
        QVERIFY(box);
        QCOMPARE(box->geometry(), QRect(37, 42, 16, 16));
        auto *extent = window->findChild<QPlainTextEdit *>("FieldExtent");
        QCOMPARE(extent->size(), QSize(94, 14));
        // The tooltip spans more than one line, separated by CR LF.
        QVERIFY(extent->toolTip().contains(QStringLiteral("\r\n")));
        QCOMPARE(extent->font().pointSize(), 9);
        QVERIFY(extent->font().bold());
        QCOMPARE(window->pgcDoc->widget(1)->findChild<QPlainTextEdit *>("FieldAbsolute")->geometry(),
                 QRect(30, 63, 185, 89));
        QCOMPARE(window->findChild<QPlainTextEdit *>("FieldAfter")->geometry(), QRect(250, 100, 70, 20));
        // isVisibleTo tests the hidden state relative to the window, which is never shown in this
        // test.
        QVERIFY(!window->findChild<QPlainTextEdit *>("FieldToolbar")->isVisibleTo(window.get()));
        // The tab chain of the page, and nothing beyond its loop.
        QCOMPARE(nextTabStop(field), box);
        QCOMPARE(nextTabStop(box), extent);
        QVERIFY(!window->Landscape);
    }

    void navigatesBetweenPages()
    {
        test::ScopedMessageService scoped(&m_messages);
        auto window = FormEditorWindow::create(request(shipped("9999.xfdl")));
        QVERIFY(window);
        QCOMPARE(window->pgcDoc->count(), 2);
        // The tab bar is hidden; pages are changed only through lblNext and lblPrior.
        QVERIFY(!window->pgcDoc->tabBar()->isVisibleTo(window.get()));
        QCOMPARE(window->pgcDoc->widget(1)->objectName(), QStringLiteral("shtPage3"));
        QCOMPARE(window->panels.at(0)->text(), QStringLiteral("Layout Test Form Doc Ver: 7.3"));
        QCOMPARE(window->panels.at(1)->text(), QStringLiteral("Ver. 2024/01"));
        // The third panel counts pages as "Page n of total" and follows the current page.
        QCOMPARE(window->panels.at(2)->text(), QStringLiteral("Page 1 of 2"));
        QVERIFY(window->lblNext->isVisibleTo(window.get()));
        // On the first page only Next shows; after one click, on the last of two pages, only Prior
        // shows.
        QVERIFY(!window->lblPrior->isVisibleTo(window.get()));
        window->lblNext->click();
        QCOMPARE(window->pgcDoc->currentIndex(), 1);
        QCOMPARE(window->panels.at(2)->text(), QStringLiteral("Page 2 of 2"));
        QVERIFY(!window->lblNext->isVisibleTo(window.get()));
        QVERIFY(window->lblPrior->isVisibleTo(window.get()));
    }

    // The print scale stored when a form is opened applies to that form,
    // the first one of the run included.
    void labelsFollowTheStoredPrintScale_data()
    {
        // Each row stores a size step under "EMF Scale Factor", or nothing, and expects the point
        // size of the "Insured" label. The row names give the scale each step stands for, and an
        // absent value acts like step 1.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("absent (1.25)") << QVariant() << 8;
        QTest::newRow("0 (1.0)") << QVariant(0) << 7;
        QTest::newRow("1 (1.25)") << QVariant(1) << 8;
        QTest::newRow("2 (1.5)") << QVariant(2) << 8;
        QTest::newRow("3 (1.75)") << QVariant(3) << 7;
    }
    void labelsFollowTheStoredPrintScale()
    {
        QFETCH(QVariant, stored);
        // A private user data folder, so the stored value reaches neither other tests nor the
        // user's own settings.
        test::ScopedUserDataDir data;
        if (stored.isValid())
            SetRegistryData(rrUser, "Run-Time Options", "EMF Scale Factor", stored, rdInteger);
        test::ScopedMessageService scoped(&m_messages);
        auto r = request(shipped("9999.xfdl"));
        // Turned on here so the stored step is read when the form opens.
        r.readPrintScale = true;
        auto window = FormEditorWindow::create(r);
        QVERIFY(window);
        const QLabel *label = nullptr;
        // If several labels read "Insured", the last one found is used; the test needs only one.
        for (const QLabel *l : window->pgcDoc->widget(0)->findChildren<QLabel *>())
            if (l->text() == QLatin1String("Insured"))
                label = l;
        QVERIFY(label);
        QTEST(label->font().pointSize(), "pointSize");
    }

    void headerOnlyFormHasNoPages()
    {
        // A form with a header and no pages still opens, with a zero page count and both
        // navigation labels hidden.
        auto window = FormEditorWindow::create(request(fixture("headeronly.xfdl")));
        QVERIFY(window);
        QCOMPARE(window->panels.at(2)->text(), QStringLiteral("Page 0 of 0"));
        QVERIFY(!window->lblNext->isVisibleTo(window.get()));
        QVERIFY(!window->lblPrior->isVisibleTo(window.get()));
    }

    // Forms that cannot be built show why and give no window.
    void refusesBrokenForms_data()
    {
        // start is the prefix the one message must begin with; an empty caption leaves the caption
        // unchecked.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("caption");
        QTest::newRow("missing file") << fixture("nosuchform.xfdl")
                                      << "This form cannot be created. The Form Definition File is missing"
                                      << "ERROR";
        // Lines in these messages are separated by bare carriage returns.
        QTest::newRow("duplicate name") << fixture("duplicate.xfdl")
                                        << "A component named NmdInsdFullNmA already exists.\r\r"
                                           "This error is probably because one of the\r"
                                           "ACORD Logo files is missing, and can't be added to the ACORD Form."
                                        << "";
        QTest::newRow("digit-leading name") << fixture("digitname.xfdl")
                                            << "\"1stLn\" is not a valid component name.\r\r" << "";
    }
    void refusesBrokenForms()
    {
        QFETCH(QString, file);
        QFETCH(QString, start);
        QFETCH(QString, caption);
        test::ScopedMessageService scoped(&m_messages);
        auto window = FormEditorWindow::create(request(file));
        // A failed build returns no window and leaves no FormEditorWindow among the top-level
        // widgets.
        QVERIFY(!window);
        QVERIFY(QApplication::topLevelWidgets().isEmpty()
                || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                [](QWidget *w) { return qobject_cast<FormEditorWindow *>(w); }));
        const QList<MessageRequest> shown = m_messages.requests();
        // Exactly one message per broken form.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.at(0).text.startsWith(start), qPrintable(shown.at(0).text));
        if (!caption.isEmpty())
            QCOMPARE(shown.at(0).caption, caption);
    }

    // A sample form page as the user sees it; saved as a picture when
    // ZQX_FORMS_SHOT names a file.
    void showsASampleForm()
    {
        auto r = request(shipped("25.xfdl"));
        r.openFormName = QStringLiteral("Certificate of Liability Cover");
        // The agency's city, state and zip are passed through the layout and must appear in the
        // second address line field.
        r.layout.agencyCityStateZip = QStringLiteral("Springfield, IL  62701");
        auto window = FormEditorWindow::create(r);
        QVERIFY(window);
        window->resize(820, 640);
        window->show();
        // Waits until the window is on screen, so the picture is taken of the page as shown.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->findChild<QPlainTextEdit *>("ProMailAddrLn2A")->toPlainText(),
                 QStringLiteral("Springfield, IL  62701"));
        const QPixmap shot = window->grab();
        QVERIFY(!shot.isNull());
        if (qEnvironmentVariableIsSet("ZQX_FORMS_SHOT"))
            QVERIFY(shot.save(qEnvironmentVariable("ZQX_FORMS_SHOT")));
    }

private:
    // Collects every message request, with its text and caption, while a ScopedMessageService has
    // it installed.
    test::RecordingMessageService m_messages;
};

ZQX_TEST_CLASS(TestFormEditorWindow)
#include "tst_formeditorwindow.moc"
