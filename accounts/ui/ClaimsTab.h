#pragma once
#include <QStringList>
#include <QWidget>

class QLabel;
class QTableView;
class QToolButton;

namespace zqx {
class ComboBoxDelegate;
class DatasetModel;
class DatasetNavigator;
class DataModule;

namespace accounts {

// The account screen's "Claim History" tab: the account's claims (the data
// module's qClaims) in the grid grdClaimHistory, edited in place with the
// loss-type and carrier drop-downs, the description shown read-only (it is
// edited through "Edit"), a navigator, and the "Print" / "Edit" toolbar.
class ClaimsTab : public QWidget
{
    Q_OBJECT
public:
    explicit ClaimsTab(DataModule &dm, QWidget *parent = nullptr);

    QTableView *view() const { return grdClaimHistory; }
    DatasetModel *model() const { return m_model; }
    DatasetNavigator *navigator() const { return m_navigator; }

    // The column of a field in the grid; -1 when it is not shown.
    int columnOf(const QString &field) const;
    // The drop-down items of a column; empty for a column without one.
    QStringList dropDownItems(const QString &field) const;

    // The carrier drop-down from the carrier lookup dataset, in its order
    // (the screen's show).
    void SetupGridColumns();

    // "Print": the claim report belongs to the report layer.
    void btnPrintClick();
    // "Edit": the claim editor on the current claim; a failure is shown and
    // written to the trace log.
    void btnEditClick();

private:
    DataModule &m_dm;
    QTableView *grdClaimHistory = nullptr;
    DatasetModel *m_model = nullptr;
    DatasetNavigator *m_navigator = nullptr;
    ComboBoxDelegate *m_lossTypes = nullptr;
    ComboBoxDelegate *m_carriers = nullptr;
    QLabel *m_emptyText = nullptr;
};

} // namespace accounts
} // namespace zqx
