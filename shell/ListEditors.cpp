/*
 * Holds the fixed table of list editors opened from the Edit menu and the policy-line submenus,
 * plus small helpers for that editor: finding an entry by number, the statement that reads a
 * Z_LISTS topic, the window caption and the instruction texts. An entry names either a Z_LISTS
 * topic, read through VocabularyListSql with the topic bound as a parameter, or a lookup dataset
 * of the data module with an empty topic. The endorsement editors are not in the table;
 * EndorsementItemNumber gives them 990 to 993, numbers no entry uses.
 */
#include "shell/ListEditors.h"

namespace zqx::shell {

const QList<ListEditorEntry> &ListEditorEntries()
{
    // Built once on the first call and kept for the program's life, so pointers from
    // ListEditorEntryFor stay valid. Rows run in menu order, not number order (600 follows 14).
    // Each row has a topic or a dataset, never both; 7, 10, 11, 14 and 600 read datasets. Only the
    // six Edit-menu topic lists set byValue, so every policy-line list keeps the unsorted order.
    static const QList<ListEditorEntry> entries = {
        {1, "Activity Log Events  drop-down list", "", "AccountEvents", "", true, "Account events."},
        {6, "&Languages List", "", "Languages", "", true, "language list"},
        {7, "Lender List", "", "", "qLenders", false, "Lender list."},
        {8, "Mem&ber Relationship - Drop-Down List", "", "MemberTypes", "", true, "Member Types drop-down list."},
        {9, "&Pending Task drop-down list", "", "Pending", "", true, "Pending Default drop-down list."},
        {10, "Pr&emium Finance Companies", "", "", "qPremFinCo", false, "premium finance companies."},
        {11, "Property &Management Companies", "", "", "qPropMan", false, "Property Management Company list."},
        {12, "Plan drop down list", "", "PlanName", "", true, "Plan list."},
        {13, "&Source drop down list", "", "Sources", "", true, "Source list."},
        {14, "&Zipcode List", "", "", "qZips", false, "Zip Code list."},
        {600, "Certificate Holder List", "", "", "qCertholders", false, "Certificate Holder"},
        {100, "Miles per year", "Auto", "AMILES", "", false, "Miles/Year drop-down list."},
        {101, "Risk Class", "Auto", "APKG", "", false, "Auto Package drop-down list."},
        {102, "BI, UM, UIM", "Auto", "ABI", "", false, "Auto BI, UM, UIM drop-down list."},
        {103, "UMPD", "Auto", "AUMPD", "", false, "UMPD drop-down list."},
        {104, "PD", "Auto", "APD", "", false, "Auto PD drop-down list."},
        {105, "PIP", "Auto", "APIP", "", false, "PIP drop-down list."},
        {106, "Medical Payments", "Auto", "AMED", "", false, "auto Med drop-down list."},
        {107, "Comprehensive", "Auto", "ACOMP", "", false, "auto Comprehensive drop-down list."},
        {108, "Collision", "Auto", "ACOLL", "", false, "Edit auto Collision drop-down list."},
        {109, "Car Symbol", "Auto", "ASYMB", "", false, "Car Symbol drop-down list."},
        {110, "Rental Car Coverage", "Auto", "ARENT", "", false, "Rental Car drop-down list."},
        {111, "Passive Restraints", "Auto", "AREST", "", false, "Passive Restraint drop-down list."},
        {112, "Rate Class", "Auto", "ARTCL", "", false, "Rate Class list."},
        {113, "Vehicle Type", "Auto", "ASVEH", "", false, "Vehicle Type drop-down list."},
        {114, "Anti-lock brakes", "Auto", "AABS", "", false, "Anti-lock brake drop-down list."},
        {115, "YES  (Young Driver Ed.)", "Auto", "AYES", "", false, "Youth Education Discount (YES) drop-down list."},
        {116, "Gurarantee Benefits", "Auto", "AGB", "", false, "Guaranted Benefit drop-down list."},
        {120, "Deductible", "Auto", "ADED", "", false, "Auto Deductible drop-down list."},
        {133, "Towing Coverage", "Auto", "ATOW", "", false, "Towing drop-down list."},
        {134, "Performance", "Auto", "AISOPERF", "", false, "vehicle performance drop-down list."},
        {700, "Boat Type", "Boat", "BBoatType", "", false, "Boat Type drop-down list."},
        {200, "Filing Types", "Commercial", "FilingType", "", false, "Commercial Filing Types."},
        {201, "Policy Types", "Commercial", "CPTYPE", "", false, "Commercial Policy Type List."},
        {202, "Policy Forms", "Commercial", "CPFORM", "", false, "Commercial Policy Form list."},
        {300, "Policy Type", "Fire", "FPOLTYPE", "", false, "Fire Policy Type list."},
        {301, "Policy Form", "Fire", "FFORM", "", false, "Fire Form list."},
        {302, "Senior Discount", "Fire", "FAGE50", "", false, "Fire Senior Discount list."},
        {303, "Goods For Sale Limits", "Fire", "FGOOD", "", false, "Fire Goods-For-Sale list."},
        {304, "Securities Limits", "Fire", "FSECU", "", false, "Fire Securities drop-down list."},
        {305, "Firearms Limits", "Fire", "FGUNS", "", false, "Fire Firearms List (Guns)."},
        {306, "Jewelry Limits", "Fire", "FJEWL", "", false, "Fire Jewelry drop-down list."},
        {307, "Liability Limits", "Fire", "FLIAB", "", false, "Fire Liability drop-down list."},
        {308, "Medical Payment Limits", "Fire", "FMED", "", false, "Fire Medical drop-down list."},
        {309, "Silverware Limits", "Fire", "FSILV", "", false, "Fire Silverware drop-down list."},
        {310, "Cash Money Limits", "Fire", "FMONY", "", false, "Fire Cash Money drop-down list."},
        {311, "Computer Limits", "Fire", "FCMPTR", "", false, "Fire Computer Coverage list."},
        {312, "Deductible Amounts", "Fire", "FDED", "", false, "Fire Deductible"},
        {313, "Loss Assessment Limits", "Fire", "FLOSAS", "", false, "Fire Loss Assessment drop-down list."},
        {800, "Plan or Type", "Health", "HPolType", "", false, "Health Plan or Type drop-down list."},
        {400, "Policy Types", "Life", "LPOLTYPE", "", false, "Life Policy Types drop-down list."},
        {500, "Type", "Umbrella", "UType", "", false, "Umbrella Policy Type drop-down list."},
        {501, "Liability Limits", "Umbrella", "ULiab", "", false, "Umbrella Liability limit drop-down list."},
        {550, "Roofing Material", "Building Info", "Roofing", "", false, "Roofing materials drop-down list."},
        {551, "Building Type", "Building Info", "BldgType", "", false, "Building type drop-down list."},
        {552, "Garage Type", "Building Info", "Garage", "", false, "Garage type drop-down list."},
    };
    return entries;
}

// Linear search that returns the first row with that number. The table's numbers are distinct, and
// 0 or an endorsement number such as 990 gives nullptr.
const ListEditorEntry *ListEditorEntryFor(int number)
{
    for (const ListEditorEntry &e : ListEditorEntries())
        if (e.number == number)
            return &e;
    return nullptr;
}

// Only the topic is a parameter, so the text depends only on byValue. For entry 1 (AccountEvents,
// byValue) it ends in ORDER BY ITEM_VALUE COLLATE UNICODE. Entry 100 (AMILES) gets no ORDER BY, so
// the database decides the order.
QString VocabularyListSql(const ListEditorEntry &entry)
{
    QString sql = QStringLiteral("SELECT TOPIC_NAME, ITEM_VALUE, PK_ID FROM Z_LISTS WHERE TOPIC_NAME = :TOPIC");
    if (entry.byValue)
        sql += QStringLiteral(" ORDER BY ITEM_VALUE COLLATE UNICODE");
    return sql;
}

// Removes every ampersand, not just the first: "Mem&ber Relationship - Drop-Down List" becomes
// "Edit Member Relationship - Drop-Down List".
QString ListEditorCaption(const QString &menuCaption)
{
    QString caption = menuCaption;
    caption.remove(QLatin1Char('&'));
    return QStringLiteral("Edit ") + caption;
}

// The three lines are separated by carriage returns only.
QString ListEditorInstructions()
{
    return QStringLiteral("ADD:        Select any row, press the keyboard Insert key [Ins].\r"
                          "CHANGE:  Select the row and edit in the usual maner.\r"
                          "DELETE:   Select the row and press Ctrl+Delete.");
}

// One paragraph without line breaks, unlike the other two instruction texts.
QString FullEndorsementInstructions()
{
    return QStringLiteral("Enter items by selecting any of the ones below, then press Insert on your keyboard. To "
                          "delete one, select it and press Ctrl-Delete. To alter one, select it and edit it as usual.");
}

// Three lines, each starting with a bullet character padded by two spaces on either side, joined
// by carriage returns.
QString EndorsementTypeInstructions()
{
    const QString bullet = QStringLiteral("  \u2022  ");
    return bullet + QStringLiteral("To Add a new item press \"Insert\" on your keyboard.\r") + bullet +
           QStringLiteral("To Delete one, select it and press \"Ctrl+Delete\".\r") + bullet +
           QStringLiteral("To Edit one, select it and alter the text.");
}

// Exact, case-sensitive match against the four names: Auto gives 990, Boat 991, Comm 992 and Fire
// 993. Any other text, including "Commercial" or "auto", gives 0.
int EndorsementItemNumber(const QString &policyType)
{
    static const QStringList types = {QStringLiteral("Auto"), QStringLiteral("Boat"), QStringLiteral("Comm"),
                                      QStringLiteral("Fire")};
    const int i = types.indexOf(policyType);
    return i < 0 ? 0 : 990 + i;
}

} // namespace zqx::shell
