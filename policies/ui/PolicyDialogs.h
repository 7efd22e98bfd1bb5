#pragma once
#include "policies/PolicyCounts.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;

namespace zqx {

class DataBinder;
class DataModule;
class MoneyEdit;
class NullableDateEdit;

// A check list of policies in a report view with grid lines: the caller sets
// the caption and columns, adds one item per policy (checked or not), shows
// it and reads the checked rows after OK. An extra button (closing with
// ExtraButton) serves the "Purge" of the deleted policies.
class PolicyCheckListDialog : public QDialog
{
    Q_OBJECT
public:
    enum { ExtraButton = 8 };
    explicit PolicyCheckListDialog(QWidget *parent = nullptr);

    void setText(const QString &text);
    void setOkCaption(const QString &caption);
    void showExtraButton(const QString &caption, const QString &hint);
    // Title and width of each column; width 0 fills the rest.
    void setColumns(const QList<QPair<QString, int>> &columns);
    void addItem(const QStringList &texts, bool checked);
    void setChecked(int row, bool checked);
    QList<int> checkedRows() const;

    QTreeWidget *lstPols = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnExtra = nullptr;

private:
    QLabel *m_text = nullptr;
};

// "Policy Counts.": the counts by line and status and the summary under them.
class PolicyCountsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PolicyCountsDialog(const PolicyCounts &counts, QWidget *parent = nullptr);
    QTableWidget *sgCounts = nullptr;
    QLabel *lblSummary = nullptr;
};

// "Edit Claim Record": live editing of the current claim row; the account
// screen's grid saves or discards.
class ClaimRecordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ClaimRecordDialog(DataModule &dm, QWidget *parent = nullptr);
    QComboBox *cboCarrier = nullptr;
    QComboBox *cboLossType = nullptr;
    static QStringList LossTypes();

private:
    DataBinder *m_binder = nullptr;
};

// "Lapse Alert": cancel date, amount due and payment due date.
class LapseAlertDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LapseAlertDialog(QWidget *parent = nullptr);
    NullableDateEdit *edCanDate = nullptr;
    MoneyEdit *edAmtDue = nullptr;
    NullableDateEdit *edDueDate = nullptr;
    QLabel *lblDueDate = nullptr;
};

// "Policy Cancel Pro/Short Rate": a premium-finance policy with its term and
// premium, and the short-rate percentage of the chosen method.
class CancelRatingDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CancelRatingDialog(DataModule &dm, QWidget *parent = nullptr);
    QComboBox *cbbLookupPolicy1 = nullptr;
    QSpinBox *cxspndTerm1 = nullptr;
    QLineEdit *edtPremium = nullptr;
    QComboBox *cboFactor = nullptr;
    QSpinBox *edtSRPercent1 = nullptr;
    NullableDateEdit *edCancelDate = nullptr;
    NullableDateEdit *edEffective = nullptr;
    NullableDateEdit *edExpiration = nullptr;

    // The percentage of each method, in list order; none chosen gives 100.
    static int FactorPercent(int index);
    void cbbLookupPolicy1PropertiesCloseUp();
    void cboFactorPropertiesCloseUp();

private:
    DataModule &m_dm;
};

} // namespace zqx
