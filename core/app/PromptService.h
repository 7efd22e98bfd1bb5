#pragma once
#include "core/app/MessageService.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// The small prompts that rules and screens ask through, like the message
// service: the core describes what to ask, the service with windows (core/ui)
// shows the dialog, and the test service records the question and answers
// with what the test chose, so no caller ever blocks a test.
namespace zqx {

// The "Select" list: one choice (radio buttons) or several (check boxes),
// with the vesting options for a list of members.
struct ChoiceRequest
{
    QString caption = QStringLiteral("Select");
    QString prompt;
    QStringList items;
    bool multiple = false;     // check boxes instead of radio buttons
    bool vestingOptions = false;
    int selected = -1;         // radio item selected at the start
};

struct ChoiceAnswer
{
    int result = mrCancel;
    int selected = -1;         // radio item chosen
    QList<int> ticked;         // check items ticked, in list order
    // The vesting options as they were left.
    bool accountNameOnly = true;
    bool married = false;
    bool single = false;
    bool jointTenants = true;
    bool survivorship = true;
    bool interests = true;
};

// A message with a "Don't show this message again." box.
struct CheckedMessageRequest
{
    QString caption;
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    TaskDialogButtons buttons = tcbOk; // OK, Cancel, Retry are offered
};

struct CheckedMessageAnswer
{
    int result = mrCancel;
    bool dontShowAgain = false;
};

struct PeriodAnswer
{
    int result = mrCancel;
    QDate minDate;
    QDate maxDate;
};

struct TimeAnswer
{
    int result = mrCancel;
    QTime time;
};

struct MemberChoice
{
    QString text;
    int key = 0;
};

struct MemberAnswer
{
    int result = mrCancel;
    int key = 0;               // 0 when no member was chosen
};

class PromptService
{
public:
    PromptService() = default;
    PromptService(const PromptService &) = delete;
    PromptService &operator=(const PromptService &) = delete;
    virtual ~PromptService();

    virtual ChoiceAnswer selectChoice(const ChoiceRequest &request) = 0;
    virtual CheckedMessageAnswer checkedMessage(const CheckedMessageRequest &request) = 0;
    virtual PeriodAnswer selectPeriod() = 0;
    virtual TimeAnswer selectTime(const QTime &initial) = 0;
    virtual MemberAnswer selectMember(const QList<MemberChoice> &members) = 0;
};

// The process-wide service; not owned. Without one every prompt answers
// mrCancel and shows nothing.
PromptService *promptService();
void setPromptService(PromptService *service);

ChoiceAnswer SelectChoice(const ChoiceRequest &request);
CheckedMessageAnswer CheckedMessage(const CheckedMessageRequest &request);
PeriodAnswer SelectPeriod();
TimeAnswer SelectTime(const QTime &initial);
MemberAnswer SelectMember(const QList<MemberChoice> &members);

} // namespace zqx
