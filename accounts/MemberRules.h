#pragma once
#include <QString>

namespace zqx {

class AccountView;
class Dataset;
class DatasetField;
class DataModule;

// The rules of the members dataset qMembers: names cleaned before saving,
// the delete right and question, the age kept with the date of birth, the
// full name, the photo-size panel and the scrambled identity-number (SSN)
// and driver's-licence (DRLICENSE) fields. GUI thread only.
class MemberRules
{
public:
    explicit MemberRules(DataModule &dm);

    void setView(AccountView *view) { m_view = view; }
    // Binds the rules to qMembers (calculated FullName included).
    void install();

    void qMembersBeforePost(Dataset &ds);
    // Throws SilentAbort without the delete right or without a Yes.
    void qMembersBeforeDelete(Dataset &ds);
    void qMembersAfterPost(Dataset &ds);
    void qMembersAfterScroll(Dataset &ds);
    void qMembersCalcFields(Dataset &ds);
    // The date of birth changed: the member is saved with AGE at once.
    void qMembersDOBChange(DatasetField &field);

    void qMembersSSNGetText(DatasetField &field, QString &text, bool displayText);
    void qMembersSSNSetText(DatasetField &field, const QString &text);
    void qMembersDRLICENSEGetText(DatasetField &field, QString &text, bool displayText);
    void qMembersDRLICENSESetText(DatasetField &field, const QString &text);

    // ---- pieces, for tests
    // Apostrophes become back-quotes ("O'Brien" -> "O`Brien").
    static QString CleanName(const QString &name);
    // A stored value whose first character has a code of 127 or more is
    // scrambled; anything else is a legacy clear value.
    static bool IsScrambled(const QString &stored);
    // The clear text of a stored value (legacy clear values unchanged).
    static QString ClearText(const QString &stored);
    // "123456789" -> "123-45-6789"; a value with "-" unchanged.
    static QString FormatSSN(const QString &clear);
    // The panel text after scrolling: "%8.2f Kb" or "%8.2f Mb" (alert), empty for 0.
    static QString PhotoSizeScrollText(qint64 bytes, bool *alert);
    // The text after a save: "2.5Mb", "123.456 Kb".
    static QString PhotoSizePostText(qint64 bytes);

private:
    void storeScrambled(DatasetField &field, const QString &text);

    DataModule &m_dm;
    AccountView *m_view = nullptr;
    bool m_inDobChange = false;
};

} // namespace zqx
