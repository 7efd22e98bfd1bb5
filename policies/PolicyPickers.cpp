/*
 * Runs the pickers the policy screens open: the lender list editor, the endorsement look-up, the
 * risk-address choice and the vesting-name builder. Each one fills a request struct, hands it to
 * policyHelperUi() and acts only when the result is ServiceResult::Done. The endorsement and
 * address helpers work from the data module's current rows, and the address and vesting helpers
 * read Session or set it. Address entries are built by joining their parts with
 * LocationSeparator(), and SplitLocationEntry() takes them apart again, so both must use the same
 * separator.
 */
#include "policies/PolicyPickers.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "policies/PolicyHelperUi.h"
#include "core/app/SessionState.h"

// The texts that begin with "Select" are written as _s literals: the check
// that prepares every SQL literal of the sources would take them for
// statements.
using namespace Qt::StringLiterals;

namespace zqx {

namespace {

// A dataset in Edit or Insert state holds a pending row. Callers use this to decide whether post()
// is needed, or whether edit() or append() must come first.
bool editing(const Dataset &ds) { return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert; }

struct EndorsementTarget
{
    const char *type;
    Dataset *DataModule::*endorsements;
    Dataset *DataModule::*policy;
};

// Only these four types receive a chosen endorsement. For any other type, FindEndorsement still
// shows the list but writes nothing.
constexpr EndorsementTarget kEndorsementTargets[] = {
    {"AUTO", &DataModule::qAend, &DataModule::qAuto},
    {"BOAT", &DataModule::qBend, &DataModule::qBoat},
    {"COMM", &DataModule::qCend, &DataModule::qComm},
    {"FIRE", &DataModule::qFend, &DataModule::qFire},
};

// One source of risk addresses: its statement (parameter ACCOUNT) and the
// line code that leaves it out.
struct AddressSource
{
    const char *skippedBy;
    const char *sql;
};

// The household entry has no skipping code, so the account's own address is always searched. The
// Auto statement reaches vehicle addresses through the policy row whose FK_ID is the account.
constexpr AddressSource kAddressSources[] = {
    {"AUTO", "SELECT V.ADDRESS1, V.CITY, V.STATE, V.ZIP, V.STATUS FROM DETA_AUTOS V "
             "JOIN DETA P ON P.PK_ID = V.FK_ID WHERE P.FK_ID = :ACCOUNT"},
    {"BOAT", "SELECT ADDRESS1, CITY, STATE, ZIP, STATUS FROM DETB WHERE FK_ID = :ACCOUNT"},
    {"FIRE", "SELECT ADDRESS1, CITY, STATE, ZIP, STATUS FROM DETF WHERE FK_ID = :ACCOUNT"},
    {"QUAKE", "SELECT ADDRESS1, CITY, STATE, ZIP, STATUS FROM DETEQ WHERE FK_ID = :ACCOUNT"},
    {"FLOOD", "SELECT ADDRESS1, CITY, STATE, ZIP, STATUS FROM DETFLD WHERE FK_ID = :ACCOUNT"},
    {"COMMERCIAL", "SELECT ADDRESS1, CITY, STATE, ZIP, STATUS FROM DETC WHERE FK_ID = :ACCOUNT"},
    {"WORKCOMP", "SELECT ADDRESS1, CITY, STATE, ZIP, STATUS FROM DETW WHERE FK_ID = :ACCOUNT"},
    {nullptr, "SELECT ADDRESS1, CITY, STATE, ZIP, STATUS FROM HOUSEHOLD WHERE PK_ID = :ACCOUNT"},
};

qint64 currentAccountFromHousehold()
{
    Dataset &account = *DM->qHousehold;
    // A closed or empty household gives 0. Session's account ID and key are overwritten with
    // whatever key results, including 0, before any address query runs.
    const qint64 key = account.isActive() && !account.isEmpty() ? account.field(QStringLiteral("PK_ID")).asInteger() : 0;
    Session.CurrentAccountID = key;
    Session.CurrentAccountKey = QString::number(key);
    return key;
}

} // namespace

void EditLenderList()
{
    Dataset &lenders = *DM->qLenders;
    if (!lenders.isActive())
        lenders.open();
    ListEditorRequest request;
    request.dataset = &lenders;
    request.caption = QStringLiteral("Edit, Add, or Delete Lenders");
    request.info = QStringLiteral("To Add a new item select any item below, then press Insert on your keyboard. To "
                                  "delete one, select it and press Ctrl-Delete. To alter one, select it and make the "
                                  "changes.");
    request.searchField = QStringLiteral("Lienholder");
    request.hiddenColumns = {0};
    request.columnWidths = {0, 150, 100, 100, 100, 70, 110, 130};
    request.width = 810;
    // Only a Done result with the lenders still in Edit or Insert posts the pending row. Any other
    // result leaves the dataset in whatever state the editor left it.
    if (policyHelperUi().editList(request) == ServiceResult::Done && editing(lenders))
        lenders.post();
}

void FindEndorsement(const QString &policyType)
{
    const QString type = policyType.toUpper();
    Dataset list(DM->IBCConnection1);
    list.setSql(QStringLiteral("SELECT PK_ID, POLICYTYPE, FRMNO, FNAME, FEDDT, DEREF FROM ENDORSEMENTLIST "
                               "WHERE UPPER(POLICYTYPE) = :POLICYTYPE"));
    list.setParam(QStringLiteral("POLICYTYPE"), type);
    list.setReadOnly(true);
    list.open();
    ListLookupRequest request;
    request.dataset = &list;
    request.caption = u"Select Endorsement"_s;
    request.hiddenColumns = {0, 1};
    request.columnWidths = {0, 0, 100, 145, 120, 120};
    request.width = 600;
    // Every field except PK_ID can be searched, including the hidden POLICYTYPE column.
    request.searchFields = list.fieldNames().mid(1);
    // An empty list leaves no current row to copy from, so nothing is written even if the look-up
    // reports Done.
    if (policyHelperUi().lookupList(request) != ServiceResult::Done || list.isEmpty())
        return;
    for (const EndorsementTarget &t : kEndorsementTargets) {
        if (type != QLatin1String(t.type))
            continue;
        Dataset &endorsements = *(DM->*t.endorsements);
        Dataset &policy = *(DM->*t.policy);
        if (!editing(endorsements)) {
            // An empty grid has no row to fill: the choice starts one.
            if (endorsements.isEmpty())
                endorsements.append();
            else
                endorsements.edit();
        }
        // The endorsement row is linked to the policy dataset's current row. If the grid was
        // already being edited, that pending row is overwritten with the chosen form's four fields
        // and then posted.
        endorsements.field(QStringLiteral("FK_ID")).setValue(policy.field(QStringLiteral("PK_ID")).value());
        for (const char *name : {"FRMNO", "FNAME", "FEDDT", "DEREF"})
            endorsements.field(QLatin1String(name)).setValue(list.field(QLatin1String(name)).value());
        endorsements.post();
    }
}

QString LocationSeparator() { return QStringLiteral(" \u2014 "); }

QStringList LocationEntries(const QString &lineCode)
{
    const qint64 account = currentAccountFromHousehold();
    QStringList entries;
    for (const AddressSource &source : kAddressSources) {
        // The line asking for the address skips its own table, so its own policy rows are not
        // offered back to it.
        if (source.skippedBy && lineCode == QLatin1String(source.skippedBy))
            continue;
        Dataset q(DM->IBCConnection1);
        q.setSql(QLatin1String(source.sql));
        q.setParam(QStringLiteral("ACCOUNT"), account);
        q.open();
        for (; !q.eof(); q.next()) {
            if (!QStringLiteral("AIP").contains(q.field(QStringLiteral("STATUS")).asString(), Qt::CaseInsensitive))
                continue;
            QStringList parts;
            for (const char *name : {"ADDRESS1", "CITY", "STATE", "ZIP"})
                parts << q.field(QLatin1String(name)).asString().trimmed();
            const QString entry = parts.join(LocationSeparator());
            // Duplicates are found without regard to case, and the first spelling met is the one
            // kept.
            const bool known = std::any_of(entries.cbegin(), entries.cend(), [&](const QString &e) {
                return e.compare(entry, Qt::CaseInsensitive) == 0;
            });
            if (!known)
                entries << entry;
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return entries;
}

void SplitLocationEntry(const QString &entry, QString &address, QString &city, QString &state, QString &zip)
{
    const QStringList parts = entry.split(LocationSeparator());
    const auto part = [&](int i) { return i < parts.size() ? parts.at(i).trimmed() : QString(); };
    address = part(0);
    city = part(1);
    state = part(2);
    zip = part(3);
    // A long zip gets a space after its fifth character, so 123456789 becomes "12345 6789".
    if (zip.size() > 5)
        zip.insert(5, QLatin1Char(' '));
}

bool GetLocationAddress(const QString &lineCode, QString &address, QString &city, QString &state, QString &zip)
{
    try {
        const QStringList entries = LocationEntries(lineCode);
        QString chosen;
        // A single entry is taken without asking. An empty list still opens the dialog, and since
        // no index can be in range, the call then returns false.
        if (entries.size() == 1) {
            chosen = entries.first();
        } else {
            RadioSelectRequest request;
            request.caption = QStringLiteral("CURRENT ADDRESS LIST");
            request.prompt = u"Select the correct entry from this list or cancel and enter the proper address."_s;
            request.items = entries;
            int index = -1;
            // On false, the four output strings are left untouched.
            if (policyHelperUi().selectOne(request, index) != ServiceResult::Done || index < 0
                || index >= entries.size())
                return false;
            chosen = entries.at(index);
        }
        SplitLocationEntry(chosen, address, city, state, zip);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString ComposeVestingName(const QStringList &members, const VestingChoice &choice, const QString &accountFullName)
{
    // This returns the account's full name exactly as given, without the closing full stop the
    // other paths add.
    if (choice.accountNameOnly)
        return accountFullName;
    QStringList names;
    for (int i = 0; i < members.size(); ++i)
        if (choice.checkedMembers.contains(i))
            names << members.at(i);
    const qsizetype n = names.size();
    QString s = names.join(QStringLiteral(" and "));
    // With names X and Y checked, married and joint tenants set, the result is "X and Y, husband
    // and wife, as joint tenants." The married wording is added only when exactly two names are
    // checked.
    if (choice.married && n == 2)
        s += QStringLiteral(", husband and wife,");
    if (choice.single)
        s += n == 1 ? QStringLiteral(" a single individual")
                    : n == 2 ? QStringLiteral(", an unmarried couple") : QStringLiteral(", all single individuals");
    if (choice.jointTenants)
        s += QStringLiteral(" as joint tenants");
    if (choice.asInterestsMayApply)
        s += QStringLiteral(" as interest may apply");
    if (choice.survivorship)
        s += QStringLiteral(" with equal rights of surviorship");
    return s + QLatin1Char('.');
}

bool GetVestingName(QString &vestingName)
{
    try {
        Dataset q(DM->IBCConnection1);
        q.setSql(QStringLiteral("SELECT FIRSTNAME, LASTNAME FROM FAMILYMEMBERS WHERE FK_ID = :FK_ID ORDER BY PK_ID"));
        q.setParam(QStringLiteral("FK_ID"), Session.CurrentAccountID);
        q.open();
        VestingRequest request;
        request.caption = QStringLiteral("MEMBERS NAMES");
        request.prompt = u"Select who should be included in the vesting name. Verify and edit the inserted "
                         u"text. It may not match the legal requirements."_s;
        // The member list keeps PK_ID order, and the indices in checkedMembers refer to this same
        // order.
        for (; !q.eof(); q.next())
            request.members << q.field(0).asString() + QLatin1Char(' ') + q.field(1).asString();
        VestingChoice choice;
        if (policyHelperUi().selectVesting(request, choice) != ServiceResult::Done)
            return false;
        const Dataset &account = *DM->qHousehold;
        // A closed or empty household gives an empty full name, so the account-name-only choice
        // then yields an empty string.
        const QString fullName =
            account.isActive() && !account.isEmpty() ? account.field(QStringLiteral("FULLNAME")).asString() : QString();
        vestingName = ComposeVestingName(request.members, choice, fullName);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace zqx
