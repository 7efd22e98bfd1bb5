#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The forms-list update: brings the table ACORD_FORM_LIST in line with the
// list file "ACORDFormList.txt" and the blank forms of the forms folder, both
// delivered into the program folder by the forms-update installer.
namespace zqx::forms {

inline constexpr char FormListFileName[] = "ACORDFormList.txt";

// One line of the list file: fields separated by TAB; a field counts only when
// a TAB follows it, so a line without a TAB after the name has an empty name.
struct FormListLine
{
    QString id;     // PK_ID, e.g. "0024"
    QString number; // FORMNUMBER; the blank form is this number + ".xfdl"
    QString name;   // FORMNAME
};
FormListLine parseFormListLine(const QString &line);

// The forms withdrawn from use: each is both a PK_ID and a file name stem.
QStringList obsoleteFormIds();

// A reason the update cannot run at all (caption and text of the message).
struct UpdateRefusal
{
    QString caption;
    QString text;
};
// Checked before anything is changed: the list file and the forms folder must
// both exist in the program folder.
std::optional<UpdateRefusal> checkUpdatePrerequisites(const QString &programDir);

struct FormListUpdateResult
{
    int linesMerged = 0; // lines read and merged without error
    int newForms = 0;
    int failures = 0;    // lines that could not be stored
    bool committed = false;
    QString error;       // a failure of the whole merge (nothing was saved)
    bool clean() const { return committed && failures == 0; }
};

class FormListUpdater
{
public:
    // `programDir` holds the list file and the forms folder. The names of the
    // blank forms are taken here, once.
    FormListUpdater(const QString &connectionName, const QString &programDir);

    // Told of every line after it was merged (or failed): the form number,
    // the name and whether the blank form exists.
    std::function<void(const FormListLine &line, bool formExists)> onLine;

    // The whole merge in one transaction: obsolete forms are moved aside and
    // their rows removed, every line is updated or inserted, and the default
    // short list is applied when no form is selected. A failing line is shown
    // (the first three failures only, the third followed by "Further errors
    // suppressed.") and skipped; the other lines are still stored. The list
    // file is deleted only when every line was stored and the transaction
    // committed, so a failed update runs again at the next start.
    FormListUpdateResult run();

    const QStringList &formFileNames() const { return m_fileNames; }

private:
    bool formFileExists(const QString &formNumber) const;
    void retireObsoleteForms();
    void applyDefaultShortList();

    QString m_connection;
    QString m_programDir;
    QStringList m_fileNames;
};

} // namespace zqx::forms
