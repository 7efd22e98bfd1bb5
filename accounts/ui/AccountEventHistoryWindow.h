#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace zqx {
class DataModule;
}

namespace zqx::accounts {

class EventHistoryGrid;

// The current account's audit rows with the account's name and address
// above them. Its opener opens qAccountEventHistoryReport first and closes
// it afterwards. When there is nothing to show (no rows, or an account with
// no name at all, which the user is told) the window closes the dataset and
// showHistory() returns at once.
class AccountEventHistoryWindow : public QDialog
{
    Q_OBJECT
public:
    // `phone`: the phone as the account screen shows it.
    AccountEventHistoryWindow(DataModule &dm, const QString &phone, QWidget *parent = nullptr);

    bool nothingToShow() const { return m_nothingToShow; }
    // The six lines of the account block.
    QStringList accountLines() const;
    EventHistoryGrid *grid() const { return m_grid; }
    // Centred on the main window, modal; nothing when there is nothing to show.
    int showHistory();

    QPushButton *btnPrint = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnClose = nullptr;

private:
    void print();

    DataModule &m_dm;
    bool m_nothingToShow = false;
    QList<QLabel *> m_lines;
    EventHistoryGrid *m_grid = nullptr;
};

} // namespace zqx::accounts
