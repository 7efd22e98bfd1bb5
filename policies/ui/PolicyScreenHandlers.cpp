// The conveniences of every policy screen: activation and saving on leaving,
// the date shortcuts, the status switch on the premium, the premium repair,
// the carrier and policy-name look-ups, the carrier site, the ACORD forms,
// keys, hints and dropped values.
#include "policies/ui/PolicyScreen.h"

#include "accounts/PolicySummaryRules.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"
#include "core/data/DatasetModel.h"
#include "core/ui/DataBinder.h"
#include "core/ui/GridSettings.h"
#include "forms/InsuranceFormsServices.h"
#include "policies/PolicyChildRules.h"
#include "policies/PolicyDataRules.h"
#include "policies/PolicyHelpers.h"
#include "policies/PolicyNumbers.h"
#include "policies/ui/NullableEditors.h"
#include "shell/ShellGlobals.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QToolTip>

namespace zqx {

namespace {

// Shows an exception's text as an error dialog, decoded with the local 8-bit codec. A SilentAbort
// is dropped without any message, so callers can route every caught exception through here.
void reportError(const std::exception &e)
{
    if (dynamic_cast<const SilentAbort *>(&e))
        return;
    ZQXShowMessage(QString::fromLocal8Bit(e.what()), mtError);
}

} // namespace

// ---- state

bool PolicyScreen::policyEditing() const
{
    const Dataset &ds = policies();
    // Only an open dataset in Edit or Insert state counts as editing. A closed dataset, or one in
    // browse state, returns false.
    return ds.isActive() && (ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert);
}

// Puts the policy row into an editable state before fields are written. It does nothing when a row
// is already being edited, appends a new row when the dataset is empty, and otherwise edits the
// current row. The date shortcuts and cboCarrierExit call it before their setAs calls.
void PolicyScreen::editPolicy()
{
    Dataset &ds = policies();
    if (policyEditing())
        return;
    if (ds.isEmpty())
        ds.append();
    else
        ds.edit();
}

void PolicyScreen::postPolicy()
{
    if (!policyEditing())
        return;
    // A SilentAbort is treated as a finished save when the dataset has left Edit or Insert
    // afterwards. If the row is still being edited, it is rethrown: callers' catch blocks then
    // skip their remaining steps, and reportError shows no message for it.
    try {
        policies().post();
    } catch (const SilentAbort &) {
        // The duplicate rule saved the row under a temporary number.
        if (policyEditing())
            throw;
    }
}

QDate PolicyScreen::today() const
{
    // Dates and times come from policyClockNow, so the date shortcuts and the effective-time stamp
    // share one clock.
    return policyClockNow().date();
}

void PolicyScreen::setCountPanel(const QString &text)
{
    m_countPanel->setText(text);
}

void PolicyScreen::setUndeleteEnabled(bool enabled)
{
    // Some screens have no undelete control, so a null pointer is skipped rather than
    // dereferenced.
    if (m_undelete)
        m_undelete->setEnabled(enabled);
}

QString PolicyScreen::carrierText() const
{
    // Returns an empty string when there is no CARRIER editor or it is not a combo box. Callers
    // pass that empty text on to the look-ups unchanged.
    auto *carrier = qobject_cast<QComboBox *>(editorOf(QStringLiteral("CARRIER")));
    return carrier ? carrier->currentText() : QString();
}

// ---- activation

void PolicyScreen::showEvent(QShowEvent *event)
{
    // The base handler runs first, then the screen attaches to its MDI area. Grid layouts are
    // restored last, reading what storeGridLayouts saved on close.
    QWidget::showEvent(event);
    watchSubWindow();
    setWindowTitle(m_description.captionWord + Session.AccountCaption);
    restoreGridLayouts();
}

void PolicyScreen::hideEvent(QHideEvent *event)
{
    // Nothing is saved on hiding; saving happens in FormDeactivate and closeEvent.
    QWidget::hideEvent(event);
}

void PolicyScreen::watchSubWindow()
{
    // m_subWindow is set only here, so the ancestor search and the signal connection happen once
    // per screen, however often it is shown.
    if (m_subWindow)
        return;
    for (QWidget *p = parentWidget(); p; p = p->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(p)) {
            m_subWindow = sub;
            break;
        }
    // Outside an MDI area there is no activation signal, so FormActivate and FormDeactivate never
    // run on their own.
    if (!m_subWindow || !m_subWindow->mdiArea())
        return;
    // m_active guards both branches, so repeated activation signals do not rerun FormActivate or
    // FormDeactivate.
    connect(m_subWindow->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *active) {
        if (active == m_subWindow) {
            if (!m_active)
                FormActivate();
        } else if (m_active) {
            FormDeactivate();
        }
    });
    // The signal reports only later changes, so a sub-window that is already active is activated
    // here.
    if (m_subWindow->mdiArea()->activeSubWindow() == m_subWindow)
        FormActivate();
}

