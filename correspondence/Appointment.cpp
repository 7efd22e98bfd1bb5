/*
 * Turns an account and the dialog's choices into an appointment and hands it to the desktop
 * calendar. makeAppointment builds the subject, location and a CR LF body. appointmentCalendar
 * renders that as one iCalendar event with libical. showAppointment writes the text to a new .ics
 * file and asks the desktop to open it, showing one error dialog if any step fails.
 */
#include "correspondence/Appointment.h"

#include "correspondence/HandOffFiles.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "platform/DesktopLauncher.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryFile>
#include <QUuid>

#include <libical/ical.h>

namespace zqx::correspondence {

// Each part is trimmed first. First "A", last "B" and entity "C" give "A B of C"; an empty first
// name gives "B of C"; all empty gives "Unknown".
QString appointmentSubject(const AppointmentAccount &a)
{
    QString name = a.firstName.trimmed();
    const QString last = a.lastName.trimmed();
    if (!last.isEmpty())
        name = name.isEmpty() ? last : name + QLatin1Char(' ') + last;
    const QString entity = a.entityName.trimmed();
    if (!name.isEmpty())
        return entity.isEmpty() ? name : name + QStringLiteral(" of ") + entity;
    if (!entity.isEmpty())
        return entity;
    return QStringLiteral("Unknown");
}

// Exact and case-sensitive with no trimming, so "here" or "Here " count as elsewhere.
bool isHere(const QString &location)
{
    return location == QLatin1String("Here");
}

Appointment makeAppointment(const AppointmentAccount &a, const QString &location, const QDate &date,
                            const QTime &time, const QString &productTitle, const QString &producerName)
{
    Appointment appointment;
    appointment.subject = appointmentSubject(a);
    appointment.date = date;
    appointment.time = time;
    // The body starts with a credit line and a blank line; the phone line always ends it.
    QStringList body{QStringLiteral("Appointment made by ") + productTitle + QStringLiteral(" for ") + producerName
                         + QLatin1Char('.'),
                     QString()};
    if (isHere(location)) {
        appointment.location = QStringLiteral("My office");
    } else {
        appointment.location = location;
        // Elsewhere adds the account's second address line and "City, ST" followed by two blanks
        // and the zip.
        body << a.address2 << a.city + QStringLiteral(", ") + a.state + QStringLiteral("  ") + a.zip;
    }
    body << QStringLiteral("Phone: ") + a.phone;
    appointment.description = body.join(QStringLiteral("\r\n"));
    return appointment;
}

QByteArray appointmentCalendar(const Appointment &ap)
{
    // After icalcomponent_add_component the calendar owns the event, so freeing the calendar alone
    // releases both.
    icalcomponent *calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//ZQX//Orvello Appointment//EN"));
    icalcomponent_add_property(calendar, icalproperty_new_method(ICAL_METHOD_PUBLISH));

    icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    // A fresh UUID on every call, so showing the same appointment twice gives two distinct events.
    const QByteArray uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@zqx";
    icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // DTSTAMP is the current UTC time, copied field by field and marked with the UTC zone.
    struct icaltimetype stamp = icaltime_null_time();
    stamp.year = now.date().year();
    stamp.month = now.date().month();
    stamp.day = now.date().day();
    stamp.hour = now.time().hour();
    stamp.minute = now.time().minute();
    stamp.second = now.time().second();
    stamp.zone = icaltimezone_get_utc_timezone();
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));

    // Floating local time: the appointment is at that hour wherever the
    // desktop's calendar is set.
    struct icaltimetype start = icaltime_null_time();
    start.year = ap.date.year();
    start.month = ap.date.month();
    start.day = ap.date.day();
    start.hour = ap.time.hour();
    start.minute = ap.time.minute();
    // A date-time rather than an all-day date; seconds stay zero and no zone is set.
    start.is_date = 0;
    icalcomponent_add_property(event, icalproperty_new_dtstart(start));
    struct icaldurationtype duration = icaldurationtype_null_duration();
    // With the default of 30 minutes this gives DURATION:PT30M.
    duration.minutes = static_cast<unsigned int>(ap.minutes);
    icalcomponent_add_property(event, icalproperty_new_duration(duration));
    icalcomponent_add_property(event, icalproperty_new_summary(ap.subject.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_location(ap.location.toUtf8().constData()));
    QString description = ap.description;
    // The stored CR LF line ends become LF before the text reaches libical.
    description.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    icalcomponent_add_property(event, icalproperty_new_description(description.toUtf8().constData()));
    icalcomponent_add_component(calendar, event);

    // The _r variant returns a buffer the caller must free; it is freed as soon as it has been
    // copied.
    char *text = icalcomponent_as_ical_string_r(calendar);
    const QByteArray result(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
    return result;
}

bool showAppointment(const Appointment &appointment, QString *path)
{
    // userDataDir is joined without a separator, so its value must already end with one.
    const QString dir = paths::userDataDir() + QStringLiteral("Appointments");
    QDir().mkpath(dir);
    // XXXXXX becomes a unique suffix. Auto-removal is off so the file outlives this function and
    // the calendar can still read it.
    QTemporaryFile file(dir + QStringLiteral("/Appointment-XXXXXX.ics"));
    file.setAutoRemove(false);
    int error = 0;
    if (!file.open()) {
        error = EACCES;
    } else {
        // Only the name is needed: the handle is closed before writeWholeFile writes the content
        // by path.
        const QString written = file.fileName();
        file.close();
        if (path)
            *path = written;
        if (!writeWholeFile(written, appointmentCalendar(appointment)))
            error = EIO;
        else
            error = platform::DesktopLauncher::openFile(written);
    }
    // Failing to create the file, to write it, or to launch it all end in the same message.
    if (error != 0) {
        ZQXTaskDlg(QStringLiteral("Unable to display Microsoft Outlook. It mignt not be installed."), mtError, tcbOk,
                   QString(), QStringLiteral("Outlook Unavailable"));
        return false;
    }
    return true;
}

} // namespace zqx::correspondence
