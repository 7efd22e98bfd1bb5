/*
 * Fills a new database with a made-up insurance agency, driven by one seeded random stream, so
 * equal options give equal data. generate refuses a database that already holds accounts and may
 * switch the change-log triggers off through ChangeLogPause. It then upserts the agency's users
 * and the zip list, and has a Writer write the accounts in batches, one transaction per batch. The
 * Writer keeps one key block per table for the whole run, but prepares its inserts anew for each
 * transaction and adds their row counts to the totals when that transaction ends. openOrCreate
 * opens a database file, creating it and running the schema script only when the file does not
 * exist yet.
 */
#include "AgencyGenerator.h"

#include "KeyBlock.h"
#include "SeededRandom.h"
#include "TableInserter.h"

#include "core/db/DatabaseConnection.h"
#include "core/app/Errors.h"
#include "core/db/FirebirdDatabaseFile.h"
#include "core/app/Money.h"
#include "core/db/SqlScript.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>
#include <vector>

namespace zqx::tools {

namespace {

// ---- the vocabulary of the made-up agency

const char *const kFirstMale[] = {"James", "John", "Robert", "Michael", "William", "David", "Richard", "Joseph",
                                  "Thomas", "Charles", "Daniel", "Matthew", "Anthony", "Mark", "Steven", "Paul",
                                  "Andrew", "Joshua", "Kevin", "Brian", "George", "Edward", "Ronald", "Timothy",
                                  "Jason", "Jeffrey", "Ryan", "Jacob", "Gary", "Nicholas", "Eric", "Luis"};
// Kept apart from the male names, so a member's first name matches the gender written beside it.
const char *const kFirstFemale[] = {"Mary", "Patricia", "Jennifer", "Linda", "Elizabeth", "Barbara", "Susan",
                                    "Jessica", "Sarah", "Karen", "Nancy", "Lisa", "Betty", "Margaret", "Sandra",
                                    "Ashley", "Kimberly", "Emily", "Donna", "Michelle", "Carol", "Amanda",
                                    "Melissa", "Deborah", "Stephanie", "Rebecca", "Laura", "Sharon", "Cynthia",
                                    "Kathleen", "Amy", "Ana"};
// One name holds a curly apostrophe; these strings are read as UTF-8 through text() and fromUtf8.
const char *const kLast[] = {
    "Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez", "Martinez",
    "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor", "Moore", "Jackson", "Martin",
    "Lee", "Perez", "Thompson", "White", "Harris", "Sanchez", "Clark", "Ramirez", "Lewis", "Robinson", "Walker",
    "Young", "Allen", "King", "Wright", "Scott", "Torres", "Nguyen", "Hill", "Flores", "Green", "Adams", "Nelson",
    "Baker", "Hall", "Rivera", "Campbell", "Mitchell", "Carter", "Roberts", "Gomez", "Phillips", "Evans", "Turner",
    "Diaz", "Parker", "Cruz", "Edwards", "Collins", "Reyes", "Stewart", "Morris", "Morales", "Murphy", "Cook",
    "Rogers", "Gutierrez", "Ortiz", "Morgan", "Cooper", "Peterson", "Bailey", "Reed", "Kelly", "Howard", "Ramos",
    "Kim", "Cox", "Ward", "Richardson", "Watson", "Brooks", "Chavez", "Wood", "James", "Bennett", "Gray", "Mendoza",
    "Ruiz", "Hughes", "Price", "Alvarez", "Castillo", "Sanders", "Patel", "Myers", "Long", "Ross", "Foster",
    "Jimenez", "O\u2019Brien", "Sullivan", "Kowalski", "Schneider", "Fischer", "Weber", "Novak", "Dubois"};
// Streets for account addresses and for the extra locations of commercial policies, combined with
// a house number.
const char *const kStreets[] = {"Main St", "Oak Ave", "Maple Dr", "Cedar Ln", "Pine St", "Elm St", "Washington Ave",
                                "Lake Rd", "Hill St", "Park Ave", "River Rd", "Sunset Blvd", "Church St",
                                "Highland Ave", "Mill Rd", "Spring St", "Meadow Ln", "Forest Dr", "Ridge Rd",
                                "Franklin St", "Jefferson Ave", "Lincoln Way", "Orchard Ct", "Harbor View Dr"};

// How many zips from its first each city's accounts use.
constexpr int kZipsPerCity = 40;

// One place an account can live. zipBase starts the run of kZipsPerCity zips written to ZIPS and
// drawn for addresses, and areaCode opens every phone number made there.
struct City
{
    const char *name;
    const char *state;
    const char *county;
    // Kept as a number because zips are made by adding an offset and padding to five digits.
    // Trenton's 8601 therefore becomes "08601".
    int zipBase;
    const char *areaCode;
};
// Twenty cities, so generate runs 20 × 40 = 800 zip statements.
const City kCities[] = {
    {"Springfield", "IL", "Sangamon", 62701, "217"}, {"Columbus", "OH", "Franklin", 43004, "614"},
    {"Austin", "TX", "Travis", 73301, "512"},        {"Sacramento", "CA", "Sacramento", 94203, "916"},
    {"Albany", "NY", "Albany", 12201, "518"},        {"Tampa", "FL", "Hillsborough", 33601, "813"},
    {"Raleigh", "NC", "Wake", 27601, "919"},         {"Denver", "CO", "Denver", 80201, "303"},
    {"Portland", "OR", "Multnomah", 97201, "503"},   {"Madison", "WI", "Dane", 53701, "608"},
    {"Richmond", "VA", "Henrico", 23218, "804"},     {"Phoenix", "AZ", "Maricopa", 85001, "602"},
    {"Nashville", "TN", "Davidson", 37201, "615"},   {"Boise", "ID", "Ada", 83701, "208"},
    {"Trenton", "NJ", "Mercer", 8601, "609"},        {"Harrisburg", "PA", "Dauphin", 17101, "717"},
    {"Lansing", "MI", "Ingham", 48901, "517"},       {"Savannah", "GA", "Chatham", 31401, "912"},
    {"Tulsa", "OK", "Tulsa", 74101, "918"},          {"Omaha", "NE", "Douglas", 68101, "402"},
};

// Words, trades and forms are drawn one each into a business name such as "Harbor Plumbing LLC".
const char *const kBusinessWords[] = {"Harbor", "Summit", "Pioneer", "Evergreen", "Liberty", "Riverside",
                                      "Granite", "Golden", "Prairie", "Coastal", "Northern", "Valley",
                                      "Keystone", "Redwood", "Blue Sky", "Cornerstone", "Heritage", "Metro"};
const char *const kBusinessTrades[] = {"Plumbing", "Roofing", "Bakery", "Landscaping", "Auto Repair", "Dental Group",
                                       "Builders", "Electric", "Cleaning Services", "Cafe", "Trucking", "Realty",
                                       "Hardware", "Florist", "Printing", "Veterinary Clinic", "Consulting",
                                       "Machine Shop"};
const char *const kBusinessForms[] = {"LLC", "Inc.", "Co.", "& Sons", "Partners", "Corp."};
const char *const kEntityTypes[] = {"Corporation", "LLC", "Partnership", "Sole Proprietor"};
// Written to HOUSEHOLD.SOURCE as how the account came to the agency.
const char *const kSources[] = {"Referral", "Walk-In", "Web Site", "Yellow Pages", "Direct Mail", "Book Purchase"};

// Carriers appear on policies, as investment providers and on claims.
const char *const kCarriers[] = {"Northbridge Mutual", "Coastline Casualty", "Granite State Insurance",
                                 "Prairie Farm Mutual", "Allied Keystone", "Blue Harbor Indemnity",
                                 "Summit Life & Annuity", "Great Lakes Underwriters", "Frontier Specialty",
                                 "Evergreen Fire & Marine"};
const char *const kMakes[] = {"Ford", "Chevrolet", "Toyota", "Honda", "Nissan", "Subaru", "Hyundai", "Jeep",
                              "Kia", "Volkswagen", "Mazda", "Dodge"};
const char *const kModels[] = {"Sedan", "Pickup", "SUV", "Wagon", "Coupe", "Van", "Hatchback", "Crossover"};
const char *const kLogTypes[] = {"Phone Call", "E-Mail", "Note", "Policy Change", "Letter", "Quote", "Payment",
                                 "Renewal Review", "Claim"};
// These notes fill ACTIVITYLOG.NOTES and are reused as the description of PENDING tasks.
const char *const kLogNotes[] = {"Called about the renewal premium.", "Asked for proof of insurance.",
                                 "Added a driver; sent the endorsement.", "Discussed an umbrella quote.",
                                 "Left a message about missing documents.", "Payment received at the counter.",
                                 "Reviewed coverages at renewal; no changes.", "Updated the mailing address.",
                                 "Requested a certificate for the landlord.", "Explained the deductible options."};
const char *const kTaskActions[] = {"Call Client", "Renewal Review", "Missing Documents", "Send Quote", "Follow Up",
                                    "Inspection", "Payment Due"};
// Fee types also name invoice items.
const char *const kFeeTypes[] = {"Policy Fee", "Broker Fee", "Inspection Fee", "Installment Fee", "Filing Fee"};
const char *const kDocCategories[] = {"Applications", "Correspondence", "Declarations", "Claims", "ID Cards",
                                      "Photos", "Signed Forms"};
const char *const kDocCaptions[] = {"Signed application", "Declarations page", "Renewal notice", "Letter to client",
                                    "Photo of the property", "Claim form", "ID cards", "Cancellation request"};

// A user of the made-up agency. The code goes into PRODUCER columns and PRODUCERS.PK_PRODUCERS,
// and the name into PNAME columns and PRODUCERS.PRODUCERNAME.
struct Producer
{
    const char *code;
    const char *name;
};
// Six users; generate reports this count as the PRODUCERS total.
const Producer kProducers[] = {{"JDS", "Jane D. Sutton"},   {"MKL", "Mark K. Lindqvist"}, {"TRB", "Teresa R. Bell"},
                               {"AGP", "Andre G. Paquet"},  {"LCW", "Lena C. Wahl"},      {"HSA", "Hector S. Alvarez"}};

// ---- the twelve lines of business

struct Line
{
    const char *table;
    const char *counter;  // HOUSEHOLD counter columns: counter + A / P / I
    const char *prefix;   // policy numbers
    const char *name;
    // Relative weights handed to weighted when a line is chosen for a personal or a business
    // account. Commercial Package and Workers Compensation are weighted 0 for personal accounts.
    int personalWeight;
    int businessWeight;
    int premiumMin;       // dollars
    int premiumMax;
    bool hasAddress;      // the insured location's address on the policy
};
// The order is fixed: kAuto, kCommercial and kInvest index into it, Policy::line holds an index
// into it, and the HOUSEHOLD counter columns follow it.
const Line kLines[] = {
    {"DETA", "SAUTO", "PA", "Auto", 60, 15, 450, 3200, false},
    {"DETF", "SFIRE", "HO", "Homeowners", 45, 10, 600, 4500, true},
    {"DETB", "SBOAT", "BT", "Boat", 6, 1, 150, 1200, true},
    {"DETL", "SLIFE", "LF", "Life", 12, 2, 200, 6000, false},
    {"DETU", "SUMB", "UM", "Umbrella", 10, 8, 180, 1500, false},
    {"DETC", "SCOM", "CP", "Commercial Package", 0, 60, 1200, 25000, true},
    {"DETS", "SSURP", "SL", "Surplus Lines", 2, 10, 800, 15000, true},
    {"DETW", "SWORK", "WC", "Workers Compensation", 0, 35, 900, 30000, false},
    {"DETHLTH", "SHEALTH", "HL", "Health", 8, 5, 1800, 12000, false},
    {"DETFLD", "SFLOOD", "FL", "Flood", 5, 3, 400, 2800, true},
    {"DETEQ", "SQUAKE", "EQ", "Earthquake", 3, 2, 300, 3500, true},
    {"DETINVEST", "SFIN", "IN", "Financial", 4, 1, 0, 0, false},
};
// These indexes must stay in step with the rows of kLines.
constexpr int kLineCount = int(std::size(kLines));
constexpr int kAuto = 0;
constexpr int kCommercial = 5;
constexpr int kInvest = 11;

// Amounts stay in whole cents until written, and Money turns them into text. For example, 120037
// cents is 1200 dollars and 37 cents.
QString money(qint64 cents)
{
    return Money::fromCents(cents).toString();
}

QVariant text(const char *s)
{
    return QString::fromUtf8(s);
}

// Counter text for HOUSEHOLD: 3 gives "3", while 0 gives an empty string rather than "0".
QVariant blankIfZero(int n)
{
    return n == 0 ? QString(QLatin1String("")) : QString::number(n);
}

// Kept after insertion so auto vehicles and activity rows can name a member by key and name.
struct Member
{
    qint64 key;
    QString first;
    QString last;
};

// Drawn in full before the account row, because that row carries the counts per line and status.
struct Policy
{
    int line;
    qint64 key;
    QString status;
    QString number;
    QDate effective;
    // Six months for 40% of auto policies, twelve otherwise.
    int months;   // policy period
    qint64 premiumCents;
    int vehicles; // auto line: private vehicles; commercial line: its vehicles
};

// Everything one run writes, with its key blocks and prepared inserts.
class Writer
{
public:
    // Keeps a reference to the options, so they must outlive the writer, as they do inside
    // generate. The random stream is seeded once, so each batch continues the same sequence.
    Writer(const QString &connection, const AgencyGenerator::Options &options)
        : m_connection(connection)
        , m_options(options)
        , m_rnd(options.seed)
    {
    }

