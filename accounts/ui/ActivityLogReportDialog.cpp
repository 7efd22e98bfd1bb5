/*
 * Runs the report selector for the activity log and prints the result. The radio groups and inputs
 * are gathered into a LogReportChoice, which ActivityLogReport::Build turns into an outcome.
 * btnOKClick acts on that outcome. RunActivityLogReportSelector prints qRptActLog only when the
 * selector was accepted, then records the report in the user history.
 */
#include "ActivityLogReportDialog.h"

#include "accounts/ActivityLogEntry.h"
#include "core/app/AuditLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/RadioGroup.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx::accounts {

ActivityLogReportDialog::ActivityLogReportDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgLogSelector"));
    setWindowTitle(QStringLiteral("Report Selector"));
    auto *outer = new QVBoxLayout(this);
    // The fixed-size constraint makes the dialog shrink and grow as rgCriteriaClick hides and
    // shows inputs.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto *groups = new QHBoxLayout;
    rgCriteria = new RadioGroup(QStringLiteral("Selection Criteria:"), this);
    rgCriteria->setObjectName(QStringLiteral("rgCriteria"));
    for (const char *item : {"This Account Only", "Date Range", "Phrase in Comment", "All Log Entries",
                             "Logs by User Name"})
        rgCriteria->addItem(QString::fromLatin1(item));
    groups->addWidget(rgCriteria);

    auto *right = new QVBoxLayout;
    rgReportLayout = new RadioGroup(QStringLiteral(" Report Layout "), this);
    rgReportLayout->setObjectName(QStringLiteral("rgReportLayout"));
    rgReportLayout->addItem(QStringLiteral("Continuous (no breaks)"));
    rgReportLayout->addItem(QStringLiteral("Page break on account"));
    rgReportLayout->setItemIndex(0);
    right->addWidget(rgReportLayout);
    rgSortOrder = new RadioGroup(QStringLiteral("Sort Order* "), this);
    rgSortOrder->setObjectName(QStringLiteral("rgSortOrder"));
    rgSortOrder->addItem(QStringLiteral("Account Name"));
    rgSortOrder->addItem(QStringLiteral("Entity Name"));
    rgSortOrder->setItemIndex(0);
    right->addWidget(rgSortOrder);
    right->addWidget(new QLabel(QStringLiteral("*  Blanks come first."), this));
    right->addStretch(1);
    groups->addLayout(right);
    outer->addLayout(groups);

    auto *inputs = new QGridLayout;
    lblUserName = new QLabel(QStringLiteral("User Name"), this);
    cboUserName = new QComboBox(this);
    cboUserName->setObjectName(QStringLiteral("cboUserName"));
    lblFrom = new QLabel(QStringLiteral("From"), this);
    dtpFrom = new QDateEdit(this);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpFrom->setCalendarPopup(true);
    lblTo = new QLabel(QStringLiteral("To"), this);
    dtpTo = new QDateEdit(this);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    dtpTo->setCalendarPopup(true);
    lblPhrase = new QLabel(QStringLiteral("Phrase:"), this);
    edPhrase = new QLineEdit(this);
    edPhrase->setObjectName(QStringLiteral("edPhrase"));
    inputs->addWidget(lblUserName, 0, 0);
    inputs->addWidget(cboUserName, 0, 1, 1, 3);
    inputs->addWidget(lblFrom, 1, 0);
    inputs->addWidget(dtpFrom, 1, 1);
    inputs->addWidget(lblTo, 1, 2);
    inputs->addWidget(dtpTo, 1, 3);
    inputs->addWidget(lblPhrase, 2, 0);
    inputs->addWidget(edPhrase, 2, 1, 1, 3);
    outer->addLayout(inputs);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    const QDate today = QDate::currentDate();
    // The default range runs from 365 days before today up to today.
    dtpFrom->setDate(today.addDays(-365));
    dtpTo->setDate(today);
    try {
        cboUserName->addItems(ActivityLogEntry::ProducerNames(m_dm.IBCConnection1));
    } catch (const std::exception &) {
        // An empty list: "Logs by User Name" then finds nothing.
    }
    // The first user is selected, or none when the list is empty.
    cboUserName->setCurrentIndex(cboUserName->count() > 0 ? 0 : -1);

    connect(rgCriteria, &RadioGroup::itemClicked, this, [this] { rgCriteriaClick(); });
    connect(btnOK, &QPushButton::clicked, this, &ActivityLogReportDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // rgCriteriaClick is called directly so the first screen already shows This Account Only's
    // inputs and locked groups.
    rgCriteria->setItemIndex(0);
    rgCriteriaClick();
}

