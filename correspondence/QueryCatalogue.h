#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The "Queries" catalogue: categories of built-in queries, the inputs each
// query takes, its status line and hint, and the renaming of the user-field
// nodes after the agency's captions.
namespace zqx::correspondence {

struct CatalogueQuery
{
    int id = 0;
    QString title;
};

struct CatalogueCategory
{
    QString title;
    QList<CatalogueQuery> queries;
};

QList<CatalogueCategory> queryCatalogue();

// What the dialog enables for a query id.
struct QueryInputs
{
    bool month = false;
    bool exclude = false;
    bool ages = false;
    bool text = false;
    QString textCaption = QStringLiteral(" Contains Text: ");
    int textMaxLength = 0; // 0: no limit
    bool upperCase = false;
    QString hint;
    QString status;
};
QueryInputs queryInputs(int id);

// The node titles renamed by the agency's captions: the policy lines' user
// fields (rows of UserDefinedPolicyCaptions, key -> four captions) and the
// five account check boxes and text fields. Ids without a caption keep
// their titles.
struct CatalogueCaptions
{
    // PolType as stored -> Check1, Check2, Text1, Text2 (trimmed)
    QMap<QString, QStringList> policyLines;
    QStringList accountChecks; // five
    QStringList accountTexts;  // five
};
QString catalogueTitle(int id, const QString &defaultTitle, const CatalogueCaptions &captions);
CatalogueCaptions readCatalogueCaptions(const QString &connectionName);

inline constexpr char CatalogueInitialStatus[] =
    "                      Accurate results depend on accurate data (garbage in = garbage out). ";

} // namespace zqx::correspondence
