// Text from outside (a file name, an option's value, a name read from a file) made safe to
// show on a terminal: its control characters cannot act on it.
#pragma once

#include <string>
#include <string_view>

namespace cassette::output {

// The text with each control character (C0 and DEL) in caret notation, ^[ for ESC, ^@ for NUL;
// with each C1 control character and each byte that is not UTF-8 as \xHH; the rest, UTF-8
// characters included, as it is.
std::string visible(std::string_view text);

}  // namespace cassette::output
