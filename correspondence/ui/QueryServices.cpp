// The built-in queries of the main program: the catalogue, the grids of
// queries run by id or by statement, the hidden grid, labels and lenders.
#include "CampaignsWindow.h"
#include "CorrespondenceWindows.h"
#include "LabelDialogs.h"
#include "LenderListWindow.h"
#include "QueryCatalogueDialog.h"
#include "QueryGridWindow.h"
#include "TextMessageCommands.h"

#include "correspondence/BuiltInQuery.h"
#include "correspondence/MailingLabels.h"
#include "correspondence/QueryCatalogue.h"
#include "correspondence/SmsSendList.h"

#include "accounts/TaskHelperHooks.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/ui/FormHelpers.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace zqx::correspondence::ui {

// Builds the hooks every grid and the catalogue get from this class. The lambdas capture the data
// module and this object by pointer, so both must outlive whatever holds the hooks.
QueryGridHooks CorrespondenceWindows::queryGridHooks()
{
    QueryGridHooks h;
    h.connectionName = m_dm.IBCConnection1;
    h.cloudMode = Session.CloudMode;
    h.productTitle = Session.ProductTitle.isEmpty() ? QString::fromLatin1(ProductTitleText) : Session.ProductTitle;
    h.textMessagesRight = grUser.bSMStext;
    DataModule *dm = &m_dm;
    h.jumpToAccount = [dm](qint64 account, const QString &polNum) {
        Dataset *household = dm->qHousehold;
        if (!household)
            return false;
        // A household record still being edited or inserted is posted first, so moving the cursor
        // does not leave the change pending.
        if (household->state() == Dataset::State::Edit || household->state() == Dataset::State::Insert)
            household->post();
        // An account that cannot be found answers false and leaves the policy untouched.
        if (!household->locate(QStringLiteral("PK_ID"), account))
            return false;
        // The policy is looked for only when one is given. Whether it is found does not change the
        // answer, which is true once the account is reached.
        if (!polNum.isEmpty() && dm->qAuto)
            dm->qAuto->locate(QStringLiteral("POLNUM"), polNum);
        return true;
    };
    // Mail merge counts as done only when the word-processor command returns Done; any other
    // result answers false.
    h.mailMerge = [this] { return SetWPCommands(2) == ServiceResult::Done; };
    const QString connection = m_dm.IBCConnection1;
    // A member that cannot be checked is left out rather than texted.
    h.mayText = [connection](qint64 member) {
        try {
            return memberMayBeTexted(connection, QString::number(member));
        } catch (const std::exception &) {
            return false;
        }
    };
    // Both arguments are ignored: the send list comes from the data module, shown over whichever
    // window is active.
    h.textMessages = [dm](const QString &, bool) { SendTextMessagesFromList(*dm, QApplication::activeWindow()); };
    return h;
}

QString CorrespondenceWindows::connectionName() const
{
    return m_dm.IBCConnection1;
}

ServiceResult CorrespondenceWindows::OpenQueryIndex(int queryId)
{
    // Without the queries right the call does nothing, shows no message and still reports Done.
    if (!grUser.bQueries)
        return ServiceResult::Done;
    if (queryId <= 0) {
        ZQXShowMessage(QStringLiteral("This resource does not support direct execution. Try following the "
                                      "instructions in the response above."),
                       mtCustom);
        return ServiceResult::Done;
    }
    // "Redo Last Query" repeats the last query with the inputs it had;
    // any other id runs with the catalogue's defaults.
    QueryChoices choices;
    // Only a repeat of the same id reuses the saved inputs. A lastQueryId of -1 matches no id that
    // gets past the check above.
    if (queryState().lastQueryId == queryId)
        choices = queryState().lastChoices;
    // The caption the catalogue gives the query.
    QString caption;
    // The first catalogue entry with this id names the grid; an id the catalogue lacks gives an
    // empty caption.
    for (const CatalogueCategory &category : queryCatalogue())
        for (const CatalogueQuery &q : category.queries)
            if (q.id == queryId && caption.isEmpty())
                caption = q.title;
    return showBuiltInQuery(queryId, choices, caption);
}

ServiceResult CorrespondenceWindows::showBuiltInQuery(int queryId, const QueryChoices &choices, const QString &caption)
{
    // When no statement exists for this id and these inputs, no grid is shown and no message
    // appears here.
    const std::optional<BuiltInQuery> query = GetQuerySQL(m_dm.IBCConnection1, queryId, choices);
    if (!query)
        return ServiceResult::Done;
    QueryResultTable table;
    // The progress dialog is hidden on success and on failure alike, before anything else can
    // show.
    ShowProgressDialog(QStringLiteral("Queries"), QStringLiteral("Running query %1...").arg(queryId));
    try {
        table = loadQueryResult(m_dm.IBCConnection1, *query);
        HideProgressDialog();
    } catch (...) {
        HideProgressDialog();
        throw; // "Redo Last Query" reports it with the query's number
    }
    // The grid is modal and lives on the stack, so its result table is freed once it closes.
    QueryGridWindow grid(std::move(table), queryId, caption, queryGridHooks(), m_mainWindow);
    grid.exec();
    return ServiceResult::Done;
}

ServiceResult CorrespondenceWindows::showQueryResult(const QueryGridRequest &request)
{
    QueryResultTable table;
    try {
        // On failure the error text is shown and the caller gets Cancelled, with no grid.
        table = loadQueryResult(m_dm.IBCConnection1, request.sql);
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
        return ServiceResult::Cancelled;
    }
    // Request captions replace the loaded ones by field name; a name the result lacks is skipped.
    for (const QueryGridRequest::Column &c : request.columns) {
        const int i = table.fieldIndex(c.fieldName);
        if (i >= 0)
            table.captions[i] = c.caption;
    }
    // Lists that are no built-in query carry id 0: no query's special cases.
    QueryGridWindow grid(std::move(table), 0, request.caption, queryGridHooks(), m_mainWindow);
    // Only a positive width resizes the grid, and the default height is kept.
    if (request.width > 0)
        grid.resize(request.width, grid.height());
    grid.exec();
    return ServiceResult::Done;
}

void CorrespondenceWindows::RestoreHiddenQueryGrid()
{
    zqx::RestoreHiddenQueryGrid();
}

ServiceResult CorrespondenceWindows::pickLabelType(QString &labelType)
{
    LabelPickerDialog picker(m_mainWindow);
    CenterFormOnMainForm(&picker);
    if (picker.exec() != QDialog::Accepted)
        return ServiceResult::Cancelled;
    // labelType is written only on OK, and it comes from the stored label sheet setting rather
    // than from the picker itself.
    labelType = storedLabelSheetType();
    return ServiceResult::Done;
}

ServiceResult CorrespondenceWindows::openCampaigns()
{
    // The window is modeless and heap-allocated and deletes itself on close, so the call returns
    // at once.
    auto *window = new CampaignsWindow(m_dm.IBCConnection1, grUser.bCampaigns, m_mainWindow);
    window->massLogDialog = m_massLogDialog;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return ServiceResult::Done;
}

void CorrespondenceWindows::showQueryCatalogue()
{
    QueryCatalogueDialog dialog(queryGridHooks(), grUser.bQueries, m_mainWindow);
    dialog.exec();
}

void CorrespondenceWindows::showLenderList()
{
    LenderListWindow window(m_dm.IBCConnection1, m_mainWindow);
    window.exec();
}

} // namespace zqx::correspondence::ui
