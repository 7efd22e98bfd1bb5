#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zqx {

class AutoReferenceLists;
class DataModule;
class DatasetModel;

// "Edit Auto Makes & Models": the makes and models of the agency, edited,
// added and deleted in place; the two locate boxes move to a make, or to a
// make and model. Closing posts a pending edit and refreshes the auto
// screen's drop-downs.
class AutoMakesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AutoMakesDialog(DataModule &dm, QWidget *parent = nullptr);
    ~AutoMakesDialog() override;

    // False when the list could not be read (the user was told).
    bool isReady() const { return m_ready; }

    QLineEdit *edLocateMake = nullptr;
    QLineEdit *edLocateModel = nullptr;
    QLabel *lblLocateModel = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *btnAddRow = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeTyped(const QString &text);
    void modelTyped(const QString &text);
    void addRow();
    void deleteRow();

    DataModule &m_dm;
    std::unique_ptr<AutoReferenceLists> m_lists;
    DatasetModel *m_model = nullptr;
    bool m_ready = false;
    bool m_closed = false;
};

// "Auto Makes/Models": shows the editor modally and writes its audit row when
// it closes. The caller checks the user's right first.
void EditAutoMakesAndModels(DataModule &dm, QWidget *parent);
// "Apply Default Limits": picks a profile and puts its limits on the current
// vehicle. False when nothing was applied (cancelled, no profile).
bool ApplyCoverageProfile(DataModule &dm, QWidget *parent);
// "Default Limits": the profiles in the list editor (global administrators).
void EditCoverageProfiles(DataModule &dm, QWidget *parent);

} // namespace zqx