void PolicyScreen::FormActivate()
{
    m_active = true;
    applyUserCaptions();
    if (m_legend)
        m_legend->moveCursor(QTextCursor::Start);
    // The current policy number is registered only when the description has an activeCode and the
    // dataset holds a row.
    if (!m_description.activeCode.isEmpty() && policies().isActive() && !policies().isEmpty())
        RegisterActivePolicy(m_description.activeCode,
                             policies().field(QLatin1String(line().numberColumn)).asString());
    // Only combo boxes whose "members" property is true are refilled with member names on each
    // activation.
    for (QWidget *w : std::as_const(m_editors))
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->property("members").toBool())
            fillMemberNames(combo);
    lineActivated();
}

void PolicyScreen::FormDeactivate()
{
    // m_active is cleared before saving, even if the save fails, so the next activation signal
    // runs FormActivate again.
    m_active = false;
    try {
        postPolicy();
    } catch (const std::exception &e) {
        reportError(e);
        // A failed post returns before SaveTheChildren, so child rows are not saved behind a
        // policy row that did not post.
        return;
    }
    PolicyDataRules::of(m_dm).children().SaveTheChildren();
}

void PolicyScreen::closeEvent(QCloseEvent *event)
{
    // Layouts are stored before the datasets are touched. checkBrowseMode and SaveTheChildren are
    // not wrapped in try, and the close is always accepted.
    storeGridLayouts();
    m_binder->dataset().checkBrowseMode();
    PolicyDataRules::of(m_dm).children().SaveTheChildren();
    event->accept();
}

void PolicyScreen::storeGridLayouts()
{
    // The fee grid is optional; every child grid is handled whether or not a fee grid exists.
    if (m_feeGrid)
        SaveGridSettings(m_feeGrid);
    for (QTableView *grid : std::as_const(m_childGrids))
        SaveGridSettings(grid);
}

void PolicyScreen::restoreGridLayouts()
{
    if (m_feeGrid)
        RestoreGridSettings(m_feeGrid);
    for (QTableView *grid : std::as_const(m_childGrids))
        RestoreGridSettings(grid);
}

// ---- dates

void PolicyScreen::setShortcutDates(const ShortcutDates &dates)
{
    editPolicy();
    Dataset &ds = policies();
    // Only valid dates are written, so an invalid QDate leaves that field as it was. For example,
    // the effective double-click passes {invalid, today, invalid} and changes only EFFECTIVE.
    if (dates.inception.isValid())
        ds.field(QStringLiteral("INCEPTION")).setAsDate(dates.inception);
    if (dates.effective.isValid())
        ds.field(QStringLiteral("EFFECTIVE")).setAsDate(dates.effective);
    if (dates.renewal.isValid())
        ds.field(QStringLiteral("RENEWAL")).setAsDate(dates.renewal);
    // The nullable editors are refreshed because the fields were changed directly on the dataset
    // rather than through the editors.
    m_nullable->refresh();
}

void PolicyScreen::cboEffectiveDateDblClick()
{
    setShortcutDates({QDate(), today(), QDate()});
}

void PolicyScreen::cboEffectiveTimeDblClick()
{
    // Lines whose effectiveTime is None ignore the double-click entirely and do not enter edit
    // mode.
    if (line().effectiveTime == EffectiveTimeKind::None)
        return;
    editPolicy();
    DatasetField &time = policies().field(QStringLiteral("EFFECTIVETIME"));
    const QDateTime now = policyClockNow();
    // A DateTime field receives the full current timestamp; any other kind receives only the time
    // of day.
    if (time.kind() == DatasetField::Kind::DateTime)
        time.setAsDateTime(now);
    else
        time.setAsTime(now.time());
    m_nullable->refresh();
}

void PolicyScreen::cboInceptionDateDblClick()
{
    // InceptionShortcut derives the dates from the policy period, today and the line's default
    // term. The effective time is then stamped as well, when the line has one.
    setShortcutDates(InceptionShortcut(policyPeriod(), today(), line().defaultTermMonths));
    if (line().effectiveTime != EffectiveTimeKind::None)
        cboEffectiveTimeDblClick();
}

