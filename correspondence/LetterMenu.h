#pragma once
#include "correspondence/LetterLibrary.h"
#include "correspondence/WordProcessorHandOff.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The File > Print menu's letters, memo and label for the current account:
// what each item does, apart from the window that shows the menu.
namespace zqx::correspondence {

enum class PrintItemKind { Letter, BlankLetter, Memo, LenderPage, SingleLabel };

struct PrintMenuItem
{
    const char *objectName;
    const char *caption;
    const char *submenu;  // "" for the Print menu itself
    PrintItemKind kind;
    int code;             // the letter code of a letter item
    const char *history;  // the audit description; "" writes none
    const char *hint;
};

// The 27 items in menu order.
const QList<PrintMenuItem> &printMenuItems();
const PrintMenuItem *findPrintMenuItem(const QString &objectName);

// What one item run needs: the current account, user and session.
struct PrintMenuContext
{
    LetterContext letters;
    QString userCode;       // the audit user
    bool lettersRight = false;
    QString dataPath;
    QString dbHost;
};

class PrintMenuRunner
{
public:
    explicit PrintMenuRunner(PrintMenuContext context);

    WordProcessorHandOff handOff;
    std::function<void(const LenderPage &)> showLenderPage;
    // Prints the four label lines; true when printed.
    std::function<bool(const std::array<QString, 4> &lines)> printLabel;

    // Runs the item; true when its letter was handed over (or its label printed).
    bool run(const PrintMenuItem &item);

    // The last hand-off, for callers and tests that look at what left.
    HandOffResult lastHandOff;

private:
    bool handOver(int kind);
    void audit(const QString &group, const QString &description);
    PrintMenuContext m_context;
};

// The single label: five candidate lines fitted into four (entity, name,
// Address1, Address2, city line), closed up and de-duplicated.
std::array<QString, 4> squeezeLabel(const LetterAccount &account);

} // namespace zqx::correspondence
