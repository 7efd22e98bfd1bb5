/*
 * Builds the Comments tab: a header row with an italic banner and the live spell switch, and a
 * plain text memo bound to HH_MEMO of qHousehold through a DataBinder that reports errors as
 * messages. A LiveSpelling helper attached to the memo does the spelling. Its setEnabled returns
 * the state it actually reached, and the switch always shows that reached state rather than the
 * one requested. applyLiveSpellSetting only reads the stored choice, while a click writes the
 * reached state back.
 */
#include "accounts/ui/CommentsTab.h"

#include "accounts/AccountTabRules.h"
#include "core/data/DataModule.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/SpellChecker.h"
#include "core/app/TraceLog.h"
#include "core/ui/DataBinder.h"
#include "core/ui/LiveSpelling.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <exception>

namespace zqx::accounts {

namespace {

const QString SwitchCaption = QStringLiteral("Live Spell Check");
const QString SwitchHint = QStringLiteral("Turn spell checker on or off.");

} // namespace

CommentsTab::CommentsTab(DataModule &dm, std::shared_ptr<SpellChecker> checker, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CommentsTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto *header = new QHBoxLayout;
    m_banner = new QLabel(QStringLiteral("    Not for customer service activities. Use the Account Activity Log for that."),
                          this);
    m_banner->setObjectName(QStringLiteral("lblCommentsBanner"));
    QFont bannerFont = m_banner->font();
    bannerFont.setItalic(true);
    m_banner->setFont(bannerFont);
    header->addWidget(m_banner, 1);
    chkSpellCheckSwitch = new QCheckBox(SwitchCaption, this);
    chkSpellCheckSwitch->setObjectName(QStringLiteral("chkSpellCheckSwitch"));
    chkSpellCheckSwitch->setToolTip(SwitchHint);
    header->addWidget(chkSpellCheckSwitch);
    column->addLayout(header);

    AddictSpellDBMemo1 = new QPlainTextEdit(this);
    AddictSpellDBMemo1->setObjectName(QStringLiteral("AddictSpellDBMemo1"));
    column->addWidget(AddictSpellDBMemo1, 1);

    m_binder = new DataBinder(*dm.qHousehold, this);
    m_binder->bind(AddictSpellDBMemo1, QStringLiteral("HH_MEMO"));
    m_binder->setErrorHandler([](const std::exception &e) { ZQXShowMessage(QString::fromUtf8(e.what()), mtError); });

    // With no checker passed in, one is built from the default dictionary folders, "en_US", and
    // the personal words file for grUser.ProducerCode.
    if (!checker)
        checker = std::make_shared<SpellChecker>(SpellChecker::defaultDictionaryFolders(), QStringLiteral("en_US"),
                                                 SpellChecker::personalWordsFileFor(grUser.ProducerCode));
    m_spelling = new LiveSpelling(AddictSpellDBMemo1, checker, this);
    // An unavailable checker is still handed to LiveSpelling, so m_spelling is never null for the
    // later calls. Only the switch is disabled, and the reason goes to the trace log, the caption
    // and the tooltip.
    if (!checker->isAvailable()) {
        WriteLog(QStringLiteral("Account Screen: live spelling off: ") + checker->unavailableReason());
        chkSpellCheckSwitch->setEnabled(false);
        chkSpellCheckSwitch->setText(SwitchCaption + QStringLiteral(" (not available)"));
        chkSpellCheckSwitch->setToolTip(checker->unavailableReason());
    }
    // clicked, not toggled, is connected, because setChecked in showSwitchState does not emit
    // clicked and so cannot re-enter the handler.
    connect(chkSpellCheckSwitch, &QCheckBox::clicked, this, &CommentsTab::chkSpellCheckSwitchClick);
}

CommentsTab::~CommentsTab() = default;

void CommentsTab::showSwitchState(bool on)
{
    // Blocks the check box's signals for the rest of the scope, so showing the state emits no
    // toggled or stateChanged.
    const QSignalBlocker block(chkSpellCheckSwitch);
    chkSpellCheckSwitch->setChecked(on);
}

void CommentsTab::applyLiveSpellSetting()
{
    // An absent setting counts as off. For example, no stored value gives wanted = false,
    // setEnabled(false), and an unchecked switch.
    const bool wanted = LiveSpellCommentsSetting().value_or(false);
    showSwitchState(m_spelling->setEnabled(wanted));
}

void CommentsTab::chkSpellCheckSwitchClick(bool checked)
{
    // If the user checks the switch but setEnabled returns false, the switch is unchecked again
    // and false is what gets stored. A storage failure is shown as a message, and the spelling
    // state already set stays as it is.
    const bool on = m_spelling->setEnabled(checked);
    showSwitchState(on);
    try {
        SetLiveSpellCommentsSetting(on);
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

} // namespace zqx::accounts
