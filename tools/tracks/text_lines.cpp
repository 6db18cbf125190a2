/*
 * Cuts a stream into lines of checked UTF-8. The constructor reads the first block, judges from it
 * whether this is text and in which encoding, and leaves it in the buffer, where next() begins.
 * next() takes raw bytes up to a line end from raw_line, which refills the buffer as needed, then
 * converts and checks them. The first refused line turns `all_read_` false for good, so a caller
 * can tell a partial reading from a whole one.
 */
#include "tracks/text_lines.h"

#include <algorithm>

#include "tracks/utf8_text.h"
#include "tracks/windows_1252.h"

namespace cassette::tracks {

namespace {

constexpr std::size_t block_size = 65536;
// Longer than any title, path or URL of a list.
constexpr std::size_t longest_line = 65536;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

std::string read_block(std::istream& in) {
  std::string block(block_size, '\0');
  in.read(block.data(), static_cast<std::streamsize>(block.size()));
  // The last block is cut to what was read, and an empty one means that the stream has ended.
  block.resize(static_cast<std::size_t>(in.gcount()));
  return block;
}

bool has_control_byte(std::string_view bytes) {
  return std::ranges::any_of(bytes, [](char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return (value < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || value == 0x7F;
  });
}

// The block without the start of a character that the next block ends.
std::string_view whole_characters(std::string_view block) {
  // A UTF-8 character has at most four bytes, so one that is cut short leaves at most three. Going
  // back over continuation bytes (10xxxxxx) finds its first byte (11xxxxxx). A complete character
  // of several bytes at the end may be dropped too, so the result serves to judge the encoding and
  // not to read the text.
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, block.size()); ++back) {
    const auto byte = static_cast<unsigned char>(block[block.size() - back]);
    if ((byte & 0xC0) == 0xC0) {
      return block.substr(0, block.size() - back);
    }
    if ((byte & 0xC0) != 0x80) {
      break;
    }
  }
  return block;
}

}  // namespace

TextLines::TextLines(std::istream& in, std::string source, output::Diagnostics& diagnostics)
    : in_(in), source_(std::move(source)), diagnostics_(diagnostics) {
  start_ = read_block(in_);
  if (start_.starts_with(byte_order_mark)) {
    start_.erase(0, byte_order_mark.size());
  }
  buffer_ = start_;
  const std::string_view whole = start_.size() < block_size ? start_ : whole_characters(start_);
  const auto characters = utf8_characters(whole);
  // Settled once for all lines: a bad byte further on in a UTF-8 list is told by next() and not
  // read as Windows-1252.
  windows_1252_ = !characters;
  is_text_ = !has_control_byte(start_) && (characters ? !has_control_character(*characters)
                                                      : windows_1252_to_utf8(start_).has_value());
  if (is_text_ && windows_1252_) {
    diagnostics_.notice(source_, "not UTF-8: read as Windows-1252 (Latin-1)");
  }
}

bool TextLines::refill() {
  buffer_ = read_block(in_);
  position_ = 0;
  return !buffer_.empty();
}

std::optional<std::string> TextLines::raw_line(bool& too_long) {
  std::string line;
  bool any = false;
  while (position_ < buffer_.size() || refill()) {
    // The flag outlives the call and the block, so a CR LF pair counts as one line end even when a
    // block ends between the two. A text that ends in CR LF gives no empty line after it, as `any`
    // is still false.
    if (after_return_) {
      after_return_ = false;
      if (buffer_[position_] == '\n') {
        ++position_;
        continue;
      }
    }
    any = true;
    const auto end = buffer_.find_first_of("\r\n", position_);
    const auto stop = end == std::string::npos ? buffer_.size() : end;
    // Bytes past the limit are not stored, but the line is still passed over to its end.
    if (line.size() + (stop - position_) > longest_line) {
      too_long = true;
    } else {
      line.append(buffer_, position_, stop - position_);
    }
    position_ = stop;
    if (end != std::string::npos) {
      after_return_ = buffer_[position_++] == '\r';
      return line;
    }
  }
  // A last line without a line end still counts, even though nothing closed it.
  return any ? std::optional(line) : std::nullopt;
}

std::optional<SourceLine> TextLines::next() {
  while (!ended_) {
    bool too_long = false;
    const std::optional<std::string> raw = raw_line(too_long);
    if (!raw) {
      break;
    }
    // Counted before the checks, so refused lines keep their numbers and later ones stay right.
    const int number = ++number_;
    std::optional<std::string> text = windows_1252_ ? windows_1252_to_utf8(*raw) : raw;
    const auto characters = text ? utf8_characters(*text) : std::nullopt;
    all_read_ = all_read_ && characters && !too_long && !has_control_character(*characters);
    if (too_long || (text && !characters && !windows_1252_)) {
      diagnostics_.problem(where(number),
                           too_long ? "longer than any line of a list" : "not UTF-8 text");
      // A line that is too long ends the reading; one that is not UTF-8 is only passed over.
      ended_ = too_long;
      continue;
    }
    if (!characters || has_control_character(*characters)) {
      diagnostics_.problem(where(number), "holds control characters, which no list has");
      ended_ = true;
      continue;
    }
    return SourceLine{number, std::move(*text)};
  }
  // Later calls return nothing without reading the stream again.
  ended_ = true;
  return std::nullopt;
}

std::string TextLines::where(int number) const {
  return source_ + ":" + std::to_string(number);
}

}  // namespace cassette::tracks
