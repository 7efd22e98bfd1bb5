/*
 * Turns an account's auto, fire and household rows into the text of review suggestions. Build
 * walks every policy of qAuto and, for each, the active vehicles of qVeh, handing each vehicle's
 * coverage text to ForVehicle. It then adds the contents sentence for the current qFire row,
 * possibly a liability sentence, and a life sentence decided from qHousehold's count fields.
 * Coverage values arrive as typed text and are read by wholeNumber, which ignores '$' and ','.
 * Only Build touches datasets and the message service; the other members just compute text or
 * verdicts.
 */
#include "accounts/AccountReviewSuggestions.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"

#include <QStringList>

namespace zqx::accounts {

namespace {

// A whole number, or nothing: "25", "300,000" and "$10" are numbers as
// typed on the policy screens; "25.5" and "ten" are not.
bool wholeNumber(const QString &text, qint64 &value)
{
    // Every '$' and ',' is removed wherever it appears, so "$ 10" reads as 10. toLongLong then
    // rejects empty text, decimals and words. A sign such as "-5" is accepted.
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('$'));
    digits.remove(QLatin1Char(','));
    bool ok = false;
    value = digits.trimmed().toLongLong(&ok);
    return ok;
}

bool wholeAtMost(const QString &text, qint64 limit)
{
    qint64 value = 0;
    // Text that is not a number is never at or under the limit, so unreadable coverage triggers no
    // suggestion.
    return wholeNumber(text, value) && value <= limit;
}

QString fieldText(Dataset &data, const char *name)
{
    // A column the dataset lacks reads as empty text rather than failing.
    const DatasetField *field = data.findField(QString::fromLatin1(name));
    return field ? field->asString() : QString();
}

const QString kLiability = QStringLiteral(
    "Auto Liability should be increased. While your current liability limits satisfy State law, they could put "
    "you at serious financial risk if you have an accident where someone gets hurt. Consider the cost of a few "
    "weeks in the hospitalization, especially if lost wages are involved.");
const QString kPropertyDamage = QStringLiteral(
    "Auto Property Damage should be increased. Your current limits may satisfy State insurance law, they would not "
    "cover severe damages, or a \"total\" of almost any newer car. Consider the cost of replacing a new car.");
const QString kComp = QStringLiteral(
    "You may be able to lower your auto insurance premium by increasing your Comprehensive Deductible.");
const QString kColl =
    QStringLiteral("You may be able to lower your auto insurance premium by increasing your Collision Deductible.");
const QString kBoth = QStringLiteral("You may be able to lower your auto insurance premium by increasing your "
                                     "Comprehensive and/or Collision Deductibles.");

} // namespace

int AccountReviewSuggestions::ModelYear(const QString &carYear, int currentYear)
{
    qint64 year = 0;
    // Negative years and non-numbers give 0, which callers treat as "no year".
    if (!wholeNumber(carYear, year) || year < 0)
        return 0;
    if (year < 100) {
        // "98" is a 1998 car, not one of 2098.
        year += 2000;
        // With currentYear 2024: "98" gives 2098, which is past 2025, so it becomes 1998. "25"
        // stays 2025, and "26" becomes 1926. Four-digit years skip this step.
        if (year > currentYear + 1)
            year -= 100;
    }
    return int(year);
}

