#pragma once
#include <QDialog>
#include <QHash>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zqx {

class DataBinder;
class DataModule;

// The building a fire, flood or earthquake policy describes (the current
// row of qBldInfo): four tabs, shares typed as decimals or percentages, and
// the group totals. OK keeps the edits with the other child rows; Cancel
// drops the pending edit or the new row.
class BuildingInfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BuildingInfoDialog(DataModule &dm, QWidget *parent = nullptr);

    // 1 fire, 2 flood, 3 earthquake; 0 when opened with no policy to link.
    int LaunchedBy = 0;

    void ApplyDropDownLists();
    // The share box of a column; null when there is none.
    QLineEdit *shareBox(const QString &column) const { return m_shares.value(column); }
    // Checks and converts a share box as leaving it does; false when refused.
    bool shareLeft(QLineEdit *box);
    void updateTotals();
    void linkInfoClick();
    void unlinkClick();

    QTabWidget *pgcBldgInfo = nullptr;
    QLabel *lblExteriorTotal = nullptr;
    QLabel *lblWallTotal = nullptr;
    QLabel *lblFloorTotal = nullptr;
    QLabel *lblHeader = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnLinkInfo = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnUnlink = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *generalTab();
    QWidget *exteriorTab();
    QWidget *interiorTab();
    QWidget *otherTab();
    QLineEdit *addShare(class QGridLayout *grid, int row, int col, const QString &caption, const QString &column);
    void showTotal(QLabel *label, const QStringList &columns);

    DataModule &m_dm;
    DataBinder *m_binder = nullptr;
    QHash<QString, QLineEdit *> m_shares;
    QHash<QString, class QComboBox *> m_lists;
};

// The main window's "Building Information": the account's current building
// row in the dialog, with no policy to link.
void ShowBuildingInformation(DataModule &dm, QWidget *parent);

} // namespace zqx
