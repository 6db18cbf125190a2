// The printer itself: runs a byte stream as an Epson MX-80 would and records what it prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "preview/page_model.h"

namespace cassette::preview {

// A stream may feed forms faster than it prints (tiny forms, long feeds); beyond this many
// pages the model stops and says so, so that no input can exhaust memory.
inline constexpr std::size_t max_pages = 100000;

// Every form the stream fed or printed on, in order; a last form left untouched (after the
// closing form feed) is not a page. Any byte stream is accepted.
PageModel interpret(std::span<const std::uint8_t> stream);

}  // namespace cassette::preview
