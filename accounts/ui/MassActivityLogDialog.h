#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zqx {
class DataModule;
}

namespace zqx::accounts {

// "Mass Activity Log": the event, user and entry that a campaign writes for
// each of its recipients. The opener pre-fills the event and the entry, and
// on Accepted reads event(), user() and notes(); the dialog writes nothing.
class MassActivityLogDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxNotesLength = 1022;

    explicit MassActivityLogDialog(DataModule &dm, QWidget *parent = nullptr);
    ~MassActivityLogDialog() override;

    QLineEdit *edEvent = nullptr;
    QComboBox *cboUser = nullptr;
    QPlainTextEdit *mmoNotes = nullptr;
    QLabel *lblTimeStamp = nullptr;
    QPushButton *btnLog = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSpellCheck = nullptr;

    QString event() const;
    QString user() const;
    QString notes() const;

    // The first showing's work (the show event runs it once).
    void FormShow();
    // Accepts when user, event and entry are all given; says what is missing
    // otherwise.
    void btnLogClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepWithinLimit();

    DataModule &m_dm;
    bool m_shown = false;
};

} // namespace zqx::accounts
