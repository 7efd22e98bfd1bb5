#pragma once
#include <QDate>
#include <QString>

// The coverage suggestions proposed for an account review, from the
// account's vehicles, its fire policy and its policy counts.
namespace zqx {
class DataModule;
}

namespace zqx::accounts {

struct VehicleCoverage
{
    QString carYear;
    QString make;
    QString model;
    QString bi;   // "25/50"
    QString pd;
    QString comp; // deductible
    QString coll; // deductible
};

class AccountReviewSuggestions
{
public:
    // The model year of a vehicle: a two-digit year is taken in the century
    // that does not put it more than a year ahead of `currentYear`. 0 when the
    // text is not a year.
    static int ModelYear(const QString &carYear, int currentYear);
    // The paragraph for one vehicle: "Regarding your <year> <make> <model>: "
    // and a line break, then its sentences; empty when it has none.
    static QString ForVehicle(const VehicleCoverage &vehicle, int currentYear);

    // The contents sentence of a fire policy.
    static QString FireSentence(const QString &address1);
    enum class Liability { None, Low, Invalid };
    // Whether the fire policy's liability limit earns the suggestion to raise
    // it (at most 100000); Invalid when it is not a whole number.
    static Liability CheckFireLiability(const QString &liability);
    static QString FireLiabilitySentence();
    static QString FireLiabilityError(const QString &liability);
    // The life sentence applies to an account that holds no active life
    // policy and holds active fire policies (the account's count fields, in
    // which an empty count means none).
    static bool WantsLife(const QString &lifeCount, const QString &fireCount);
    static QString LifeSentence();
    static QString NothingText();

    // All suggestions for the data module's current account: its auto
    // policies' active vehicles, its current fire policy and its counts. A
    // fire liability that is no number is reported through the message
    // service and left out; with no suggestion at all the user is told so and
    // the result is empty. The auto policy that was current stays current.
    static QString Build(DataModule &dm, const QDate &today);
};

} // namespace zqx::accounts
