#pragma once
#include "accounting/CommissionSetup.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace zqx {

// "Commission Wizard": adds, changes or deletes one commission setup row,
// step by step: carrier, policy type, policy name, (fire) standard limits,
// then the rates, tiers and cutoff days. Nothing is written before Finish
// or Delete.
class CommissionWizardDialog : public QDialog
{
    Q_OBJECT
public:
    enum Page { CarrierPage, TypePage, NamePage, FirePage, CommissionPage };

    CommissionWizardDialog(const QString &connectionName, const QDate &today, QWidget *parent = nullptr);

    Page page() const;
    QString footerText() const;

    // Run by the "click here" link after the wizard closes: opens the master
    // carrier list.
    std::function<void()> openCarrierList;

    void next();     // "&Next" / "&Finish"
    void previous(); // "&Previous"
    void deleteSetup();

private:
    QWidget *buildCarrierPage();
    QWidget *buildTypePage();
    QWidget *buildNamePage();
    QWidget *buildFirePage();
    QWidget *buildCommissionPage();
    QWidget *buildTierGroup(const QString &title, bool renewal);
    void loadCarriers();
    void loadPolicyNames();
    void showPage(Page page);
    void problem(const QString &text);
    void enterCommissionPage();
    void showSetup();
    void enableTiers(bool renewal);
    CommissionSetup collect() const;
    void finish();
    QString riskClass() const;

    QString m_connection;
    QDate m_today;
    CommissionSetup m_setup;
    bool m_existing = false;

    QStackedWidget *m_pages;
    QLabel *m_footer;
    QPushButton *m_previous;
    QPushButton *m_next;
    QPushButton *m_cancel;
    QPushButton *m_delete;

    QListWidget *m_carriers;
    QLabel *m_typeInstruction;
    QButtonGroup *m_types;
    QLabel *m_otherTypeLabel;
    QLineEdit *m_otherType;
    QRadioButton *m_chooseExisting;
    QRadioButton *m_addNew;
    QListWidget *m_policies;
    QLineEdit *m_newName;
    QCheckBox *m_autoUpdate;
    QLineEdit *m_fire[9];
    QLabel *m_heading;
    QLineEdit *m_commissionName;
    QComboBox *m_tierCount[2];
    QLineEdit *m_rate[2][5];
    QLineEdit *m_start[2][5];
    QLabel *m_rateLabel[2][5];
    QLabel *m_startLabel[2][5];
    QComboBox *m_cutoff[12];
};

} // namespace zqx
