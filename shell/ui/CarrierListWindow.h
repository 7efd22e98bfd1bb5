#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace zqx {

class Dataset;
class DatasetModel;
class DatasetNavigator;
class DataModule;

// "Master Carrier List": the agency's carriers (or, in broker mode, its
// brokers) edited in place in the upper grid, their contacts in the lower
// one. Works on the data module's shared datasets; pending edits are posted
// when the grid loses the focus and when the window closes.
class CarrierListWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Carriers, Brokers };
    CarrierListWindow(DataModule &dm, Mode mode, QWidget *parent = nullptr);

    QLabel *lblInstruction1 = nullptr;
    QLabel *lblInstruction2 = nullptr;
    QLabel *lblInstruction3 = nullptr;
    QPushButton *btnSelect = nullptr;
    QPushButton *btnHelp = nullptr;
    QPushButton *btnExport = nullptr;
    QToolButton *btnShowPassword = nullptr;
    QLabel *pnlCarriers = nullptr;
    QLabel *pnlContacts = nullptr;
    QTableView *grdCarriers = nullptr;
    QTableView *grdContacts = nullptr;
    DatasetNavigator *navCarriers = nullptr;
    DatasetNavigator *navContacts = nullptr;

    Mode mode() const { return m_mode; }
    Dataset &carriers() const { return *m_list; }
    Dataset &contacts() const { return *m_contacts; }

    // Adds the carrier picked from the known-carrier list.
    void SelectClick();
    // Adds one known carrier by name and NAIC code, with the messages of a
    // duplicate or a refusal; true when it was added.
    bool addKnownCarrier(const QString &carrier, const QString &naicCode);
    void HelpClick();
    void ExportClick();
    // Posts pending edits of both grids; false (and the rule's message shown)
    // when a row was refused.
    bool postPending();
    // Switches the password editor between masked and clear text.
    void togglePassword();
    bool passwordShown() const { return m_showPassword; }

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DataModule &m_dm;
    Mode m_mode;
    Dataset *m_list = nullptr;
    Dataset *m_contacts = nullptr;
    DatasetModel *m_listModel = nullptr;
    DatasetModel *m_contactModel = nullptr;
    bool m_showPassword = false;
};

} // namespace zqx
