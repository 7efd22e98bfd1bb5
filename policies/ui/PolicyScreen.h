#pragma once
#include "core/app/Money.h"
#include "policies/ui/PolicyScreenDescription.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTextBrowser;
class QToolButton;

namespace zqx {

class DataBinder;
class DataModule;
class Dataset;
class DatasetModel;
class DatasetNavigator;
class DatasetUse;
class MoneyEdit;
class NullableDateEdit;
class NullableEditorBinder;
class NullableTimeEdit;

// The policy screen of one line of business: the account's policies of the
// line, one at a time, through the data module's dataset of the line. Built
// from the line's descriptor and its screen description: the common header
// (the fields the line has), the line's own field groups, the tabs (field
// pages, child grids, fees, user fields), the navigator with the count panel
// and the line's menu. Every convenience of the screens is here once: save on
// leaving, date shortcuts, the status switch on the premium, the premium
// repair, the carrier and policy-name look-ups, the carrier site, the ACORD
// forms, the renewal help, the long-text hints, Ctrl+Q and F12, fee posting,
// and the commands (undelete and purge, reassign, rewrite, dropped values).
// A line with behaviour of its own derives from it.
class PolicyScreen : public QWidget
{
    Q_OBJECT
public:
    PolicyScreen(DataModule &dm, PolicyScreenDescription description, QWidget *parent = nullptr);
    ~PolicyScreen() override;

    const PolicyScreenDescription &description() const { return m_description; }
    const PolicyLine &line() const;
    Dataset &policies() const;
    Dataset *fees() const;
    DataModule &dm() const { return m_dm; }

    // The control bound to a column of the policy (header or own field).
    QWidget *editorOf(const QString &column) const;
    QLabel *captionOf(const QString &column) const;
    QTabWidget *pageControl() const { return m_pages; }
    QTableView *feeGrid() const { return m_feeGrid; }
    QPushButton *postButton() const { return m_btnPostFees; }
    QMenu *lineMenu() const { return m_menu; }

    // ---- what the data module writes
    void setCountPanel(const QString &text);
    void setUndeleteEnabled(bool enabled);
    QString carrierText() const;

    // ---- handlers (each screen has them once, here)
    void FormActivate();
    void FormDeactivate();
    void cboEffectiveDateDblClick();
    void cboEffectiveTimeDblClick();
    void cboInceptionDateDblClick();
    void cboRenewalDateDblClick();
    void cboStatusPropertiesChange();
    // The premium editor refused `text`: repaired when it held "$" or ",".
    std::optional<Money> premiumRejected(const QString &text);
    void cboCarrierExit();
    void cboPolNamePropertiesInitPopup();
    void btnCarrierListClick();
    void btnCCarrierURLClick();
    void AcordForm1Click();
    void btnRenewInfoClick();
    void Save1Click();
    void NewPolicy1Click();
    void redoLastQuery();
    void focusLandingField();
    virtual void ApplyDropDownLists();

    // ---- commands
    void mnuUndeletePolicyClick();
    void MovetonewAccount1Click();
    void RewriteCopythispolicy1Click();
    // Dropped text; true when taken.
    bool DBDateTargetDrop(const QString &column, const QString &text);
    bool DMTgtPolNumDrop(const QString &text);
    bool DMPremiumTargetDrop(const QString &text);

    // ---- fees
    void feesEnter();
    void btnPostFeesClick();
    void updatePostButton();

    // Reads the agency's captions of the user fields again.
    void applyUserCaptions();

protected:
    // A line's own behaviour on activation.
    virtual void lineActivated() {}
    // A double-click on a date box the pattern has no shortcut for; true
    // when the line took it.
    virtual bool dateDoubleClicked(const QString &column) { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // Building blocks a line's class may use.
    QWidget *makeFieldEditor(const ScreenField &field, QWidget *parent);
    void fillMemberNames(QComboBox *combo);
    QStringList memberNames() const;
    // The key of the member at that position of the member boxes; 0 for none.
    qint64 memberKeyAt(int index) const { return index >= 0 && index < m_memberKeys.size() ? m_memberKeys[index] : 0; }
    // Starts an edit of the policy (a new one when there is none).
    void editPolicy();
    bool policyEditing() const;
    void postPolicy();
    QDate today() const;
    QVariant policyPeriod() const;

    DataBinder *binder() const { return m_binder; }
    NullableEditorBinder *nullableBinder() const { return m_nullable; }
    QLineEdit *landingField() const { return m_landing; }

private:
    void build();
    QWidget *buildHeader();
    QWidget *buildGroup(const ScreenGroup &group);
    QWidget *buildTab(const ScreenTab &tab);
    QWidget *buildFeesTab();
    QWidget *buildUserFieldsTab();
    QWidget *buildChildGrid(const ScreenTab &tab);
    QWidget *buildMemoTab(const ScreenTab &tab);
    void buildMenu();
    void fillLookups();
    void setShortcutDates(const ShortcutDates &dates);
    void watchSubWindow();
    void storeGridLayouts();
    void restoreGridLayouts();
    void showDropError(const QString &text);
    QString moveMessage() const;
    QString copyMessage() const;
    void applyCarrierListStyle();

    DataModule &m_dm;
    PolicyScreenDescription m_description;
    std::vector<std::unique_ptr<DatasetUse>> m_uses;
    DataBinder *m_binder = nullptr;
    NullableEditorBinder *m_nullable = nullptr;
    QHash<QString, QWidget *> m_editors;
    QHash<QString, QLabel *> m_captions;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_undelete = nullptr;
    DatasetNavigator *m_navigator = nullptr;
    QLabel *m_countPanel = nullptr;
    QLineEdit *m_landing = nullptr;
    QTabWidget *m_pages = nullptr;
    QTableView *m_feeGrid = nullptr;
    DatasetModel *m_feeModel = nullptr;
    QPushButton *m_btnPostFees = nullptr;
    QTextBrowser *m_legend = nullptr;
    QList<QTableView *> m_childGrids;
    QCheckBox *m_ud1 = nullptr;
    QCheckBox *m_ud2 = nullptr;
    QLabel *m_ud3 = nullptr;
    QLabel *m_ud4 = nullptr;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_active = false;
    QString m_carrierOnEntry;
    mutable QList<qint64> m_memberKeys;
};

} // namespace zqx
