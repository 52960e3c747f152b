#pragma once

#include <QString>

#include <optional>

namespace standin {

// The assistant's drafts of the letters offered by the letter editor, picked
// by the words of the prompt; nothing for a prompt that asks for no letter.
std::optional<QString> draftedLetterFor(const QString &prompt);

} // namespace standin
