#pragma once
#include <QString>
#include <QStringList>

// The paragraphs of the canned letters, shared by the printed letters and
// their e-mail twins so that both say the same. A paragraph that ends with
// Break shows a further paragraph break in the word processor.
namespace zqx::correspondence::paragraphs {

inline const QString Break = QStringLiteral("\r\n");

// The proof-of-insurance paragraph; its document's name follows the agency's
// state ("OK", "CA", any other).
QString proofOfInsurance(const QString &agencyState);
QString proofDocumentName(const QString &agencyState);

QStringList boatInspection();
QStringList welcomeTransfer();
QStringList welcomeNewClient();
QString welcomeNewClientClosing(const QString &firstName);
QStringList confirmPreferred();
QStringList accountReview();
QString accountReviewClosing(const QString &firstName);
QString policyIsMultiPage();
QString pleasedToHaveYou();
QString issuedWrongOpening();
QString issuedWrongCorrections();
QString agentMailedOpening();
QString companyMailedOpening();
QStringList initialProspectFollowUp();
QString decPageEnclosed();
QString decPageSeparateCover();
QStringList decPageRest();
QStringList commercialAuditMustBeDone();
QStringList quoteCoverLetter();

// Letter 10002: the opening, the five items and the closing.
QString autoOpening();
QString autoInspection(bool withVin);
QString autoVin();
QString autoLicence();
QString autoPriorCoverage();
QString autoAccident();
QString autoClosing();

QStringList referral(const QString &name);
QStringList physicalExam(const QString &firm);
QStringList claimAcknowledgment(const QString &claimNumber);
// The questionnaire letter; `office` when it goes back to our office.
QStringList auditQuestionnaire(bool office);

} // namespace zqx::correspondence::paragraphs