QString AccountReviewSuggestions::ForVehicle(const VehicleCoverage &vehicle, int currentYear)
{
    QStringList sentences;
    // Only the first limit before '/' is tested. "25/50" tests 25 and triggers the sentence;
    // "100/300" does not. Text without a slash is tested whole.
    if (wholeAtMost(vehicle.bi.section(QLatin1Char('/'), 0, 0), 26))
        sentences << kLiability;
    if (wholeAtMost(vehicle.pd, 10))
        sentences << kPropertyDamage;

    const QString comp = vehicle.comp.trimmed();
    const QString coll = vehicle.coll.trimmed();
    QString deductible;
    // An empty deductible means that coverage is absent. The branches cover comp only, coll only
    // and both; with neither present there is no deductible sentence.
    if (!comp.isEmpty() && coll.isEmpty()) {
        if (wholeAtMost(comp, 250))
            deductible = kComp;
    } else if (comp.isEmpty() && !coll.isEmpty()) {
        if (wholeAtMost(coll, 250))
            deductible = kColl;
    } else if (!comp.isEmpty() && !coll.isEmpty()) {
        // Raising deductibles that are already high saves nothing: the
        // suggestion needs one of them as low as the single ones.
        if (wholeAtMost(comp, 250) || wholeAtMost(coll, 250))
            deductible = kBoth;
    }

    const int year = ModelYear(vehicle.carYear, currentYear);
    // When the year is not readable, the raw trimmed text is shown instead.
    const QString yearText = year > 0 ? QString::number(year) : vehicle.carYear.trimmed();
    // This applies only when comp or coll is missing and the year is within five of currentYear;
    // for 2024, a 2019 car qualifies and a 2018 one does not. The clause is appended to a
    // deductible sentence, or stands alone.
    if ((comp.isEmpty() || coll.isEmpty()) && year > 0 && year >= currentYear - 5) {
        if (!deductible.isEmpty())
            deductible += QStringLiteral(" Also, since you have a ") + yearText
                          + QStringLiteral(" model, you should probably consider adding coverage for physical "
                                           "damage to that car. Comprehensive and collision covers accidental "
                                           "damage to your vehicle caused by you or acts beyond your control.");
        else
            deductible = QStringLiteral("A ") + yearText
                         + QStringLiteral(" model is new enough for you to consider adding comprehensive and "
                                          "collision coverage. They cover accidental damage to your vehicle caused "
                                          "by you or by circumstances beyond your control.");
    }
    if (!deductible.isEmpty())
        sentences << deductible;
    if (sentences.isEmpty())
        return {};
    // Sentences join with single spaces in the order liability, property damage, deductible.
    return QStringLiteral("Regarding your ") + yearText + QLatin1Char(' ') + vehicle.make.trimmed()
           + QLatin1Char(' ') + vehicle.model.trimmed() + QStringLiteral(": \n") + sentences.join(QLatin1Char(' '));
}

QString AccountReviewSuggestions::FireSentence(const QString &address1)
{
    // address1 is inserted exactly as given, untrimmed.
    return QStringLiteral("Regarding the property at ") + address1
           + QStringLiteral(":\nPersonal property coverage takes care of losses to the contents of your dwelling. "
                            "Only you can determine if the policy coverage is high enough to replace your "
                            "belongings at todays prices. You should conduct an inventory to see if we should "
                            "increase the limits of your policy. ");
}

AccountReviewSuggestions::Liability AccountReviewSuggestions::CheckFireLiability(const QString &liability)
{
    const QString value = liability.trimmed();
    if (value.isEmpty())
        return Liability::None;
    qint64 amount = 0;
    if (!wholeNumber(value, amount))
        return Liability::Invalid;
    // "$100,000" gives Low, "150000" gives None and "100k" gives Invalid. Blank text returned None
    // above.
    return amount <= 100000 ? Liability::Low : Liability::None;
}

QString AccountReviewSuggestions::FireLiabilitySentence()
{
    return QStringLiteral(
        "You should also consider increasing the liability coverage of your homeowners policy. We recommend "
        "$500,000 or even adding an Umbrella policy. Umbrellas can increase your liability coverage to a million "
        "dollars or more and are very affordable, especially considering the amount of protection you get. ");
}

QString AccountReviewSuggestions::FireLiabilityError(const QString &liability)
{
    return QStringLiteral("Error evaluating Fire Liability coverage. \"") + liability
           + QStringLiteral("\" is not a valid Liability coverage.");
}

