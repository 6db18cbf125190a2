#include "services/channels/field_reader.h"

#include "services/runtime/run_error.h"

namespace cassette {

namespace {

constexpr std::uint8_t blank = ' ';
constexpr std::uint8_t quote = '"';
constexpr std::uint8_t comma = ',';
constexpr std::uint8_t carriage_return = '\r';
constexpr std::uint8_t line_feed = '\n';
constexpr std::uint8_t nul = 0;

std::optional<std::uint8_t> take_after_blanks(ByteSource& source) {
  std::optional<std::uint8_t> byte = source.take();
  while (byte == blank) {
    byte = source.take();
  }
  return byte;
}

// A CR takes the LF that directly follows it; any other byte begins the next
// field.
void end_line(ByteSource& source) {
  if (!source.line_feed_may_follow()) {
    return;
  }
  const std::optional<std::uint8_t> next = source.take();
  if (next && *next != line_feed) {
    source.give_back();
  }
}

Text read_quoted(ByteSource& source) {
  Text field;
  for (std::optional<std::uint8_t> byte = source.take(); byte && *byte != quote;
       byte = source.take()) {
    if (*byte == nul) {
      continue;
    }
    field += static_cast<char>(*byte);
    if (field.size() == longest_field) {
      return field;
    }
  }
  const std::optional<std::uint8_t> after = take_after_blanks(source);
  if (after == carriage_return) {
    end_line(source);
  } else if (after && *after != comma) {
    source.give_back();
  }
  return field;
}

// Leading blanks and TABs and trailing blanks are not part of the value; a
// double quote after the leading ones makes the value the text up to the
// next one.
Text unquoted_value(const Text& collected) {
  const auto start = collected.find_first_not_of(" \t");
  if (start == Text::npos) {
    return {};
  }
  if (collected[start] == static_cast<char>(quote)) {
    const auto closing = collected.find(static_cast<char>(quote), start + 1);
    return collected.substr(start + 1, closing == Text::npos ? Text::npos : closing - start - 1);
  }
  return collected.substr(start, collected.find_last_not_of(' ') + 1 - start);
}

Text read_unquoted(ByteSource& source, std::uint8_t first) {
  Text collected;
  std::optional<std::uint8_t> byte = first;
  while (byte && *byte != comma) {
    if (*byte == carriage_return) {
      end_line(source);
      break;
    }
    if (*byte == line_feed) {
      // Lines that end in LF alone run on; a CR right after the LFs goes too.
      do {
        byte = source.take();
      } while (byte == line_feed);
      if (byte == carriage_return) {
        byte = source.take();
      }
      continue;
    }
    if (*byte != nul) {
      collected += static_cast<char>(*byte);
      if (collected.size() == longest_field) {
        break;
      }
    }
    byte = source.take();
  }
  return unquoted_value(collected);
}

}  // namespace

Text read_field(ByteSource& source) {
  const std::optional<std::uint8_t> first = take_after_blanks(source);
  if (!first) {
    fatal_error(error_code::input_past_end);
  }
  return *first == quote ? read_quoted(source) : read_unquoted(source, *first);
}

}  // namespace cassette
