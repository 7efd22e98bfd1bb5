#pragma once
#include "shell/CarrierRules.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zqx {

// "Carrier Name Cleanup": every carrier name found on policies that is not
// in the master carrier list, how many policies use it, and the correct
// name the user maps it to; Save rewrites the names on every policy table
// in one transaction through the window's own connection.
class CarrierNameCorrectionWindow : public QDialog
{
    Q_OBJECT
public:
    // `connectionName` is copied into a private connection. `openCarrierList`
    // runs the master carrier list.
    CarrierNameCorrectionWindow(const QString &connectionName, std::function<void()> openCarrierList,
                                QWidget *parent = nullptr);
    ~CarrierNameCorrectionWindow() override;

    QLabel *lblHeading = nullptr;
    QLabel *lblInstructions = nullptr;
    QTableWidget *sgCleanup = nullptr;
    QComboBox *cboCorrection = nullptr;
    QLabel *lblProgress = nullptr;
    QLabel *lblSummary = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnCarrierList = nullptr;

    const carriers::CleanupRows &rows() const { return FRows; }
    int mappedCount() const { return FMappedCount; }
    // The connection the window works on (its own).
    QString connectionName() const { return FConnection; }

    // Grid row `row` (0 = the first name) gets that correction.
    void chooseCorrection(int row, const QString &name);
    // Save: the question, the rewrite in one transaction, the result. True
    // when names were rewritten.
    bool save();
    // Close: asks first while corrections are not saved.
    void closeClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadRows();
    void showRows();
    void updateLabels();
    void cellChosen(int row, int column);
    void placeCombo();
    bool confirmClose();

    QString FConnection;
    carriers::CleanupRows FRows;
    int FActiveRow = -1;
    int FMappedCount = 0;
    std::function<void()> m_openCarrierList;
};

} // namespace zqx
