#pragma once
#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zqx {
class DataBinder;
class DataModule;

namespace accounts {

// The account screen's "User Fields" tab: five texts edUser1..edUser5
// (SUSERDEFINED0..4) captioned by lblUserDefined0..4 and five check boxes
// ckUserDefined0..4 (BUSERDEFINED0..4, Y/N), numbered 1. to 10. Their
// captions are the agency's, which the screen's show puts on them by these
// names.
class UserFieldsTab : public QWidget
{
    Q_OBJECT
public:
    explicit UserFieldsTab(DataModule &dm, QWidget *parent = nullptr);

    QLineEdit *edit(int i) const { return m_edits.value(i); }        // 0..4
    QCheckBox *checkBox(int i) const { return m_checks.value(i); }   // 0..4
    QLabel *caption(int i) const { return m_captions.value(i); }     // 0..4

private:
    DataBinder *m_binder = nullptr;
    QList<QLineEdit *> m_edits;
    QList<QCheckBox *> m_checks;
    QList<QLabel *> m_captions;
};

} // namespace accounts
} // namespace zqx
