#pragma once
#include <QString>

namespace zqx::shell {

// How the agency reaches the makers of the system, as the About box shows
// it. These are settings of the installation (computer-wide settings,
// section "Maker Contact"), not texts of the program; a value that is not
// set is empty and its line stays empty.
struct MakerContact
{
    QString postalAddress; // "Postal Address" (lines separated by "\n")
    QString telephone;     // "Telephone"
    QString fax;           // "Fax"
    QString salesEmail;    // "Sales E-mail": payment, licence and training questions
    QString supportEmail;  // "Support E-mail": technical support
    QString webSite;       // "Web Site": the address opened by the web label
};

inline constexpr char MakerContactSection[] = "Maker Contact";

MakerContact ReadMakerContact();

} // namespace zqx::shell
