#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace zqx {

class Dataset;

// Picks the contact person among an account's members. The caller fills
// cboSelect (addMember: text and key); after OK the "Tag" property of
// cboSelect holds the key of the chosen member (selectedKey).
class SelectMemberDialog : public QDialog
{
    Q_OBJECT
public:
    // `q` is a query on that connection for the caller's use.
    explicit SelectMemberDialog(const QString &connectionName, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *cboSelect = nullptr;
    Dataset *q = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    void addMember(const QString &text, int key);
    int selectedKey() const;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace zqx