bool AccountReviewSuggestions::WantsLife(const QString &lifeCount, const QString &fireCount)
{
    // The database keeps an empty count for none: it counts as "0".
    auto isZero = [](const QString &count) {
        const QString text = count.trimmed();
        return text.isEmpty() || text == QLatin1String("0");
    };
    // An empty life count with fire count "2" is true. A life count of "1", or an empty fire
    // count, is false. Only "" and "0" count as none, so "00" counts as held.
    return isZero(lifeCount) && !isZero(fireCount);
}

QString AccountReviewSuggestions::LifeSentence()
{
    return QStringLiteral(
        "Considering the assets you have accumulated, we recommend a life insurance policy to protect your important "
        "investments, such as your home, and to provide for your family's future. Consider a policy that will "
        "accumulate cash value. ");
}

QString AccountReviewSuggestions::NothingText()
{
    return QStringLiteral("Nothing to prefil. You'll need to prepare your comments yourself.");
}

QString AccountReviewSuggestions::Build(DataModule &dm, const QDate &today)
{
    // The year comes from the date passed in, not the clock, so the new-car rule follows that
    // date.
    const int currentYear = today.year();
    QStringList vehicles;
    Dataset &autos = *dm.qAuto;
    // A closed qAuto is opened here and left open afterwards.
    if (!autos.isActive())
        autos.open();
    // The detail of the vehicles follows each policy, so the screens bound
    // to the policies see the moves; the policy current before is restored.
    const int wasCurrent = autos.recNo();
    // The destructor runs on return and on an exception, moving qAuto back to its former record.
    // It skips a record number of 0 or less, an inactive dataset, or a dataset that has not moved.
    struct Restore
    {
        Dataset &data;
        int recNo;
        ~Restore()
        {
            if (recNo > 0 && data.isActive() && data.recNo() != recNo)
                data.setRecNo(recNo);
        }
    } restore{autos, wasCurrent};
    for (autos.first(); !autos.eof(); autos.next()) {
        Dataset &veh = *dm.qVeh;
        // qVeh is rewound with first() for each policy, so each pass reads whatever vehicle rows
        // it holds then.
        if (!veh.isActive())
            veh.open();
        for (veh.first(); !veh.eof(); veh.next()) {
            // The status is compared untrimmed and exactly, so only "A" counts as active.
            if (fieldText(veh, "STATUS") != QLatin1String("A"))
                continue;
            const VehicleCoverage vehicle{fieldText(veh, "CARYEAR"), fieldText(veh, "VEHMAKE"),
                                          fieldText(veh, "VEHMODEL"), fieldText(veh, "BI"),
                                          fieldText(veh, "PD"),       fieldText(veh, "COMP"),
                                          fieldText(veh, "COLL")};
            const QString text = ForVehicle(vehicle, currentYear);
            if (!text.isEmpty())
                vehicles << text;
        }
    }

    QString result;
    if (!vehicles.isEmpty())
        result += vehicles.join(QStringLiteral("\n\n")) + QLatin1Char('\n');

    Dataset &fire = *dm.qFire;
    if (!fire.isActive())
        fire.open();
    // Only the current fire row is read; other fire policies of the account are not visited.
    if (!fire.isEmpty()) {
        result += FireSentence(fieldText(fire, "ADDRESS1")) + QStringLiteral("\n\n");
        const QString liability = fieldText(fire, "LIABILITY").trimmed();
        switch (CheckFireLiability(liability)) {
        case Liability::Low:
            result += FireLiabilitySentence() + QStringLiteral("\n\n");
            break;
        case Liability::Invalid:
            // An unreadable liability is reported as an error, but Build carries on without the
            // liability sentence.
            ZQXShowMessage(FireLiabilityError(liability), mtError);
            break;
        case Liability::None:
            break;
        }
    }

    Dataset &account = *dm.qHousehold;
    // The life check is skipped when qHousehold is closed or empty.
    if (account.isActive() && !account.isEmpty()
        && WantsLife(fieldText(account, "SLIFEA"), fieldText(account, "SFIREA")))
        result += LifeSentence() + QStringLiteral("\n\n");

    if (result.isEmpty())
        ZQXShowMessage(NothingText(), mtInformation);
    return result;
}

} // namespace zqx::accounts