void PolicyScreen::cboRenewalDateDblClick()
{
    const Dataset &ds = policies();
    // EFFECTIVE is read only when a row exists or is being inserted; otherwise RenewalShortcut
    // receives an invalid date.
    const bool has = ds.isActive() && (!ds.isEmpty() || policyEditing());
    const QDate effective = has ? ds.field(QStringLiteral("EFFECTIVE")).asDate() : QDate();
    setShortcutDates(RenewalShortcut(effective, policyPeriod(), today(), line().defaultTermMonths));
}

QVariant PolicyScreen::policyPeriod() const
{
    const Dataset &ds = policies();
    // Returns a null QVariant when the dataset is closed, when it is empty with no row being
    // inserted, or when POLPERIOD is absent or null. findField lets lines without that column
    // still use the shortcuts.
    if (!ds.isActive() || (ds.isEmpty() && !policyEditing()))
        return {};
    const DatasetField *f = ds.findField(QStringLiteral("POLPERIOD"));
    return f && !f->isNull() ? f->value() : QVariant();
}

// ---- status and premium

void PolicyScreen::cboStatusPropertiesChange()
{
    auto *status = qobject_cast<QComboBox *>(editorOf(QStringLiteral("STATUS")));
    // Does nothing unless the shell setting StatusChangesPremium is on and a STATUS combo box
    // exists.
    if (!Shell.StatusChangesPremium || !status)
        return;
    const QString text = status->currentText().trimmed();
    // Only a trimmed status text beginning with an upper-case 'I' clears the premium. The test is
    // case-sensitive, so a lower-case 'i' leaves the premium unchanged.
    if (text.isEmpty() || !text.startsWith(QLatin1Char('I')))
        return;
    if (auto *premium = qobject_cast<MoneyEdit *>(editorOf(QStringLiteral("PREMIUM"))))
        premium->enterAmount(Money());
}

std::optional<Money> PolicyScreen::premiumRejected(const QString &text)
{
    // Returns nullopt when the text needs no repair. Otherwise it shows the repair message and
    // returns the repaired amount for the caller to use instead.
    if (!PremiumNeedsRepair(text))
        return std::nullopt;
    ZQXTaskDlg(PremiumRepairMessage(), mtError, tcbOk, QStringLiteral("Error"), PremiumRepairTitle());
    return RepairPremiumText(text);
}

// ---- carrier and policy name

void PolicyScreen::cboPolNamePropertiesInitPopup()
{
    auto *names = qobject_cast<QComboBox *>(editorOf(QStringLiteral("POLICYNAME")));
    if (!names)
        return;
    // GetPolicyList runs with the current carrier and the screen's risk class before qLUPolNames
    // is read. Item names are trimmed.
    GetPolicyList(carrierText(), m_description.riskClass);
    const QString text = names->currentText();
    // Signals are blocked while the list is cleared and refilled, so change handlers do not fire.
    // The typed text is put back with no item selected.
    names->blockSignals(true);
    names->clear();
    if (Dataset *list = m_dm.qLUPolNames; list && list->isActive())
        for (list->first(); !list->eof(); list->next())
            names->addItem(list->field(QStringLiteral("POLNAME")).asString().trimmed());
    names->setCurrentIndex(-1);
    names->setEditText(text);
    names->blockSignals(false);
}

void PolicyScreen::cboCarrierExit()
{
    auto *names = qobject_cast<QComboBox *>(editorOf(QStringLiteral("POLICYNAME")));
    // Acts only when the policy name is blank and GetPolicyName finds one for the carrier, so a
    // name the user typed is never overwritten.
    if (!names || !names->currentText().trimmed().isEmpty())
        return;
    const QString name = GetPolicyName(carrierText(), m_description.riskClass);
    if (name.isEmpty())
        return;
    try {
        editPolicy();
        const QString carrier = carrierText();
        policies().field(QStringLiteral("CARRIER")).setAsString(carrier);
        policies().field(QStringLiteral("POLICYNAME")).setAsString(name);
        postPolicy();
    } catch (const std::exception &e) {
        reportError(e);
    }
    // The binder is refreshed even after a reported error, so the editors show what the dataset
    // now holds.
    m_binder->refresh();
}

