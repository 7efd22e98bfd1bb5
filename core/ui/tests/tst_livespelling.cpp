/*
 * Tests LiveSpelling, which underlines misspelt words in a QPlainTextEdit and offers corrections,
 * using the system's en_US hunspell dictionary and a personal word file in a temporary user data
 * folder. A SpellChecker is built over the dictionary folders and the word file, shared with the
 * LiveSpelling attached to the editor, and the underlines are read back from the first text
 * block's layout formats. The tests check switching on and off, correcting and learning through
 * the context menu, refusing to switch on without a dictionary, and how a user code becomes the
 * name of the word file.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/SpellChecker.h"
#include "core/ui/LiveSpelling.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <memory>

using namespace zqx;

namespace {

// The system's English dictionary, as the programs use it.
std::shared_ptr<SpellChecker> english(const QString &ownWords)
{
    // Each call builds a new checker, so a second checker over the same file shows what was
    // written to disk.
    return std::make_shared<SpellChecker>(SpellChecker::defaultDictionaryFolders(), QStringLiteral("en_US"), ownWords);
}

// Only the first block is read, which is enough because each test text is a single line; a range
// counts only if it has the spell-check underline style.
QStringList underlinedWords(QPlainTextEdit &memo)
{
    QStringList words;
    const QTextBlock block = memo.document()->firstBlock();
    for (const QTextLayout::FormatRange &r : block.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            words << block.text().mid(r.start, r.length);
    return words;
}

} // namespace

// Spelling while typing over the real hunspell dictionary and a real file of
// the user's own words.
class TestLiveSpelling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void misspeltWordsAreUnderlined_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("wrong");
        QTest::newRow("one wrong word") << "Client wants a discont on autos" << QStringList{"discont"};
        // Both words contain U+2019; the checker must accept them as correct words and underline
        // nothing.
        QTest::newRow("typographic apostrophe") << QStringLiteral("The client\u2019s dog doesn\u2019t bite")
                                                << QStringList();
        QTest::newRow("numbers are no words") << "Policy 12345 renews 3/9" << QStringList();
        QTest::newRow("two wrong") << "recieve teh check" << QStringList{"recieve", "teh"};
    }
    void misspeltWordsAreUnderlined()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, wrong);
        // Points the user data folder at a temporary directory for the test, so the personal word
        // file is created there.
        test::ScopedUserDataDir data;
        auto checker = english(data.path() + QStringLiteral("own.dic"));
        // Without an installed en_US dictionary the test fails and shows the reason the checker
        // gives.
        QVERIFY2(checker->isAvailable(), qPrintable(checker->unavailableReason()));
        QPlainTextEdit memo;
        LiveSpelling spelling(&memo, checker);
        memo.setPlainText(text);
        QVERIFY(underlinedWords(memo).isEmpty()); // off until switched on
        // setEnabled returns whether spelling could be switched on; switching it off removes every
        // underline.
        QVERIFY(spelling.setEnabled(true));
        QCOMPARE(underlinedWords(memo), wrong);
        spelling.setEnabled(false);
        QVERIFY(underlinedWords(memo).isEmpty());
    }

    void contextMenuCorrectsAndLearns()
    {
        test::ScopedUserDataDir data;
        const QString ownWords = data.path() + QStringLiteral("own.dic");
        auto checker = english(ownWords);
        QVERIFY2(checker->isAvailable(), qPrintable(checker->unavailableReason()));
        QPlainTextEdit memo;
        memo.resize(400, 200);
        memo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        LiveSpelling spelling(&memo, checker);
        spelling.setEnabled(true);
        memo.setPlainText(QStringLiteral("teh Zorbland account"));

        // Over the first word: its corrections first.
        QTextCursor at(memo.document());
        // Position 1 falls inside "teh", so the menu is built for that word.
        at.setPosition(1);
        std::unique_ptr<QMenu> menu(spelling.createContextMenu(memo.cursorRect(at).center()));
        QAction *fix = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("spellCorrection") && a->text() == QLatin1String("the"))
                fix = a;
        QVERIFY(fix);
        // Corrections are placed at the top of the menu, before any other action.
        QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("spellCorrection"));
        fix->trigger();
        QCOMPARE(memo.toPlainText(), QStringLiteral("the Zorbland account"));
        QCOMPARE(underlinedWords(memo), QStringList{QStringLiteral("Zorbland")});

        // Learning a word keeps it in the user's file for the next run.
        at.setPosition(6);
        menu.reset(spelling.createContextMenu(memo.cursorRect(at).center()));
        QAction *learn = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("spellAddToDictionary"))
                learn = a;
        QVERIFY(learn);
        learn->trigger();
        QVERIFY(underlinedWords(memo).isEmpty());
        // A fresh checker on the same file knows the word, while one on a different file does not,
        // so the word was stored only in the user's file.
        QVERIFY(english(ownWords)->isCorrect(QStringLiteral("Zorbland")));
        QVERIFY(!english(data.path() + QStringLiteral("other.dic"))->isCorrect(QStringLiteral("Zorbland")));
    }

    void missingDictionaryCannotBeSwitchedOn()
    {
        QTemporaryDir empty;
        // An empty folder holds no dictionary, so the checker reports itself unavailable and names
        // the language in its reason.
        auto checker = std::make_shared<SpellChecker>(QStringList{empty.path()}, QStringLiteral("en_US"), QString());
        QVERIFY(!checker->isAvailable());
        QVERIFY(checker->unavailableReason().contains(QLatin1String("en_US")));
        QPlainTextEdit memo;
        memo.setPlainText(QStringLiteral("teh"));
        LiveSpelling spelling(&memo, checker);
        // Switching on fails, the state stays off and nothing is underlined.
        QVERIFY(!spelling.setEnabled(true));
        QVERIFY(!spelling.isEnabled());
        QVERIFY(underlinedWords(memo).isEmpty());
    }

    void ownWordsFileStaysInTheDataFolder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "ABC" << "ABC_spelling.dic";
        // Dots and slashes are dropped, so "../x/y" becomes "xy" and the file stays directly
        // inside the data folder.
        QTest::newRow("path characters dropped") << "../x/y" << "xy_spelling.dic";
        // Nothing is left of "../", so the name falls back to "user".
        QTest::newRow("nothing left") << "../" << "user_spelling.dic";
    }
    void ownWordsFileStaysInTheDataFolder()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        test::ScopedUserDataDir data;
        QCOMPARE(SpellChecker::personalWordsFileFor(code), data.path() + name);
    }
};

ZQX_TEST_CLASS(TestLiveSpelling)
#include "tst_livespelling.moc"
