#pragma once
#include "accounts/UserDefinedFields.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QPushButton;

namespace zqx {

// "Empty User Defined Fields": the user picks one of the account's ten
// user-defined fields to empty in every account. The dialog only chooses;
// its caller empties the column. The list holds the ten captions in the
// order of UserFieldCaptionsInColumnOrder (check boxes 0..4, texts 5..9), so
// the chosen item index maps to bUserDefined0..4 and sUserDefined0..4, and
// columnAt() names the column of an index. "&Empty Now" is enabled exactly
// while an entry is chosen; when the captions cannot be read the user is told
// "Could not load field names." and the list stays empty.
class ClearUserFieldsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ClearUserFieldsDialog(const QString &connectionName, QWidget *parent = nullptr);

    QComboBox *cboFieldNames = nullptr;
    QPushButton *btnEmptyNow = nullptr;
    QPushButton *btnDontEmpty = nullptr;

    // The HOUSEHOLD column of a list index; empty for none.
    QString columnAt(int index) const;

private:
    void updateEmptyNow();

    QList<UserFieldCaption> m_fields;
};

} // namespace zqx
