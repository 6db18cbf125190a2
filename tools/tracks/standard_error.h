#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cassette::tracks {

// Runs `work` with what it writes on standard error (a library's own
// messages) caught in an anonymous file instead of reaching the terminal,
// and gives those lines, the first few hundred of them.
std::vector<std::string> standard_error_lines(const std::function<void()>& work);

}  // namespace cassette::tracks
