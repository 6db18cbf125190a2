// Reads the whole printer byte stream, from a capture file or from standard input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cassette::preview {

// An empty path reads standard input. Throws PreviewError.
std::vector<std::uint8_t> read_stream(const std::string& path);

}  // namespace cassette::preview
