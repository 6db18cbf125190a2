#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cassette::tracks {

// Windows-1252 text (Latin-1 with printable characters in place of most C1
// controls, as Winamp and EAC write lists) in UTF-8; nothing when it holds a
// byte that the code page leaves undefined.
std::optional<std::string> windows_1252_to_utf8(std::string_view text);

}  // namespace cassette::tracks
