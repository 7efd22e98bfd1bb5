/*
 * Holds one process-wide LetterPrompts pointer, which is not owned, and routes the free question
 * functions through it; with none set, every answer is cancelled, empty or silent.
 */
#include "correspondence/LetterPrompts.h"

namespace zqx::correspondence {

namespace {
LetterPrompts *g_prompts = nullptr;
} // namespace

LetterPrompts::~LetterPrompts() = default;

LetterPrompts *letterPrompts()
{
    return g_prompts;
}

void setLetterPrompts(LetterPrompts *prompts)
{
    g_prompts = prompts;
}

QString InputBox(const QString &caption, const QString &prompt, const QString &defaultValue, bool *cancelled)
{
    QString value = defaultValue;
    const bool ok = g_prompts && g_prompts->inputBox(caption, prompt, value);
    // A failed or missing box must not leave a half-edited value behind, so the default is put
    // back.
    if (!ok)
        value = defaultValue;
    if (cancelled)
        *cancelled = !ok;
    return value;
}

LapseAlertAnswer LapseAlert(const LapseAlertRequest &request)
{
    return g_prompts ? g_prompts->lapseAlert(request) : LapseAlertAnswer{};
}

void ErrorBeep()
{
    if (g_prompts)
        g_prompts->beep();
}

} // namespace zqx::correspondence
