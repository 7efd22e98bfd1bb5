#pragma once
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace zqx {
class DataBinder;
class LiveSpelling;
class SpellChecker;
class DataModule;

namespace accounts {

// The account screen's "Comments" tab: the account's free-text comments
// (HH_MEMO of the current account) under the banner that sends activities to
// the activity log, and the "Live Spell Check" switch. A comment holding
// "caution" is the account rules' business (hot comments), not this tab's.
//
// The switch turns live spelling on or off and stores the choice as
// "LiveSpellComments" (1 on, 0 off). When the spelling dictionary is
// missing the switch is disabled, says so in its caption and hint, and stays
// off.
class CommentsTab : public QWidget
{
    Q_OBJECT
public:
    // `checker` null: the system's English dictionary and the current user's
    // own words.
    explicit CommentsTab(DataModule &dm, std::shared_ptr<SpellChecker> checker = {}, QWidget *parent = nullptr);
    ~CommentsTab() override;

    QPlainTextEdit *memo() const { return AddictSpellDBMemo1; }
    QCheckBox *spellSwitch() const { return chkSpellCheckSwitch; }
    LiveSpelling *liveSpelling() const { return m_spelling; }

    // The screen's show: live spelling and the switch on exactly when
    // "LiveSpellComments" is 1, off when it is absent or anything else.
    // Writes nothing.
    void applyLiveSpellSetting();
    // What a click on the switch does: turns live spelling on or off (on only
    // when possible) and stores the state reached.
    void chkSpellCheckSwitchClick(bool checked);

private:
    void showSwitchState(bool on);

    QLabel *m_banner = nullptr;
    QPlainTextEdit *AddictSpellDBMemo1 = nullptr;
    QCheckBox *chkSpellCheckSwitch = nullptr;
    DataBinder *m_binder = nullptr;
    LiveSpelling *m_spelling = nullptr;
};

} // namespace accounts
} // namespace zqx
