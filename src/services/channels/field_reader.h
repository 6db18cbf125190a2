#pragma once

#include <cstddef>

#include "services/channels/byte_source.h"
#include "services/values/text.h"

namespace cassette {

// The longest field that is read whole.
inline constexpr std::size_t longest_field = 255;

// The next field of the source: blanks before it skipped; quoted or ended by
// a comma or a line end; at most 255 bytes. "Input past end" when the data
// ends before the field begins.
Text read_field(ByteSource& source);

}  // namespace cassette