ActivityLogReportDialog::~ActivityLogReportDialog() = default;

bool ActivityLogReportDialog::pageBreakOnAccount() const
{
    return rgReportLayout->itemIndex() == 1;
}

LogReportChoice ActivityLogReportDialog::choice() const
{
    LogReportChoice c;
    // The index is clamped into the five criteria's 0 to 4 range; for example, -1 for no selection
    // becomes 0.
    c.criterion = LogCriterion(qBound(0, rgCriteria->itemIndex(), 4));
    c.sortOrder = rgSortOrder->itemIndex() == 1 ? LogSortOrder::EntityName : LogSortOrder::AccountName;
    c.from = dtpFrom->date();
    c.to = dtpTo->date();
    c.phrase = edPhrase->text();
    c.user = cboUserName->currentText();
    return c;
}

void ActivityLogReportDialog::rgCriteriaClick()
{
    const auto criterion = LogCriterion(rgCriteria->itemIndex());
    // The date inputs serve both Date Range and Logs by User Name; the user box appears only for
    // the latter.
    const bool dates = criterion == LogCriterion::DateRange || criterion == LogCriterion::ByUser;
    const bool phrase = criterion == LogCriterion::Phrase;
    const bool user = criterion == LogCriterion::ByUser;
    for (QWidget *w : {static_cast<QWidget *>(lblFrom), static_cast<QWidget *>(dtpFrom),
                       static_cast<QWidget *>(lblTo), static_cast<QWidget *>(dtpTo)})
        w->setVisible(dates);
    lblPhrase->setVisible(phrase);
    edPhrase->setVisible(phrase);
    lblUserName->setVisible(user);
    cboUserName->setVisible(user);
    // One account's log has one layout and one order.
    const bool thisAccount = criterion == LogCriterion::ThisAccount;
    if (thisAccount) {
        rgReportLayout->setItemIndex(0);
        rgSortOrder->setItemIndex(0);
    }
    // For This Account Only both groups are forced to their first item and disabled; any other
    // criterion enables them again.
    rgReportLayout->setEnabled(!thisAccount);
    rgSortOrder->setEnabled(!thisAccount);
    if (phrase)
        edPhrase->setFocus();
}

void ActivityLogReportDialog::btnOKClick()
{
    // Build decides the outcome. CurrentAccount calls the viewer callback and rejects, so nothing
    // is printed. InvalidRange keeps the dialog open. EmptyPhrase beeps, warns and rejects. Only
    // Statement applies the query and accepts.
    const LogReportQuery query = ActivityLogReport::Build(choice());
    switch (query.outcome) {
    case LogReportQuery::CurrentAccount:
        if (viewCurrentAccountLog)
            viewCurrentAccountLog();
        reject();
        return;
    case LogReportQuery::InvalidRange:
        ZQXTaskDlg(QStringLiteral("\"From Date\" can't be after the \"To Date\"."), mtError, tcbOk, QString(),
                   QStringLiteral("Invalid Range."));
        return;
    case LogReportQuery::EmptyPhrase:
        QApplication::beep();
        ZQXTaskDlg(QStringLiteral("Please enter the phrase you wish to find."), mtError, tcbOk, QString(), QString());
        reject();
        return;
    case LogReportQuery::Statement:
        break;
    }
    ActivityLogReport::Apply(m_dm, query);
    accept();
}

void RunActivityLogReportSelector(DataModule &dm, QWidget *parent, const std::function<void()> &viewCurrentAccountLog)
{
    // The selector lives in its own scope and is destroyed before printing. The page-break choice
    // is read out of it beforehand.
    bool pageBreak = false;
    {
        ActivityLogReportDialog selector(dm, parent);
        selector.viewCurrentAccountLog = viewCurrentAccountLog;
        CenterFormOnMainForm(&selector);
        if (selector.exec() != QDialog::Accepted)
            return;
        pageBreak = selector.pageBreakOnAccount();
    }
    Dataset &report = *dm.qRptActLog;
    try {
        report.open();
        ActivityLogReport::Print(report, pageBreak);
    } catch (const std::exception &e) {
        // The report is closed on both paths. The user history records the report only when
        // opening and printing succeeded.
        report.close();
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
        return;
    }
    report.close();
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Report"), QStringLiteral("Activity Log."),
                   0);
}

} // namespace zqx::accounts