    // Must run at the start of every transaction, before writeAccount, because ins() finds only
    // the tables added here.
    void prepareInserts();
    // Adds each inserter's row count to counts, keyed by table name, then drops the inserters. It
    // runs on both the commit and the rollback path.
    void finishTransaction(AgencyGenerator::Counts &counts);
    // Writes one account with its members, policies and everything hanging from them, drawing each
    // value from the shared random stream in a fixed order. Reordering any draw changes all later
    // data for the same seed.
    void writeAccount();

private:
    // Makes one key block per table on first use, from the generator GEN_<table>_ID, for example
    // GEN_DETA_FEES_ID. The block is kept across transactions because prepareInserts clears only
    // the inserters.
    qint64 key(const QString &table)
    {
        auto it = m_keys.find(table);
        if (it == m_keys.end())
            it = m_keys.emplace(table, std::make_unique<KeyBlock>(m_connection, QStringLiteral("GEN_%1_ID").arg(table)))
                     .first;
        return it->second->next();
    }
    // at() throws std::out_of_range for a table that prepareInserts did not add.
    TableInserter &ins(const QString &table) { return *m_inserters.at(table); }
    // Replaces any earlier inserter for the same table.
    void add(const QString &table, const QStringList &columns)
    {
        m_inserters[table] = std::make_unique<TableInserter>(m_connection, table, columns);
    }
    // A moment on one of the days up to maxDaysBack before options.today, during office hours of 8
    // to 17.
    QDateTime momentBefore(int maxDaysBack)
    {
        const QDate day = m_options.today.addDays(-m_rnd.below(maxDaysBack + 1));
        const int hour = m_rnd.between(8, 17);
        const int minute = m_rnd.below(60);
        const int second = m_rnd.below(60);
        return QDateTime(day, QTime(hour, minute, second));
    }
    // For example, "(217) 345-0042" when the last draw is 42. The last part is padded to four
    // digits; the middle part is drawn from 200 to 989.
    QString phone(const City &city)
    {
        return QStringLiteral("(%1) %2-%3")
            .arg(QLatin1String(city.areaCode))
            .arg(m_rnd.between(200, 989))
            .arg(m_rnd.between(0, 9999), 4, 10, QLatin1Char('0'));
    }
    // A pending account gets only pending policies, and an inactive one mostly inactive policies.
    // For an active account a roll of 0–83 gives A, 84–89 gives P and anything higher gives I.
    QString policyStatus(const QString &accountStatus)
    {
        if (accountStatus == QLatin1String("P"))
            return QStringLiteral("P");
        if (accountStatus == QLatin1String("I"))
            return m_rnd.percent(90) ? QStringLiteral("I") : QStringLiteral("A");
        const int r = m_rnd.below(100);
        return r < 84 ? QStringLiteral("A") : r < 90 ? QStringLiteral("P") : QStringLiteral("I");
    }

