/*
 * Checks that the grid-settings helpers store a view's header layout and bring it back. A view is
 * rearranged and saved with SaveGridSettings, then a fresh view with the same object name and
 * model is restored with RestoreGridSettings, and the two headers are compared. Entries are kept
 * per view name under the user settings store, so the cleanup slot deletes that file after every
 * test. The tests also cover entries that are missing, damaged or saved for a different column
 * count, which must leave the restored view exactly as it was.
 */
#include "TestRegistry.h"
#include "core/ui/GridSettings.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

using namespace zqx;
using platform::SettingsRoot;
using platform::SettingsStore;
using platform::ValueKind;

namespace {

// A snapshot of the header parts the settings must carry: the size, hidden flag and visual index
// of each logical section, plus the sort indicator. Two snapshots compare equal only when every
// section and the sort state match.
struct Layout
{
    QList<int> sizes;
    QList<bool> hidden;
    QList<int> visualIndexes;
    int sortSection = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;

    // Walks the sections by logical index, so a moved column shows up as changed visual indexes
    // and not as reordered sizes.
    explicit Layout(const QHeaderView *h)
    {
        for (int i = 0; i < h->count(); ++i) {
            sizes << h->sectionSize(i);
            hidden << h->isSectionHidden(i);
            visualIndexes << h->visualIndex(i);
        }
        sortSection = h->sortIndicatorSection();
        sortOrder = h->sortIndicatorOrder();
    }
    bool operator==(const Layout &o) const
    {
        return sizes == o.sizes && hidden == o.hidden && visualIndexes == o.visualIndexes
            && sortSection == o.sortSection && sortOrder == o.sortOrder;
    }
};

// The user's changes: widths, a hidden column, a moved column, a sort order.
void rearrange(QHeaderView *h)
{
    h->resizeSection(0, 151);
    h->resizeSection(1, 37);
    h->hideSection(2);
    // Moving logical section 3 to visual position 0 makes every visual index differ from the
    // default, so a restore that skips the order fails the comparison.
    h->moveSection(3, 0);
    h->setSortIndicator(1, Qt::DescendingOrder);
}

} // namespace

class TestGridSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Deletes the user settings file after each test so that saved entries never carry over; the
    // "nothing saved" row and the no-name test both depend on starting from no file.
    void cleanup() { QFile::remove(SettingsStore::filePath(SettingsRoot::User)); }

    void tableLayoutComesBack()
    {
        QStandardItemModel model(3, 4);
        QTableView saved;
        saved.setObjectName(QStringLiteral("tvTasks"));
        saved.setModel(&model);
        rearrange(saved.horizontalHeader());
        const Layout expected(saved.horizontalHeader());
        SaveGridSettings(&saved);
        // The header state is stored as a binary value named HeaderState under a section built
        // from "Grid Settings\" and the view's object name.
        QCOMPARE(SettingsStore().read(QStringLiteral("Grid Settings\\tvTasks"), QStringLiteral("HeaderState"))->kind,
                 ValueKind::Binary);

        QTableView restored;
        restored.setObjectName(QStringLiteral("tvTasks"));
        restored.setModel(&model);
        // Makes sure a new view does not already match the saved layout, so the check after the
        // restore proves the restore did the work.
        QVERIFY(!(Layout(restored.horizontalHeader()) == expected));
        RestoreGridSettings(&restored);
        QVERIFY(Layout(restored.horizontalHeader()) == expected);
    }

    void treeLayoutComesBack()
    {
        QStandardItemModel model(2, 5);
        QTreeView saved;
        saved.setObjectName(QStringLiteral("tvCardFile"));
        saved.setModel(&model);
        rearrange(saved.header());
        const Layout expected(saved.header());
        SaveGridSettings(&saved);

        QTreeView restored;
        restored.setObjectName(QStringLiteral("tvCardFile"));
        restored.setModel(&model);
        RestoreGridSettings(&restored);
        QVERIFY(Layout(restored.header()) == expected);
    }

    void viewsKeepTheirOwnLayouts()
    {
        QStandardItemModel model(1, 4);
        QTableView a, b;
        a.setObjectName(QStringLiteral("tvPolicies"));
        b.setObjectName(QStringLiteral("tvClaims"));
        a.setModel(&model);
        b.setModel(&model);
        a.horizontalHeader()->resizeSection(0, 211);
        b.horizontalHeader()->resizeSection(0, 77);
        // Both views share one model and differ only by name; restoring tvPolicies must give 211
        // and not the 77 saved last for tvClaims.
        SaveGridSettings(&a);
        SaveGridSettings(&b);
        QTableView a2;
        a2.setObjectName(QStringLiteral("tvPolicies"));
        a2.setModel(&model);
        RestoreGridSettings(&a2);
        QCOMPARE(a2.horizontalHeader()->sectionSize(0), 211);
    }

    void staleOrMissingEntryLeavesTheView_data()
    {
        QTest::addColumn<int>("savedColumns");
        QTest::addColumn<QString>("savedName");
        QTest::newRow("nothing saved") << 0 << QString();
        QTest::newRow("another view saved") << 4 << "tvOther";
        // The saved header has 3 or 6 columns while the view has 4, so the stored layout cannot
        // fit and the view must stay as built.
        QTest::newRow("saved with fewer columns") << 3 << "tvTasks";
        QTest::newRow("saved with more columns") << 6 << "tvTasks";
    }
    void staleOrMissingEntryLeavesTheView()
    {
        QFETCH(int, savedColumns);
        QFETCH(QString, savedName);
        // Rows with zero columns save nothing, which tests the case of no stored entry.
        if (savedColumns > 0) {
            QStandardItemModel oldModel(1, savedColumns);
            QTableView old;
            old.setObjectName(savedName);
            old.setModel(&oldModel);
            rearrange(old.horizontalHeader());
            SaveGridSettings(&old);
        }
        QStandardItemModel model(1, 4);
        QTableView view;
        view.setObjectName(QStringLiteral("tvTasks"));
        view.setModel(&model);
        const Layout before(view.horizontalHeader());
        RestoreGridSettings(&view);
        QVERIFY(Layout(view.horizontalHeader()) == before);
    }

    void damagedEntryLeavesTheView()
    {
        SettingsStore s;
        // The column count matches the view's 4 columns, so only the corrupt header bytes can
        // cause the restore to be refused.
        s.write(QStringLiteral("Grid Settings\\tvTasks"), QStringLiteral("Columns"), {ValueKind::Integer, 4});
        s.write(QStringLiteral("Grid Settings\\tvTasks"), QStringLiteral("HeaderState"),
                {ValueKind::Binary, QByteArray("not a header state")});
        QStandardItemModel model(1, 4);
        QTableView view;
        view.setObjectName(QStringLiteral("tvTasks"));
        view.setModel(&model);
        const Layout before(view.horizontalHeader());
        RestoreGridSettings(&view);
        QVERIFY(Layout(view.horizontalHeader()) == before);
    }

    void viewWithoutNameIsNotStored()
    {
        QStandardItemModel model(1, 4);
        QTableView view;
        view.setModel(&model);
        SaveGridSettings(&view);
        // A view with no object name has no key to save under, so no "Grid Settings" section may
        // appear at all.
        QVERIFY(!SettingsStore().sectionExists(QStringLiteral("Grid Settings")));
    }
};

ZQX_TEST_CLASS(TestGridSettings)
#include "tst_gridsettings.moc"
