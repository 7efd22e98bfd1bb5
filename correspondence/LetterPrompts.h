#pragma once
#include "core/app/MessageService.h"

#include <QDate>
#include <QString>

// The questions a letter asks beyond the pick list of the prompt service: the
// one-line input box and the "Lapse Alert" dates and amount. Like the message
// service, the windows answer them in the program and a script answers them
// in tests.
namespace zqx::correspondence {

struct LapseAlertRequest
{
    bool showDueDate = true;
    bool showAmount = true;
};

struct LapseAlertAnswer
{
    int result = mrCancel;
    QDate cancelDate; // null when left empty
    QDate dueDate;    // null when left empty or not asked
    QString amount;   // as typed
};

class LetterPrompts
{
public:
    LetterPrompts() = default;
    LetterPrompts(const LetterPrompts &) = delete;
    LetterPrompts &operator=(const LetterPrompts &) = delete;
    virtual ~LetterPrompts();

    // The input box: `value` holds the default on entry and the answer on
    // return. False when cancelled (`value` is then the default).
    virtual bool inputBox(const QString &caption, const QString &prompt, QString &value) = 0;
    virtual LapseAlertAnswer lapseAlert(const LapseAlertRequest &request) = 0;
    // The short error sound that answers an empty amount.
    virtual void beep() = 0;
};

// The process-wide prompts; not owned. Without any, every question is
// cancelled and nothing is shown.
LetterPrompts *letterPrompts();
void setLetterPrompts(LetterPrompts *prompts);

// The input box on the process-wide prompts: the answer, or the default when
// cancelled (`cancelled` tells which).
QString InputBox(const QString &caption, const QString &prompt, const QString &defaultValue,
                 bool *cancelled = nullptr);
LapseAlertAnswer LapseAlert(const LapseAlertRequest &request);
void ErrorBeep();

} // namespace zqx::correspondence
