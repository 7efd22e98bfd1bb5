#pragma once
#include "correspondence/LetterLibrary.h"

#include "correspondence/CorrespondenceServices.h"

#include <optional>

// The twenty e-mail twins of the canned letters: the account screen gathers
// what a body needs and the writer composes it with the letters' own
// paragraphs, then it is saved as the message body.
namespace zqx::correspondence {

class EmailBodies
{
public:
    explicit EmailBodies(LetterContext context);

    // The body and note, or nothing when cancelled or refused.
    std::optional<ComposedLetter> compose(CannedLetter letter, const LetterArguments &arguments);
    // Composes, writes the body (SaveIt) and sets ActivityLogNote; true when written.
    bool write(CannedLetter letter, const LetterArguments &arguments);

private:
    std::optional<ComposedLetter> canRequest(const QStringList &policies);
    LetterContext m_context;
    LetterLibrary m_letters;
};

} // namespace zqx::correspondence
