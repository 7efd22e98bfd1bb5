#pragma once
#include "core/data/DatasetField.h"

#include <QHash>
#include <QList>
#include <QString>

// The launched policy as the prefill reads it: its row, its vehicles, its
// work-compensation row and its certificate holders and lenders, loaded once
// when a blank form is opened so that every field is filled from memory.
namespace zqx::forms {

class FormsDataModule;

// A column as the prefill prints it: dates as month/day/year, times of day
// as "12:01 AM" (with seconds only when they are not zero), the rest as the
// dataset writes it; null as empty text.
QString columnText(const DatasetField &field);

// One row as texts by column name, compared without regard to case; a
// column the row does not have reads as empty text.
class TextRecord
{
public:
    QString operator[](const QString &name) const { return m_values.value(name.toUpper()); }
    void set(const QString &name, const QString &value) { m_values.insert(name.toUpper(), value); }
    void clear() { m_values.clear(); }
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QHash<QString, QString> m_values;
};

struct PolicyRecords
{
    TextRecord ParentPol;        // the policy row, by the field names of the prefill
    QList<TextRecord> VehicleList; // the vehicles of an auto policy
    TextRecord CurrentVehicle;   // the vehicle the form was opened for
    TextRecord WorkComp;         // the work-compensation row
    QList<TextRecord> HolderList; // holders, then lenders: CERTHOLDER, ADDRESS1..4, INTEREST, LOANNUMBER, ...
    TextRecord CurrentHolder;    // the holder whose name and address go on the form
    int HolderCount = 0;

    bool policyFound() const { return !ParentPol[QStringLiteral("PK_ID")].isEmpty(); }
};

// Loads the launched policy (`PolicyTable`, `PolicyKey`, `SubRecordKey`,
// `LenderKey` of the data module) into the data module's records: the
// policy row of its line, the vehicles of an auto policy, then the holder
// list. Health, life and financial policies load nothing.
void LoadPolicyRecords(FormsDataModule &dm);

// The single loaders, in the order LoadPolicyRecords runs them.
void LoadParentPolicy(FormsDataModule &dm);
void LoadVehicleList(FormsDataModule &dm);
void LoadCurrentVehicle(FormsDataModule &dm);
void LoadHolderList(FormsDataModule &dm);

// The FEIN as printed: its digits as 2 + "-" + the rest; a value of three
// characters or fewer stays as it is.
QString FeinText(const QString &stored);

// How the prefill writes a holder or lender: with a fourth address line the
// first line joins the name and lines two to four are the address.
struct HolderLines
{
    QString name, line1, line2, line3;
};
HolderLines HolderAddressRule(const QString &name, const QString &a1, const QString &a2, const QString &a3,
                              const QString &a4);

} // namespace zqx::forms