void PolicyScreen::btnCarrierListClick()
{
    // Triggers the main window's carrier-list action by object name, when it exists. fillLookups
    // then reloads the lists either way, so edits to the carrier list appear in this screen.
    if (QWidget *main = window())
        if (auto *action = main->findChild<QAction *>(QStringLiteral("mnuEditCarrierList1")))
            action->trigger();
    fillLookups();
}

void PolicyScreen::btnCCarrierURLClick()
{
    try {
        postPolicy();
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    const Dataset &ds = policies();
    // The policy number is empty when there is no row. The agency id is filled only from an open
    // household dataset that has a row and an AGENCYID column.
    const QString polNum = ds.isActive() && !ds.isEmpty() ? ds.field(QStringLiteral("POLNUM")).asString() : QString();
    QString agencyId;
    if (m_dm.qHousehold && m_dm.qHousehold->isActive() && !m_dm.qHousehold->isEmpty())
        if (const DatasetField *f = m_dm.qHousehold->findField(QStringLiteral("AGENCYID")))
            agencyId = f->asString();
    accounts::OpenCarrierPortavelBrowser(m_dm, carrierText(), agencyId, polNum);
}

void PolicyScreen::AcordForm1Click()
{
    // Lines without an ACORD table only show their print message, when they have one, and stop.
    if (m_description.acordTable.isEmpty()) {
        if (!m_description.printMessage.isEmpty())
            ZQXTaskDlg(m_description.printMessage, mtInformation, tcbOk, {}, m_description.printTitle);
        return;
    }
    try {
        postPolicy();
    } catch (const std::exception &e) {
        reportError(e);
        return;
    }
    const Dataset &ds = policies();
    // A missing row, or one whose PK_ID is still null because it was never saved, gets a warning
    // titled with the upper-cased line caption instead of opening the forms.
    if (!ds.isActive() || ds.isEmpty() || ds.field(QStringLiteral("PK_ID")).isNull()) {
        ZQXTaskDlg(QStringLiteral("Make certain all policy information has been entered before trying to print an ACORD "
                                  "form.\r\rThe more information entered on the policy screen, the less you need to "
                                  "enter on the ACORD Form."),
                   mtWarning, tcbOk, QStringLiteral("MISSING ") + QString::fromUtf8(line().caption).toUpper() + QStringLiteral(" POLICY"),
                   QStringLiteral("Policy blank or not saved."));
        return;
    }
    InsuranceFormsRequest request;
    // The account key and policy key are passed as decimal strings. The lender key is set only for
    // lines that have a LENDER1_ID column.
    request.accountKey = QString::number(ds.field(QStringLiteral("FK_ID")).asInteger());
    request.policyKey = QString::number(ds.field(QStringLiteral("PK_ID")).asInteger());
    request.policyTable = m_description.acordTable;
    request.userCode = grUser.ProducerCode;
    if (const DatasetField *lender = ds.findField(QStringLiteral("LENDER1_ID")))
        request.lenderKey = lender->asString();
    request.alias = Session.DBAlias;
    insuranceFormsServices().openAcordForms(request);
}

void PolicyScreen::btnRenewInfoClick()
{
    ZQXTaskDlg(RenewalInfoText(m_description.renewalNote), mtInformation, tcbOk, {}, m_description.renewalTitle);
}

void PolicyScreen::Save1Click()
{
    try {
        // Controls are re-enabled on both the normal path and the error path, so a failed post
        // does not leave bound controls disabled.
        policies().disableControls();
        postPolicy();
        policies().enableControls();
    } catch (const std::exception &e) {
        policies().enableControls();
        reportError(e);
    }
}

void PolicyScreen::NewPolicy1Click()
{
    try {
        // Errors from append are reported here; a SilentAbort passes without a message.
        policies().append();
    } catch (const std::exception &e) {
        reportError(e);
    }
}

// ---- keys

void PolicyScreen::focusLandingField()
{
    if (m_landing)
        m_landing->setFocus(Qt::OtherFocusReason);
}

void PolicyScreen::redoLastQuery()
{
    QWidget *main = window();
    if (!main)
        return;
    // Focus moves to the main window's widget named LZ before the replay action fires. Each step
    // is skipped when its object is not found.
    if (QWidget *lz = main->findChild<QWidget *>(QStringLiteral("LZ")))
        lz->setFocus(Qt::OtherFocusReason);
    if (auto *action = main->findChild<QAction *>(QStringLiteral("mnuReplayLastQuery1")))
        action->trigger();
}

void PolicyScreen::keyPressEvent(QKeyEvent *event)
{
    // The query replay needs Control with no other modifier. F12 focuses the landing field with
    // any modifiers. Every other key goes to the base handler.
    if (event->key() == Qt::Key_Q && event->modifiers() == Qt::ControlModifier) {
        redoLastQuery();
        return;
    }
    if (event->key() == Qt::Key_F12) {
        focusLandingField();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- events of the controls

bool PolicyScreen::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *owner = widget;
    // A child of a combo box, such as its line edit, is mapped to the combo, so events on either
    // resolve to the same column in m_editors. Unregistered widgets get an empty column.
    if (widget && qobject_cast<QComboBox *>(widget->parentWidget()))
        owner = widget->parentWidget();
    const QString column = owner ? m_editors.key(owner) : QString();

    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (column == QLatin1String("EFFECTIVE")) {
            cboEffectiveDateDblClick();
            return true;
        }
        if (column == QLatin1String("EFFECTIVETIME")) {
            cboEffectiveTimeDblClick();
            return true;
        }
        if (column == QLatin1String("INCEPTION")) {
            cboInceptionDateDblClick();
            return true;
        }
        if (column == QLatin1String("RENEWAL")) {
            cboRenewalDateDblClick();
            return true;
        }
        // Other nullable date editors are handed to dateDoubleClicked, which decides whether the
        // event is consumed.
        if (qobject_cast<NullableDateEdit *>(owner) && dateDoubleClicked(column))
            return true;
        // A double-click in the number column's line edit selects its whole text.
        if (column == QLatin1String(line().numberColumn) && qobject_cast<QLineEdit *>(widget)) {
            static_cast<QLineEdit *>(widget)->selectAll();
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (column == QLatin1String("CARRIER"))
            m_carrierOnEntry = carrierText();
        if (watched == m_feeGrid)
            feesEnter();
        else if (m_childGrids.contains(qobject_cast<QTableView *>(watched))) {
            auto *grid = static_cast<QTableView *>(watched);
            // Focus on a child grid runs the missing-parent check with that grid's dataset. The
            // dataset is passed as null when the model is not a DatasetModel.
            auto *model = grid->model() ? qobject_cast<DatasetModel *>(grid->model()) : nullptr;
            try {
                PolicyDataRules::of(m_dm).children().HandleMissingParentPolicy(policies(), model ? &model->dataset() : nullptr);
            } catch (const std::exception &e) {
                reportError(e);
            }
        }
        break;
    case QEvent::FocusOut:
        // Focus moving to a child of the carrier widget, such as its popup, is not a leave.
        // cboCarrierExit is queued so it runs after the focus change has finished, not inside this
        // event.
        if (column == QLatin1String("CARRIER") && !(widget && widget->isAncestorOf(QApplication::focusWidget())))
            QMetaObject::invokeMethod(this, [this] { cboCarrierExit(); }, Qt::QueuedConnection);
        break;
    case QEvent::Enter:
    case QEvent::ToolTip:
        if (owner && !column.isEmpty()) {
            auto *edit = qobject_cast<QLineEdit *>(widget);
            if (!edit)
                if (auto *combo = qobject_cast<QComboBox *>(owner))
                    edit = combo->lineEdit();
            if (edit) {
                // The tooltip shows the full text when it is wider than the field minus 8 pixels.
                // For example, 120-pixel text in a 100-pixel field gives 120 > 92, so the tooltip
                // is set. Narrower text clears the tooltip, except on CARRIER and POLPERIOD, whose
                // tooltips are left alone.
                const bool tooWide = edit->fontMetrics().horizontalAdvance(edit->text()) > edit->width() - 8;
                if (tooWide)
                    owner->setToolTip(edit->text());
                else if (column != QLatin1String("CARRIER") && column != QLatin1String("POLPERIOD"))
                    owner->setToolTip(QString());
            }
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Drags are accepted only by editors that accept drops, and only when the drag carries
        // text.
        if (owner && owner->acceptDrops() && drag->mimeData()->hasText()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!owner || !owner->acceptDrops() || !drop->mimeData()->hasText())
            break;
        const QString text = drop->mimeData()->text();
        // POLNUM and PREMIUM have their own drop handlers. Any other column is passed by name to
        // the date drop handler.
        if (column == QLatin1String("POLNUM"))
            DMTgtPolNumDrop(text);
        else if (column == QLatin1String("PREMIUM"))
            DMPremiumTargetDrop(text);
        else
            DBDateTargetDrop(column, text);
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    // Events not consumed above go on to the base filter.
    return QWidget::eventFilter(watched, event);
}

} // namespace zqx
