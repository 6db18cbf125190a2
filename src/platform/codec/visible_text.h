#pragma once

#include <string>
#include <string_view>

// Text that comes from outside the program (a spooler's messages, a value of
// the environment) made safe to write on a terminal.

namespace cassette {

// The text with every control character made visible, so that none of its
// bytes can move the cursor, clear the screen or retitle the window: the C0
// controls but the tab and DEL in caret notation (ESC is ^[, NUL ^@, DEL
// ^?), and the C1 controls and bytes that are no UTF-8 as \xHH. Everything
// else, UTF-8 characters included, is kept.
std::string visible_text(std::string_view text);

}  // namespace cassette
