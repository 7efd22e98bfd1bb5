#pragma once
#include <QDate>
#include <QString>
#include <QTime>

// The appointment of 30 minutes with the current account, handed to the
// desktop's calendar as an iCalendar file, for the user to complete and save.
namespace zqx::correspondence {

struct AppointmentAccount
{
    QString firstName, lastName, entityName, address2, city, state, zip, phone;
};

struct Appointment
{
    QString subject;
    QString location;
    QString description; // lines joined with CR LF
    QDate date;
    QTime time;
    int minutes = 30;
};

// First and last name (one blank between when both), + " of " + entity when a
// name and an entity exist; the entity alone with no name; "Unknown" when all
// are empty.
QString appointmentSubject(const AppointmentAccount &account);

// The location button's rule: exactly "Here" is the office, anything else elsewhere.
bool isHere(const QString &location);

// The appointment as the dialog's OK makes it: "Here" is "My office" with no
// address in the body; elsewhere the typed location and the account's
// address lines.
Appointment makeAppointment(const AppointmentAccount &account, const QString &location, const QDate &date,
                            const QTime &time, const QString &productTitle, const QString &producerName);

// The appointment as an iCalendar (RFC 5545) text with one event: local
// start time, DURATION:PT30M, SUMMARY, LOCATION and DESCRIPTION.
QByteArray appointmentCalendar(const Appointment &appointment);

// Writes it to a file of its own in the per-user folder and opens it with the
// desktop's calendar. False after the "Outlook Unavailable" message when it
// cannot; `path` receives the file written.
bool showAppointment(const Appointment &appointment, QString *path = nullptr);

} // namespace zqx::correspondence
