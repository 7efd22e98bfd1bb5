#pragma once
#include "policies/ui/PolicyScreen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabBar;

namespace zqx {

// The personal auto screen: the pattern's policy part, and below it the
// policy's vehicles, one tab each, with the vehicle's own coverages, rated
// driver, garage and lienholder; the policy premium can be the sum of the
// active vehicles' premiums.
class AutoScreen : public PolicyScreen
{
    Q_OBJECT
public:
    explicit AutoScreen(DataModule &dm, QWidget *parent = nullptr);

    // Rebuilds the vehicle tabs from the policy's vehicle list and leaves the
    // list on its first row. Errors are told, never thrown.
    void SynchronizeTabs();
    // The vehicle tab at `index` was chosen: the list follows it.
    void tcAutosChange(int index);
    // Renames the selected tab from the year, make and model edits.
    void UpdateVehicleTabs();
    void addVehicle();
    void deleteVehicle();
    // The premium sum into the policy premium.
    void dePremiumDblClick();
    void cboStatusCloseUp();
    void carYearExit();
    void biExit();
    void biDblClick();
    void applyDefaultLimits();
    // The rated-driver list closed on the member at `index` (-1: none).
    void ratedDriverPicked(int index);
    // "Othr Drvrs": the account's members to check as additional drivers.
    void otherDriversClick();
    QComboBox *ratedDriverBox() const { return m_ratedDriver; }
    void ApplyDropDownLists() override;

    QTabBar *vehicleTabs() const { return m_tabs; }
    QLabel *captionPanel() const { return m_caption; }
    QWidget *vehicleEditor(const QString &column) const { return m_vehicleEditors.value(column); }

protected:
    void lineActivated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildVehiclePage();
    void buildAutoMenu();
    QLineEdit *vehicleLine(const QString &column, const char *name);
    QComboBox *vehicleCombo(const QString &column, const char *name, const QString &topic = {});
    void refreshVehicleEditors();
    void fillRatedDrivers();

    DataBinder *m_vehicles = nullptr;
    QTabBar *m_tabs = nullptr;
    QLabel *m_caption = nullptr;
    QComboBox *m_ratedDriver = nullptr;
    QHash<QString, QWidget *> m_vehicleEditors;
    QHash<QString, QString> m_topics; // vehicle column -> vocabulary topic
    bool m_shown = false;
    bool m_syncing = false;
};

} // namespace zqx
