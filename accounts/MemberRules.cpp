/*
 * Attaches the member rules to the data module's qMembers dataset and supplies the helpers they
 * use. install wires the record events (before post, before delete, after post, after scroll,
 * calculated fields) and the field events for DOB, SSN and DRLICENSE to the methods here, so it
 * must run before those events are relied on. SSN and licence numbers are stored scrambled and
 * shown in clear through the getText and setText pairs. A DOB change posts the row with a
 * recomputed AGE, and the photo size goes to the account view when one is attached.
 */
#include "MemberRules.h"

#include "accounts/AccountView.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/SilentAbort.h"
#include "core/app/Symcript.h"
#include "core/app/Utils.h"

namespace zqx {

namespace {

bool isEditing(const Dataset &ds)
{
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

qint64 photoSize(const Dataset &ds)
{
    const DatasetField *photo = ds.findField(QStringLiteral("PHOTO"));
    return photo && !photo->isNull() ? photo->asBytes().size() : 0;
}

} // namespace

MemberRules::MemberRules(DataModule &dm)
    : m_dm(dm)
{
}

void MemberRules::install()
{
    Dataset &m = *m_dm.qMembers;
    m.addCalculatedField(QStringLiteral("FullName"), DatasetField::Kind::String, 101);
    m.events.beforePost = [this](Dataset &d) { qMembersBeforePost(d); };
    m.events.beforeDelete = [this](Dataset &d) { qMembersBeforeDelete(d); };
    m.events.afterPost = [this](Dataset &d) { qMembersAfterPost(d); };
    m.events.afterScroll = [this](Dataset &d) { qMembersAfterScroll(d); };
    m.events.onCalcFields = [this](Dataset &d) { qMembersCalcFields(d); };
    m.fieldEvents(QStringLiteral("DOB")).onChange = [this](DatasetField &f) { qMembersDOBChange(f); };
    FieldEvents &ssn = m.fieldEvents(QStringLiteral("SSN"));
    ssn.getText = [this](DatasetField &f, QString &t, bool d) { qMembersSSNGetText(f, t, d); };
    ssn.setText = [this](DatasetField &f, const QString &t) { qMembersSSNSetText(f, t); };
    FieldEvents &lic = m.fieldEvents(QStringLiteral("DRLICENSE"));
    lic.getText = [this](DatasetField &f, QString &t, bool d) { qMembersDRLICENSEGetText(f, t, d); };
    lic.setText = [this](DatasetField &f, const QString &t) { qMembersDRLICENSESetText(f, t); };
}

QString MemberRules::CleanName(const QString &name)
{
    // Example: "O'Brien" becomes "O`Brien"; every apostrophe is replaced.
    QString cleaned = name;
    return cleaned.replace(QLatin1Char('\''), QLatin1Char('`'));
}

void MemberRules::qMembersBeforePost(Dataset &ds)
{
    // The stamp follows as the data module's last before-post step.
    for (const char *name : {"FIRSTNAME", "LASTNAME"}) {
        DatasetField &f = ds.field(QString::fromLatin1(name));
        if (f.asString().contains(QLatin1Char('\'')))
            f.setAsString(CleanName(f.asString()));
    }
}

void MemberRules::qMembersBeforeDelete(Dataset &ds)
{
    // A user without the delete right gets the denial message, and the delete is stopped with
    // SilentAbort. Any answer but Yes to the confirmation stops it the same way.
    if (!grUser.bDelete) {
        DeleteAccessDeniedMsg();
        throw SilentAbort();
    }
    const QString name = ds.field(QStringLiteral("FIRSTNAME")).asString() + QLatin1Char(' ')
                         + ds.field(QStringLiteral("LASTNAME")).asString();
    if (ZQXTaskDlg(QStringLiteral("Really delete: ") + name + QLatin1Char('?'), mtConfirmation, tcbYes | tcbNo,
                   QString(), QStringLiteral("Delete?"))
        != mrYes)
        throw SilentAbort();
    // The stamp before the delete follows (the data module's shared service).
}

void MemberRules::qMembersCalcFields(Dataset &ds)
{
    // With an empty first name, FullName starts with a space, as in " Smith".
    ds.field(QStringLiteral("FullName"))
        .setAsString(ds.field(QStringLiteral("FIRSTNAME")).asString() + QLatin1Char(' ')
                     + ds.field(QStringLiteral("LASTNAME")).asString());
}

void MemberRules::qMembersDOBChange(DatasetField &field)
{
    // The flag keeps this handler from running again while its own post and edit are under way.
    // Reset clears the flag on every exit, including a throw from post.
    if (m_inDobChange)
        return;
    m_inDobChange = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_inDobChange};
    Dataset &ds = field.dataset();
    // An open edit is posted first so the DOB just set is saved. The row is then edited again for
    // AGE and posted, so on return the dataset is no longer editing.
    if (isEditing(ds))
        ds.post();
    ds.edit();
    ds.field(QStringLiteral("AGE")).setAsInteger(Age(ds.field(QStringLiteral("DOB")).asDate()));
    ds.post();
}

QString MemberRules::PhotoSizeScrollText(qint64 bytes, bool *alert)
{
    *alert = false;
    // Example: 2048 bytes give "    2.00 Kb" (width 8). 1,048,576 bytes give k = 1024, which sets
    // the alert and shows "    1.02 Mb". Zero or fewer bytes give empty text.
    if (bytes <= 0)
        return QString();
    const float k = float(bytes) / 1024.0f;
    if (k >= 1000.0f) {
        *alert = true;
        return QString::asprintf("%8.2f", double(k / 1000.0f)) + QStringLiteral(" Mb");
    }
    return QString::asprintf("%8.2f", double(k)) + QStringLiteral(" Kb");
}

QString MemberRules::PhotoSizePostText(qint64 bytes)
{
    // Example: 1,500,000 bytes give "1.5Mb" and 2500 bytes give "2.5 Kb"; the units here are
    // powers of 1000.
    if (bytes > 999999)
        return QString::number(double(bytes) / 1000000.0, 'g', 15) + QStringLiteral("Mb");
    return QString::number(double(bytes) / 1000.0, 'g', 15) + QStringLiteral(" Kb");
}

void MemberRules::qMembersAfterScroll(Dataset &ds)
{
    // Does nothing when no view is attached or the account screen is closed. A missing or null
    // PHOTO field counts as 0 bytes, which empties the panel.
    if (!m_view || !m_view->accountScreenOpen())
        return;
    bool alert = false;
    const QString text = PhotoSizeScrollText(photoSize(ds), &alert);
    m_view->setPhotoSizePanel(text, alert);
}

void MemberRules::qMembersAfterPost(Dataset &ds)
{
    if (!m_view || !m_view->accountScreenExists())
        return;
    m_view->setPhotoSizeText(PhotoSizePostText(photoSize(ds)));
}

bool MemberRules::IsScrambled(const QString &stored)
{
    // A stored value counts as scrambled when its first character has a code of 127 or more;
    // ClearText returns any other text as it is.
    return !stored.isEmpty() && stored.at(0).unicode() >= 127;
}

QString MemberRules::ClearText(const QString &stored)
{
    return IsScrambled(stored) ? UnscrambleText(stored) : stored;
}

QString MemberRules::FormatSSN(const QString &clear)
{
    if (clear.contains(QLatin1Char('-')))
        return clear;
    // Example: "123456789" becomes "123-45-6789", and text that already holds a "-" is returned
    // unchanged.
    return clear.mid(0, 3) + QLatin1Char('-') + clear.mid(3, 2) + QLatin1Char('-') + clear.mid(5, 4);
}

void MemberRules::qMembersSSNGetText(DatasetField &field, QString &text, bool)
{
    const QString stored = field.asString();
    // An empty stored value shows as empty text without being unscrambled or formatted.
    text = stored.isEmpty() ? QString() : FormatSSN(ClearText(stored));
}

void MemberRules::qMembersDRLICENSEGetText(DatasetField &field, QString &text, bool)
{
    const QString stored = field.asString();
    text = stored.isEmpty() ? QString() : ClearText(stored);
}

void MemberRules::storeScrambled(DatasetField &field, const QString &text)
{
    // Clearing the entry removes the number; keeping the old one would leave
    // a number the user meant to delete.
    if (text.trimmed().isEmpty()) {
        field.clear();
        return;
    }
    // Already scrambled (the grid gave back a stored value): unchanged.
    if (IsScrambled(text))
        return;
    field.setAsString(ScrambleText(text));
}

void MemberRules::qMembersSSNSetText(DatasetField &field, const QString &text)
{
    storeScrambled(field, text);
}

void MemberRules::qMembersDRLICENSESetText(DatasetField &field, const QString &text)
{
    storeScrambled(field, text);
}

} // namespace zqx
