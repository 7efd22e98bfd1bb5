#pragma once
#include <QDialog>

#include <optional>

class QAbstractItemModel;
class QListWidget;
class QPushButton;

namespace zqx {

class DataModule;

// The Texas card's pick list: every vehicle of the policy with a check box;
// a click anywhere on a line toggles it.
class TexasCarsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TexasCarsDialog(const QStringList &vehicleLines, QWidget *parent = nullptr);

    // The rows checked, in list order.
    QList<int> checkedRows() const;

    QListWidget *lstVehicles = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};

// Shows the pick list modally; nothing when cancelled.
std::optional<QList<int>> PickTexasVehicles(const QStringList &vehicleLines, QWidget *parent);

// The auto screen's print commands: each prints through the preview, hands
// its note to the activity log and opens it where the print asks for it. A
// failure while the pages are made ends the print with a message.
void PrintEvidenceOfInsurance(DataModule &dm);
void PrintArizonaCards(DataModule &dm);
void PrintTexasLiabilityCard(DataModule &dm, QWidget *parent);
// The "Policy Coverage Report" menu items, by their tags (10-13, 2, 3).
void PrintAutoSchedule(DataModule &dm, int tag);
void PrintCertificateHolders(const QAbstractItemModel &holders, const QString &screenCaption,
                             const QString &polNum, const QString &carrier);

} // namespace zqx
