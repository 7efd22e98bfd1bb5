/*
 * Fills the About box's maker contact from computer-wide settings, one named value per field.
 */
#include "shell/MakerContact.h"

#include "core/app/Registry.h"

namespace zqx::shell {

namespace {

QString machineValue(const char *name)
{
    QVariant value;
    GetRegistryData(rrMachine, QString::fromLatin1(MakerContactSection), QString::fromLatin1(name), value);
    // A missing value becomes empty. The two characters backslash and n become a line break, so a
    // one-line setting can hold a multi-line postal address.
    return value.toString().trimmed().replace(QLatin1String("\\n"), QLatin1String("\n"));
}

} // namespace

MakerContact ReadMakerContact()
{
    MakerContact contact;
    contact.postalAddress = machineValue("Postal Address");
    contact.telephone = machineValue("Telephone");
    contact.fax = machineValue("Fax");
    contact.salesEmail = machineValue("Sales E-mail");
    contact.supportEmail = machineValue("Support E-mail");
    contact.webSite = machineValue("Web Site");
    return contact;
}

} // namespace zqx::shell
