#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zqx {

class RadioGroup;

// The "Select" list: the caller sets the caption and Prompt, shows either
// RadioButtons or CheckBoxes (both hidden at first) and fills it, may show the
// vesting options (showVestingOptions), shows the dialog modally and reads
// the chosen radio item or the ticked items. OK is enabled once something is
// chosen. After each click on CheckBoxes its "Tag" property holds the number
// of ticked items, and the vesting options follow that number: "Married"
// for two or more, "Single" for one; the three phrases are ticked and
// enabled for two or more, cleared and disabled otherwise.
class RadioOrCheckDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RadioOrCheckDialog(QWidget *parent = nullptr);

    QLabel *Prompt = nullptr;
    QListWidget *CheckBoxes = nullptr;
    RadioGroup *RadioButtons = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QCheckBox *chkAccntOnly = nullptr;
    QRadioButton *rbMarried = nullptr;
    QRadioButton *rbSingle = nullptr;
    QCheckBox *chkJoint = nullptr;
    QCheckBox *chkEqual = nullptr;
    QCheckBox *chkInterests = nullptr;

    void addCheckItem(const QString &text, bool checked = false);
    QList<int> checkedItems() const;
    void showVestingOptions();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void radioClicked();
    void checksChanged();
    void accountOnlyClicked();
};

// Holds the "Select" dialog its callers show; they create and free it.
extern QPointer<RadioOrCheckDialog> dlgRadioOrCheck;

} // namespace zqx
