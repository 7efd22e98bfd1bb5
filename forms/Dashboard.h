#pragma once
#include <QByteArray>
#include <QString>

// What the forms dashboard does with the data module, without its window:
// opening its lists, the short list, moving a saved form to another account,
// and the users' stored signatures.
namespace zqx::forms {

class FormsDataModule;

// The lists of the dashboard: the short list of forms, the accounts on the
// launched account and its saved forms. An empty short list switches to all
// forms; gives true when it did.
bool OpenDashboardLists(FormsDataModule &dm);

// Ticks or clears the current form's place on the short list; written at once.
void ToggleShortList(FormsDataModule &dm);

// Finds an account by the leading part of its entity name, else of its last
// name (case-blind); false when none matches.
bool FindAccount(FormsDataModule &dm, const QString &text);
// All accounts but deleted ones, for browsing.
QString browseAccountsSql();

// Resets the short list to the four default forms.
void ClearShortList(FormsDataModule &dm);
QString clearShortListQuestion();

// Moves the current saved form to another account; it leaves this one's list.
void MoveSavedForm(FormsDataModule &dm, qint64 account);
QString moveSavedFormQuestion(const QString &formNumber, const QString &formName, const QString &policyNumber);
// The accounts a saved form can move to (active, inactive and prospects).
QString moveTargetAccountsSql();

// Signatures of the users (rows of the producer list).
// Finds the user's row; gives the user's name and stored picture.
bool LocateProducer(FormsDataModule &dm, const QString &userCode, QString &name, QByteArray &signature);
// The current producer's stored picture (empty when none).
QByteArray CurrentSignature(FormsDataModule &dm);
// Stores the picture file as the current user's signature; on any failure
// the signature is removed instead and false is given.
bool LoadSignatureFile(FormsDataModule &dm, const QString &path);
void RemoveSignature(FormsDataModule &dm);

// The help of the signature block.
QString signatureHelpText();
// The status text naming the launched policy's data.
QString dashboardPolicyText(const QString &policyTable);

} // namespace zqx::forms
