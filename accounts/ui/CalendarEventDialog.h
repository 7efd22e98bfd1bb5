#pragma once
#include "accounts/CalendarEvents.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace zqx::accounts {

// The event editor: caption, location, start and end, all day, the calendar
// it belongs to, the note, and how it repeats (daily, weekly on chosen days,
// monthly, yearly; every n; no end, an end date or a number of times). A new
// or edited event without a caption gets `emptyCaption` (the current
// account's name) when the editor opens.
class CalendarEventDialog : public QDialog
{
    Q_OBJECT
public:
    CalendarEventDialog(const CalendarEvent &event, const QList<CalendarResource> &resources,
                        const QString &emptyCaption, QWidget *parent = nullptr);

    // The event as edited (its id and kind kept).
    CalendarEvent event() const;
    // True when the user asked to delete it.
    bool deleteRequested() const { return m_delete; }

    QLineEdit *edCaption = nullptr;
    QLineEdit *edLocation = nullptr;
    QDateTimeEdit *edStart = nullptr;
    QDateTimeEdit *edFinish = nullptr;
    QCheckBox *cbAllDay = nullptr;
    QComboBox *cboResource = nullptr;
    QPlainTextEdit *mmoMessage = nullptr;
    QComboBox *cboRepeat = nullptr;
    QSpinBox *spnInterval = nullptr;
    QList<QCheckBox *> cbDays; // Monday .. Sunday
    QRadioButton *rbNoEnd = nullptr;
    QRadioButton *rbEndBy = nullptr;
    QRadioButton *rbEndAfter = nullptr;
    QDateEdit *edEndBy = nullptr;
    QSpinBox *spnCount = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDelete = nullptr;

private:
    void repeatChanged();
    void accept() override;

    CalendarEvent m_event;
    bool m_delete = false;
};

} // namespace zqx::accounts