    QString m_connection;
    const AgencyGenerator::Options &m_options;
    SeededRandom m_rnd;
    std::map<QString, std::unique_ptr<KeyBlock>> m_keys;
    // Rebuilt for each transaction and emptied by finishTransaction; m_keys, by contrast, lasts
    // for the whole run.
    std::map<QString, std::unique_ptr<TableInserter>> m_inserters;
};

// Builds one prepared insert per table. Each column list fixes the order in which writeAccount
// must supply that table's values.
void Writer::prepareInserts()
{
    // Drops the previous transaction's inserters before new ones are prepared.
    m_inserters.clear();
    // Twenty-nine fixed columns, then three counters for each of the twelve lines, so a HOUSEHOLD
    // row takes 65 values.
    QStringList household = {"PK_ID",     "STATUS",      "ENTITYNAME",    "ENTITYTYPE",    "LASTNAME",
                             "FIRSTNAME", "MIDDLENAME",  "SALUTATION",    "ADDRESS1",      "CITY",
                             "STATE",     "ZIP",         "COUNTY",        "AREACODE",      "PHONE",
                             "HH_EMAIL",  "PRODUCER",    "SOURCE",        "CUSTSINCE",     "DATELAST",
                             "MAILING_LIST", "NONPROFIT", "RENTER",       "DATAVERIFIED",  "BUSERDEFINED0",
                             "BUSERDEFINED1", "BUSERDEFINED2", "BUSERDEFINED3", "BUSERDEFINED4"};
    // For example, SAUTOA, SAUTOP and SAUTOI for Auto. This is the same order in which
    // writeAccount appends counts[i][s].
    for (const Line &line : kLines)
        for (const char *suffix : {"A", "P", "I"})
            household << QLatin1String(line.counter) + QLatin1String(suffix);
    add(QStringLiteral("HOUSEHOLD"), household);
    add(QStringLiteral("FAMILYMEMBERS"), {"PK_ID", "FK_ID", "LASTNAME", "FIRSTNAME", "DOB", "AGE", "GENDER",
                                          "RELATIONSHIP", "MARITALSTATUS", "CELLPHONE", "EMAIL", "DRLICENSESTATE"});
    for (int i = 0; i < kLineCount; ++i) {
        const Line &line = kLines[i];
        QStringList columns;
        // The investment line has contracts instead of policies: CONTRACT_NUM and FUNDVALUE in
        // place of POLNUM and PREMIUM, and no address.
        if (i == kInvest) {
            columns = {"PK_ID", "FK_ID", "STATUS", "CONTRACT_NUM", "DATE_OPEN", "PRODUCTTYPE", "PRODUCTPROVIDER",
                       "FUNDVALUE", "PRODUCER", "PRODUCTNAME"};
        } else {
            columns = {"PK_ID",    "FK_ID",    "STATUS",   "POLNUM",     "INCEPTION",     "EFFECTIVE",
                       "RENEWAL",  "CARRIER",  "POLICYNAME", "PRODUCER", "POLPERIOD",     "PREMIUM",
                       "BUSINESS_TYPE", "PAYMENT_MODE"};
            // Only lines that insure a location get the four address columns; writeAccount appends
            // four values exactly then.
            if (line.hasAddress)
                columns << "ADDRESS1" << "CITY" << "STATE" << "ZIP";
        }
        add(QLatin1String(line.table), columns);
        // Every line, the investment line included, gets a fee table named after it, for example
        // DETA_FEES.
        add(QLatin1String(line.table) + QLatin1String("_FEES"),
            {"PK_ID", "FK_ID", "FEE_TYPE", "AMOUNT", "PRODUCER", "RECURRING", "POSTED", "POST_DATE", "ENTER_DATE"});
    }
    // The tables below hang from a single line's policies: autos from Auto, and locations,
    // vehicles and drivers from Commercial Package.
    add(QStringLiteral("DETA_AUTOS"), {"PK_ID", "FK_ID", "STATUS", "VEHNUM", "CARYEAR", "VEHMAKE", "VEHMODEL", "VIN",
                                       "DRIVERID", "FIRSTNAME", "LASTNAME", "EFFECTIVE", "PREMIUM", "BI", "PD",
                                       "COMP", "COLL"});
    add(QStringLiteral("DETC_LOCS"), {"PK_ID", "FK_ID", "LOCATIONNUM", "ADDRESS1", "CITY", "STATE", "ZIP", "POLNUM",
                                      "BUILDING", "CONTENTS", "EFFECTIVE"});
    add(QStringLiteral("DETC_VEH"), {"PK_ID", "FK_ID", "STATUS", "VEHNUM", "YEARBUILT", "MAKE", "MODEL", "VIN",
                                     "BODYTYPE", "COSTNEW", "LICSTATE", "POLNUM", "EFFECTIVE", "TOTPREMIUM"});
    add(QStringLiteral("DETC_DRIVERS"), {"PK_ID", "FK_ID", "ACTIVE_DRIVER", "DRV_NO", "FIRSTNAME", "LASTNAME",
                                         "GENDER", "DOB", "DRV_YRS_LIC", "ST_LIC", "VEHNUM", "DATE_HIRED"});
    add(QStringLiteral("ACTIVITYLOG"), {"PK_ID", "FK_ID", "FK_MEMBER_ID", "DATESTAMP", "LOGTYPE", "NOTES", "PNAME",
                                        "MEMBERNAME"});
    add(QStringLiteral("PENDING"), {"PK_ID", "FK_ID", "ITEM_SATISFIED", "DATE_ENTERED", "ACTION_REQUIRED",
                                    "DUE_DATE", "CLIENT", "PNAME", "USERID", "DESCRIPTION", "ALARM", "PRIORITY"});
    add(QStringLiteral("CLAIMREC"), {"PK_ID", "FK_ID", "POLTYPE", "POLNUM", "LOSSDATE", "LOSSDESCRIPTION",
                                     "CLAIMNUMBER", "ADJUSTER", "PROB_LOSS_AMT", "CARRIER", "PRODUCER",
                                     "STATEOCCUREDIN"});
    add(QStringLiteral("INVOICE_HEADER"), {"PK_ID", "FK_ID", "ACCNT_NUM", "INVOICE_DATE", "DUE_DATE", "SUB_TOT",
                                           "AMT_PAID", "TOT_AMT_DUE", "STATUS", "TAG_LINE"});
    add(QStringLiteral("INVOICE_ITEMS"), {"PK_ID", "FK_ID", "ITEM_NO", "ITEM_A", "ITEM_B", "ITEM_AMT"});
    add(QStringLiteral("ZQXIMG"), {"PK_ID", "FK_ID", "IMAGENAME", "HHNAME", "DATESTAMP", "CAPTION", "CATAGORY",
                                   "ORIGINAL", "LINKTYPE", "POLNUM"});
}

// Counts build up across transactions in a map keyed by table name.
void Writer::finishTransaction(AgencyGenerator::Counts &counts)
{
    for (const auto &[table, inserter] : m_inserters)
        counts[table] += inserter->rowsInserted();
    m_inserters.clear();
}

void Writer::writeAccount()
{
    SeededRandom &r = m_rnd;
    const QDate today = m_options.today;
    const qint64 account = key(QStringLiteral("HOUSEHOLD"));
    // About 22% of accounts are businesses.
    const bool business = r.percent(22);
    const int statusRoll = r.below(100);
    // A roll of 0–77 makes the account active (A), 78–91 inactive (I), and 92–99 pending (P).
    const QString status = statusRoll < 78 ? QStringLiteral("A") : statusRoll < 92 ? QStringLiteral("I")
                                                                                     : QStringLiteral("P");
    const City &city = r.pick(kCities);
    const Producer &producer = r.pick(kProducers);
    const QString producerCode = QLatin1String(producer.code);
    const QString producerName = QLatin1String(producer.name);
    // The zip lies within the first kZipsPerCity zips of the city, the same range generate wrote
    // to ZIPS.
    const QString zip = QStringLiteral("%1").arg(city.zipBase + r.below(kZipsPerCity), 5, 10, QLatin1Char('0'));
    // For example, "742 Oak Ave". A business's first commercial location reuses this address.
    const QString address = QStringLiteral("%1 %2").arg(r.between(1, 9899)).arg(QLatin1String(r.pick(kStreets)));

    // Members: the insured, a spouse and children; a business has its contacts.
    const QString last = QString::fromUtf8(r.pick(kLast));
    std::vector<Member> members;
    const bool firstIsMale = r.percent(50);
    auto firstName = [&](bool male) { return QString::fromUtf8(male ? r.pick(kFirstMale) : r.pick(kFirstFemale)); };
    // Members are planned first, with gender, age, relationship and last name, and get their names
    // and keys when inserted.
    struct MemberPlan
    {
        bool male;
        int age;
        const char *relationship;
        QString last;
    };
    std::vector<MemberPlan> plans;
    // Drawn for every account; a business's owner gets an age of its own instead.
    const int mainAge = r.between(22, 84);
    if (business) {
        plans.push_back({firstIsMale, r.between(28, 70), "Owner", last});
        if (r.percent(45))
            plans.push_back({r.percent(50), r.between(22, 65), "Employee", QString::fromUtf8(r.pick(kLast))});
    } else {
        plans.push_back({firstIsMale, mainAge, "Insured", last});
        // The spouse has the opposite gender and an age within six years of the insured, but at
        // least 18.
        if (mainAge > 24 && r.percent(58))
            plans.push_back({!firstIsMale, qMax(18, mainAge + r.between(-6, 6)), "Spouse", last});
        // Only insureds aged 28 to 60 get children, weighted towards fewer.
        const int children = mainAge < 28 || mainAge > 60 ? 0 : r.weighted<4>({40, 25, 25, 10});
        // A child's age runs from 1 to min(26, mainAge − 20). An insured of 28 can have children
        // up to 8, and one of 50 up to 26.
        for (int c = 0; c < children; ++c)
            plans.push_back({r.percent(50), r.between(1, qMin(26, mainAge - 20)), "Child", last});
    }
    TableInserter &memberInsert = ins(QStringLiteral("FAMILYMEMBERS"));
    for (const MemberPlan &plan : plans) {
        const Member m{key(QStringLiteral("FAMILYMEMBERS")), firstName(plan.male), plan.last};
        // The birth date is age years back, then up to a further year earlier, so the written age
        // below can come out one less than the plan's.
        const QDate dob = today.addYears(-plan.age).addDays(-r.below(365));
        int age = today.year() - dob.year();
        // Subtracts one when this year's birthday is still to come. A 29 February birthday is
        // checked as 28 February so the date is valid in any year. For example, today 10 March
        // 2024 and born 1 June 1990 gives 34 − 1 = 33.
        if (QDate(today.year(), dob.month(), dob.month() == 2 && dob.day() == 29 ? 28 : dob.day()) > today)
            --age;
        // Minors are written as single, with no phone, e-mail or licence state.
        const bool adult = plan.age >= 18;
        memberInsert.insert({m.key, account, m.last, m.first, dob, age,
                             plan.male ? QStringLiteral("M") : QStringLiteral("F"), text(plan.relationship),
                             adult ? QVariant(r.percent(60) ? QStringLiteral("Married") : QStringLiteral("Single"))
                                   : QVariant(QStringLiteral("Single")),
                             adult ? QVariant(phone(city)) : QVariant(),
                             adult && r.percent(60) ? QVariant(QStringLiteral("%1.%2@example.com")
                                                                   .arg(m.first.toLower(), m.last.toLower()))
                                                    : QVariant(),
                             adult ? QVariant(QLatin1String(city.state)) : QVariant()});
        members.push_back(m);
    }
    // Every plan list starts with the Owner or the Insured, so members always has a front entry.
    const Member &primary = members.front();

    QString entityName;
    if (business) {
        // One draw per statement: the order of a call's arguments is not fixed.
        entityName = QLatin1String(r.pick(kBusinessWords));
        entityName += QLatin1Char(' ') + QLatin1String(r.pick(kBusinessTrades));
        entityName += QLatin1Char(' ') + QLatin1String(r.pick(kBusinessForms));
    }
    // The account's display name, a business name or "Last, First". It fills PENDING.CLIENT and
    // ZQXIMG.HHNAME, cut to those columns' lengths.
    const QString label = business ? entityName : primary.last + QStringLiteral(", ") + primary.first;

    // Policies first, so the account row carries its counters.
    std::vector<Policy> policies;
    // One more than the index weighted picks, so a business gets 1 to 5 policies and a personal
    // account 1 to 4.
    const int policyCount = business ? 1 + r.weighted<5>({25, 30, 25, 12, 8}) : 1 + r.weighted<4>({30, 35, 22, 13});
    int lineWeights[kLineCount];
    for (int i = 0; i < kLineCount; ++i)
        lineWeights[i] = business ? kLines[i].businessWeight : kLines[i].personalWeight;
    // Counts per line and per status slot: 0 for A, 1 for P, 2 for I.
    int counts[kLineCount][3] = {};
    for (int p = 0; p < policyCount; ++p) {
        const int line = r.weighted<kLineCount>(lineWeights);
        const QString polStatus = policyStatus(status);
        // The renewal falls between 60 days ago and 330 days ahead, and the effective date lies
        // one period before it.
        const QDate renewal = today.addDays(r.between(-60, 330));
        const int months = line == kAuto && r.percent(40) ? 6 : 12;
        const QDate effective = renewal.addMonths(-months);
        // Whole dollars within the line's range, plus up to 99 cents. For example, 1200 dollars
        // and 37 cents gives 120037.
        qint64 premium = qint64(r.between(kLines[line].premiumMin, kLines[line].premiumMax)) * 100;
        premium += r.below(100);
        Policy policy{line, key(QLatin1String(kLines[line].table)), polStatus, QString(), effective, months, premium, 0};
        // For example, an auto policy with key 1234 becomes "PA-00001234".
        policy.number = QStringLiteral("%1-%2").arg(QLatin1String(kLines[line].prefix)).arg(policy.key, 8, 10,
                                                                                               QLatin1Char('0'));
        // Auto policies get 1 to 3 private vehicles; commercial packages get 0 to 4 trucks.
        if (line == kAuto)
            policy.vehicles = 1 + r.weighted<3>({45, 40, 15});
        else if (line == kCommercial)
            policy.vehicles = r.weighted<5>({45, 20, 15, 12, 8});
        // A policy status other than A or P counts as inactive.
        const int slot = polStatus == QLatin1String("A") ? 0 : polStatus == QLatin1String("P") ? 1 : 2;
        // The auto line counts vehicles, every other line its policies.
        counts[line][slot] += line == kAuto ? policy.vehicles : 1;
        policies.push_back(policy);
    }

    const QDate custSince = today.addDays(-r.between(30, 365 * 25));
    // A braced list is evaluated left to right, so the draws inside this row keep a fixed order
    // for a given seed.
    QVariantList row = {account,
                        status,
                        business ? QVariant(entityName) : QVariant(),
                        business ? QVariant(text(r.pick(kEntityTypes))) : QVariant(),
                        primary.last,
                        primary.first,
                        r.percent(30) ? QVariant(QString(QChar(u'A' + r.below(26)))) : QVariant(),
                        business ? QVariant() : QVariant(QStringLiteral("Dear %1").arg(primary.first)),
                        address,
                        QLatin1String(city.name),
                        QLatin1String(city.state),
                        zip,
                        QLatin1String(city.county),
                        QLatin1String(city.areaCode),
                        phone(city),
                        r.percent(55) ? QVariant(QStringLiteral("%1%2@example.net")
                                                     .arg(primary.first.left(1).toLower(), primary.last.toLower()))
                                      : QVariant(),
                        producerCode,
                        text(r.pick(kSources)),
                        custSince,
                        today.addDays(-r.below(400)),
                        r.percent(80) ? QStringLiteral("Y") : QStringLiteral("N"),
                        QStringLiteral("N"),
                        !business && r.percent(25) ? QStringLiteral("Y") : QStringLiteral("N"),
                        r.percent(40) ? QStringLiteral("Y") : QStringLiteral("N"),
                        QStringLiteral("N"),
                        QStringLiteral("N"),
                        QStringLiteral("N"),
                        QStringLiteral("N"),
                        QStringLiteral("N")};
    // Appends the 36 counters in kLines order, A then P then I, to match prepareInserts.
    for (int i = 0; i < kLineCount; ++i)
        for (int s = 0; s < 3; ++s)
            row << blankIfZero(counts[i][s]);
    ins(QStringLiteral("HOUSEHOLD")).insert(row);

    // The policies and what hangs from them.
    for (const Policy &policy : policies) {
        const Line &line = kLines[policy.line];
        const QString table = QLatin1String(line.table);
        const QString carrier = QLatin1String(r.pick(kCarriers));
        // Investment contracts open up to 14 years before the effective date and hold a fund value
        // of 5,000 to 400,000 dollars.
        if (policy.line == kInvest) {
            ins(table).insert({policy.key, account, policy.status, policy.number,
                               policy.effective.addYears(-r.below(15)),
                               r.percent(50) ? QStringLiteral("Annuity") : QStringLiteral("Mutual Fund"), carrier,
                               money(qint64(r.between(5000, 400000)) * 100), producerCode,
                               QStringLiteral("Retirement Plan")});
        } else {
            // The inception lies 0 to 5 years before the effective date. When it is 0 years, the
            // policy is written as NEW business, otherwise as a renewal (REN).
            const QDate inception = policy.effective.addYears(-r.weighted<6>({30, 20, 15, 15, 10, 10}));
            QVariantList values = {policy.key,
                                   account,
                                   policy.status,
                                   policy.number,
                                   inception,
                                   policy.effective,
                                   policy.effective.addMonths(policy.months),
                                   carrier,
                                   QLatin1String(line.name),
                                   producerCode,
                                   policy.months,
                                   money(policy.premiumCents),
                                   inception == policy.effective ? QStringLiteral("NEW") : QStringLiteral("REN"),
                                   r.between(1, 4)};
            // The insured location is the account's own address.
            if (line.hasAddress)
                values << address << QLatin1String(city.name) << QLatin1String(city.state) << zip;
            ins(table).insert(values);
        }
        // About 30% of policies carry a fee. Posted fees get a post date up to 20 days after
        // entry, unposted ones none.
        if (r.percent(30)) {
            const bool posted = r.percent(70);
            const QDateTime entered = momentBefore(365);
            ins(table + QStringLiteral("_FEES"))
                .insert({key(table + QStringLiteral("_FEES")), policy.key, text(r.pick(kFeeTypes)),
                         money(qint64(r.between(25, 250)) * 100), producerCode, QStringLiteral("N"),
                         posted ? QStringLiteral("Y") : QStringLiteral("N"),
                         posted ? QVariant(entered.addDays(r.below(20))) : QVariant(), entered});
        }
        // The driver of each vehicle is any member of the account, and the policy premium is split
        // evenly in whole cents. For example, 120037 cents over 3 vehicles gives 40012 each.
        if (policy.line == kAuto) {
            for (int v = 1; v <= policy.vehicles; ++v) {
                const Member &driver = members[std::size_t(r.below(int(members.size())))];
                // The VIN is "1G" followed by 15 digits from the stream, 17 characters in all.
                ins(QStringLiteral("DETA_AUTOS"))
                    .insert({key(QStringLiteral("DETA_AUTOS")), policy.key, policy.status, v,
                             QString::number(today.year() - r.between(0, 18)), text(r.pick(kMakes)),
                             text(r.pick(kModels)),
                             QStringLiteral("1G%1").arg(quint64(r.next() % 1000000000000000ull), 15, 10,
                                                        QLatin1Char('0')),
                             driver.key, driver.first, driver.last, policy.effective,
                             money(policy.premiumCents / policy.vehicles), QStringLiteral("100/300"),
                             QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("500")});
            }
        } else if (policy.line == kCommercial) {
            // Each commercial package has 1 to 3 locations; the first one is the account's own
            // address.
            const int locations = 1 + r.weighted<3>({60, 30, 10});
            for (int l = 1; l <= locations; ++l)
                ins(QStringLiteral("DETC_LOCS"))
                    .insert({key(QStringLiteral("DETC_LOCS")), policy.key, QString::number(l),
                             l == 1 ? address
                                    : QStringLiteral("%1 %2").arg(r.between(1, 9899)).arg(QLatin1String(r.pick(kStreets))),
                             QLatin1String(city.name), QLatin1String(city.state), zip, policy.number,
                             r.between(100, 3000) * 1000, r.between(20, 800) * 1000, policy.effective});
            // Each commercial vehicle gets one driver row that shares its number in DRV_NO and
            // VEHNUM.
            for (int v = 1; v <= policy.vehicles; ++v) {
                ins(QStringLiteral("DETC_VEH"))
                    .insert({key(QStringLiteral("DETC_VEH")), policy.key, policy.status, QString::number(v),
                             today.year() - r.between(0, 15), text(r.pick(kMakes)), QStringLiteral("Truck"),
                             QStringLiteral("3C%1").arg(quint64(r.next() % 1000000000000000ull), 15, 10,
                                                        QLatin1Char('0')),
                             QStringLiteral("Pickup"), money(qint64(r.between(18000, 90000)) * 100),
                             QLatin1String(city.state), policy.number, policy.effective,
                             money(qint64(r.between(900, 4000)) * 100)});
                const bool male = r.percent(60);
                ins(QStringLiteral("DETC_DRIVERS"))
                    .insert({key(QStringLiteral("DETC_DRIVERS")), policy.key, QStringLiteral("Y"), QString::number(v),
                             firstName(male), QString::fromUtf8(r.pick(kLast)),
                             male ? QStringLiteral("M") : QStringLiteral("F"),
                             today.addYears(-r.between(19, 66)).addDays(-r.below(365)), r.between(1, 40),
                             QLatin1String(city.state), QString::number(v), today.addDays(-r.between(30, 5000))});
            }
        }
    }

    // The day-to-day trail of the account.
    const int activities = status == QLatin1String("A") ? r.between(2, 14) : r.between(0, 5);
    // Active accounts get 2 to 14 log entries and others 0 to 5, spread over the last three years.
    // About 40% of them name a member.
    for (int a = 0; a < activities; ++a) {
        const bool aboutMember = r.percent(40);
        const Member &m = members[std::size_t(r.below(int(members.size())))];
        ins(QStringLiteral("ACTIVITYLOG"))
            .insert({key(QStringLiteral("ACTIVITYLOG")), account, aboutMember ? QVariant(m.key) : QVariant(),
                     momentBefore(3 * 365), text(r.pick(kLogTypes)), text(r.pick(kLogNotes)), producerName,
                     aboutMember ? QVariant(m.first + QLatin1Char(' ') + m.last) : QVariant()});
    }
    // Inactive accounts get no tasks; other accounts get 0 to 3, weighted towards none.
    const int tasks = status == QLatin1String("I") ? 0 : r.weighted<4>({50, 30, 15, 5});
    for (int t = 0; t < tasks; ++t) {
        const bool done = r.percent(40);
        ins(QStringLiteral("PENDING"))
            .insert({key(QStringLiteral("PENDING")), account, done ? QStringLiteral("Y") : QStringLiteral("N"),
                     today.addDays(-r.between(0, 60)), text(r.pick(kTaskActions)), today.addDays(r.between(-30, 45)),
                     label.left(62), producerName, producerCode, text(r.pick(kLogNotes)), QStringLiteral("N"),
                     r.between(1, 3)});
    }
    // About 8% of accounts with policies get one claim, on a randomly chosen policy.
    if (!policies.empty() && r.percent(8)) {
        const Policy &policy = policies[std::size_t(r.below(int(policies.size())))];
        // The claim number comes from the key. For example, key 42 gives "CLM000000042".
        const qint64 claim = key(QStringLiteral("CLAIMREC"));
        // Built in two statements, like the business name, so the two draws keep their order.
        QString adjuster = firstName(r.percent(50));
        adjuster += QLatin1Char(' ') + QString::fromUtf8(r.pick(kLast));
        ins(QStringLiteral("CLAIMREC"))
            .insert({claim, account, QLatin1String(kLines[policy.line].name), policy.number.left(25),
                     today.addDays(-r.between(1, 900)), QStringLiteral("Reported by phone; adjuster assigned."),
                     QStringLiteral("CLM%1").arg(claim, 9, 10, QLatin1Char('0')),
                     adjuster,
                     money(qint64(r.between(500, 40000)) * 100), QLatin1String(r.pick(kCarriers)), producerCode,
                     QLatin1String(city.state)});
    }
    // About 12% of accounts get an invoice with 1 to 3 items. The total is summed in cents from
    // the same amounts the items write.
    if (r.percent(12)) {
        const qint64 invoice = key(QStringLiteral("INVOICE_HEADER"));
        const int items = r.between(1, 3);
        std::vector<qint64> amounts;
        qint64 total = 0;
        for (int i = 0; i < items; ++i) {
            qint64 amount = qint64(r.between(25, 900)) * 100;
            amount += r.below(100);
            amounts.push_back(amount);
            total += amounts.back();
        }
        const bool paid = r.percent(65);
        const QDate issued = today.addDays(-r.between(0, 400));
        // ACCNT_NUM holds the account key's last nine digits. A paid invoice shows the full total
        // as paid and nothing due; an open invoice shows the reverse.
        ins(QStringLiteral("INVOICE_HEADER"))
            .insert({invoice, account, QString::number(account).right(9), issued, issued.addDays(30), money(total),
                     money(paid ? total : 0), money(paid ? 0 : total), paid ? QStringLiteral("Paid") : QStringLiteral("Open"),
                     QStringLiteral("Thank you for your business")});
        // Items point to the account's first policy, if it has one.
        for (int i = 0; i < items; ++i)
            ins(QStringLiteral("INVOICE_ITEMS"))
                .insert({key(QStringLiteral("INVOICE_ITEMS")), invoice, i + 1, text(r.pick(kFeeTypes)),
                         policies.empty() ? QVariant() : QVariant(policies.front().number), money(amounts[std::size_t(i)])});
    }
    // Each account gets 0 to 4 documents from the last five years.
    const int documents = r.weighted<5>({30, 25, 20, 15, 10});
    for (int d = 0; d < documents; ++d) {
        const qint64 doc = key(QStringLiteral("ZQXIMG"));
        const bool aboutPolicy = !policies.empty() && r.percent(50);
        const QDateTime stamp = momentBefore(5 * 365);
        // The stored file name joins account and document keys. For example, account 17 and
        // document 305 give "17_305.pdf".
        ins(QStringLiteral("ZQXIMG"))
            .insert({doc, account, QStringLiteral("%1_%2.pdf").arg(account).arg(doc), label.left(70), stamp,
                     text(r.pick(kDocCaptions)), text(r.pick(kDocCategories)),
                     QStringLiteral("scan%1.pdf").arg(r.between(1, 99999)),
                     aboutPolicy ? QStringLiteral("Policy") : QStringLiteral("Account"),
                     aboutPolicy ? QVariant(policies[std::size_t(r.below(int(policies.size())))].number.left(25))
                                 : QVariant()});
    }
}

// Switches the change-log triggers off for its lifetime.
class ChangeLogPause
{
public:
    // Lists the user triggers whose names start with LOG_ and that are active now, then switches
    // them all off in one transaction. Triggers that were already inactive are not listed, so the
    // destructor leaves them off.
    explicit ChangeLogPause(QSqlDatabase db) : m_db(db)
    {
        QSqlQuery query(m_db);
        if (!query.exec(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                                       "WHERE RDB$TRIGGER_NAME STARTING WITH 'LOG_' "
                                       "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                       "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0 ORDER BY 1")))
            throw Error(QStringLiteral("The change-log triggers could not be listed: ") + query.lastError().text());
        while (query.next())
            m_triggers << query.value(0).toString();
        // Ends the listing query before the same connection starts the ALTER transaction.
        query.finish();
        setActive(false);
    }
    // Switches the listed triggers back on. A destructor must not throw, so a failure here becomes
    // only a warning.
    ~ChangeLogPause()
    {
        try {
            setActive(true);
        } catch (const Error &e) {
            qWarning("%s", e.what());
        }
    }

private:
    // Switches every listed trigger in one transaction. On the first failure it rolls back and
    // throws, naming the trigger.
    void setActive(bool active)
    {
        // With no triggers to switch, no transaction is opened at all.
        if (m_triggers.isEmpty())
            return;
        if (!m_db.transaction())
            throw Error(m_db.lastError().text());
        // The names come from the catalogue, quoted as identifiers.
        for (const QString &name : std::as_const(m_triggers)) {
            QSqlQuery alter(m_db);
            if (!alter.exec(QStringLiteral("ALTER TRIGGER \"%1\" %2")
                                .arg(name, active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")))) {
                const QString message = alter.lastError().text();
                m_db.rollback();
                throw Error(QStringLiteral("Trigger %1 could not be switched: %2").arg(name, message));
            }
        }
        if (!m_db.commit())
            throw Error(m_db.lastError().text());
    }

    QSqlDatabase m_db;
    QStringList m_triggers;
};

} // namespace

// Stores only the connection name; each generate call looks the connection up again.
AgencyGenerator::AgencyGenerator(const QString &connectionName)
    : m_connection(connectionName)
{
}

// The twelve policy tables, in kLines order.
QStringList AgencyGenerator::policyTables()
{
    QStringList tables;
    for (const Line &line : kLines)
        tables << QLatin1String(line.table);
    return tables;
}

// Writes options.accounts accounts in batches of accountsPerTransaction, each committed on its
// own. Rows of batches already committed remain if a later batch fails and the error is rethrown.
// It returns the row count per table, with ZIPS counting the statements run and PRODUCERS the six
// users.
AgencyGenerator::Counts AgencyGenerator::generate(const Options &options)
{
    // Passing false means a closed connection is refused here rather than opened.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen())
        throw Error(QStringLiteral("The database connection is not open."));
    {
        QSqlQuery query(db);
        // Any row at all in HOUSEHOLD makes the generator refuse the database.
        if (!query.exec(QStringLiteral("SELECT FIRST 1 PK_ID FROM HOUSEHOLD")))
            throw Error(query.lastError().text());
        if (query.next())
            throw Error(QStringLiteral("The database already holds accounts; the generator only fills a new one."));
    }

    // Lives until generate returns or throws, so the triggers come back on in either case.
    std::unique_ptr<ChangeLogPause> pause;
    if (!options.keepChangeLog)
        pause = std::make_unique<ChangeLogPause>(db);

    // The agency's users, whose codes the accounts and policies carry; their
    // status is one the program accepts as a user (F, P or C).
    if (!db.transaction())
        throw Error(db.lastError().text());
    // UPDATE OR INSERT lets a run add its users to a database that already has some, updating
    // those with the same code.
    for (const Producer &p : kProducers) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("UPDATE OR INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) "
                                     "VALUES (?, ?, 'F') MATCHING (PK_PRODUCERS)"));
        query.addBindValue(QLatin1String(p.code));
        query.addBindValue(QLatin1String(p.name));
        if (!query.exec()) {
            const QString message = query.lastError().text();
            db.rollback();
            throw Error(message);
        }
    }
    if (!db.commit())
        throw Error(db.lastError().text());

    // The zip list for the places the accounts live in, so typing one of
    // their zips fills city and state as it does in a real agency.
    if (!db.transaction())
        throw Error(db.lastError().text());
    qint64 zips = 0;
    {
        QSqlQuery query(db);
        // Matched on ZIP, so a zip already in the table is updated and not duplicated. The key
        // comes from GEN_ZIPS_ID.
        query.prepare(QStringLiteral("UPDATE OR INSERT INTO ZIPS (PK_ID, ZIP, CITY, STATE) VALUES "
                                     "(NEXT VALUE FOR GEN_ZIPS_ID, ?, ?, ?) MATCHING (ZIP)"));
        for (const City &city : kCities)
            for (int i = 0; i < kZipsPerCity; ++i) {
                query.addBindValue(QStringLiteral("%1").arg(city.zipBase + i, 5, 10, QLatin1Char('0')));
                query.addBindValue(QLatin1String(city.name));
                query.addBindValue(QLatin1String(city.state));
                if (!query.exec()) {
                    const QString message = query.lastError().text();
                    db.rollback();
                    throw Error(message);
                }
                // Counts each statement run, 800 in all, whether it inserted or updated.
                ++zips;
            }
    }
    if (!db.commit())
        throw Error(db.lastError().text());

    Counts counts;
    counts[QStringLiteral("ZIPS")] = zips;
    Writer writer(m_connection, options);
    // A batch size of 0 or less is treated as 1. For example, 2500 accounts with batches of 1000
    // commit 1000, 1000 and 500, and progress receives 1000, 2000 and 2500.
    const int perTransaction = qMax(1, options.accountsPerTransaction);
    qint64 done = 0;
    while (done < options.accounts) {
        if (!db.transaction())
            throw Error(db.lastError().text());
        try {
            writer.prepareInserts();
            const qint64 end = qMin(options.accounts, done + perTransaction);
            for (; done < end; ++done)
                writer.writeAccount();
            writer.finishTransaction(counts);
        } catch (...) {
            // The counts are collected before the rollback so the inserters are dropped. The
            // exception then leaves generate, taking the counts with it.
            writer.finishTransaction(counts);
            db.rollback();
            throw;
        }
        if (!db.commit())
            throw Error(db.lastError().text());
        if (options.progress)
            options.progress(done);
    }
    counts[QStringLiteral("PRODUCERS")] = qint64(std::size(kProducers));
    return counts;
}

// Adds a Firebird connection under connectionName and opens the file embedded. A missing file is
// first created and, once open, filled by schemaFile; an existing file is opened as it is. Returns
// false with *error set when any step fails.
bool AgencyGenerator::openOrCreate(const QString &connectionName, const QString &path, const QString &schemaFile,
                                   QString *error)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // The embedded engine checks no password; the login names the owner.
    const QString user = qEnvironmentVariable("ZQX_DB_USER", QStringLiteral("SYSDBA"));
    // The password may be empty when ZQX_DB_PASSWORD is unset.
    const QString password = qEnvironmentVariable("ZQX_DB_PASSWORD");
    QSqlDatabase db = addFirebirdConnection(connectionName);
    // Checked before creation, so the schema runs only on a file made by this call.
    const bool fresh = !QFile::exists(path);
    if (fresh) {
        // The script's presence is checked before the file is created, so a missing script leaves
        // no empty database behind.
        if (!QFile::exists(schemaFile))
            return fail(QStringLiteral("Schema script not found: ") + schemaFile);
        QString message;
        if (!FirebirdDatabaseFile::create(path, user, password, &message))
            return fail(message);
    }
    if (!openFirebird(db, path, QStringLiteral("EMBEDDED"), QString(), user, password))
        return fail(db.lastError().text());
    if (fresh) {
        try {
            SqlScript::runFile(db, schemaFile);
        } catch (const Error &e) {
            return fail(e.message());
        }
    }
    return true;
}

} // namespace zqx::tools
