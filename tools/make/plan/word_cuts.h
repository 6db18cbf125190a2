#pragma once

#include <optional>
#include <string_view>

#include "services/values/text.h"

namespace cassette::make {

// Whether a title may not end on the word, since it needs the one after it: an article, a
// preposition, a conjunction ("the", "of", "and"), "is" and "are", a possessive ("your"), a
// title ("Mr."), or a joining mark ("&", "-", "/").
bool needs_next_word(std::string_view word);

// The text without its last word and without what would then end it needing the next one
// (such words, commas and colons); nothing when that would leave no more than a first word
// that needs the next, or nothing at all: a cut never loses a text's first word.
std::optional<Text> without_last_word(const Text& text);

// The text without its parts in brackets, "(...)" and "[...]", and the blanks before them,
// and then without a word it would end on that needs the next; a part that begins the text is
// kept, as its first word.
Text without_brackets(const Text& text);

// A text cut to at most `longest` characters by its last words; when not even its first word
// and what stays with it fit, that first word alone, cut to `longest` if it must be.
Text cut_at_word(const Text& text, int longest);

}  // namespace cassette::make
