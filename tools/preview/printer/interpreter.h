// The printer itself: runs a byte stream as an Epson MX-80 would and records what it prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "preview/printer/character_table.h"
#include "preview/printer/page_model.h"

namespace cassette::preview {

// A stream may feed forms faster than it prints (tiny forms, long feeds); beyond this many
// pages the printer stops and says so, so that no input takes unbounded time to draw.
inline constexpr std::size_t max_pages = 100000;

// No printer puts more than this on one page (a page of 11 inches printed full with bit images
// at 240 dots an inch has some 190,000 columns; columns printed over again count once); a
// stream that does is not a print to draw, and nothing of it is taken after that page.
inline constexpr std::size_t max_marks_per_page = 500000;

// Nor do the bit images of one page take more strokes than this to draw (print_head.h: a row
// of touching dots is one stroke, so a page printed black all over takes some 800, and one of
// dots spaced apart at 60 an inch all over some 380,000). A page that takes more is refused
// like one of too many marks, for its drawing would hold that many shapes.
inline constexpr std::size_t max_strokes_per_page = 400000;

// Receives each form once the paper has moved past it, in order.
using PageSink = std::function<void(Page&&)>;

class Printer;

// The stream may arrive in pieces of any size; a command split between two pieces is run when
// its last byte arrives. Every form the stream fed or printed on goes to the sink; a last form
// left untouched (after the closing form feed) is not a page. Any byte stream is accepted. The
// printer prints with the character table it is set to.
class StreamInterpreter {
 public:
  explicit StreamInterpreter(PageSink sink, Charset charset = Charset::mx80);
  ~StreamInterpreter();
  StreamInterpreter(const StreamInterpreter&) = delete;
  StreamInterpreter& operator=(const StreamInterpreter&) = delete;

  void feed(std::span<const std::uint8_t> bytes);
  // The end of the stream: a command cut off by it is dropped.
  void finish();
  // The stream fed more than max_pages forms; the printer took nothing after them.
  bool cut_short() const;
  // The page, counted from 1, on which the stream printed more than max_marks_per_page
  // characters and bit-image columns, or bit images of more than max_strokes_per_page
  // strokes; 0 if none.
  std::size_t overfull_page() const;

 private:
  // Runs the whole commands at the start of stream; returns what is left.
  std::span<const std::uint8_t> run(std::span<const std::uint8_t> stream, bool at_end);

  std::unique_ptr<Printer> printer_;
  Charset charset_;
  std::vector<std::uint8_t> pending_;  // the start of a command still being received
};

// The whole stream at once, every page kept.
PageModel interpret(std::span<const std::uint8_t> stream, Charset charset = Charset::mx80);

}  // namespace cassette::preview
