/*
 * Asks for a value at the keyboard and repeats the question until the typed line converts. The
 * three input functions share one loop, input_value, and differ only in the conversion they hand
 * to it. A conversion answers with a verdict, and the loop turns that into a returned value or a
 * message and another turn.
 */
#include "services/console/line_input.h"

#include "services/console/line_editor.h"
#include "services/runtime/run_error.h"
#include "services/values/number_parse.h"

namespace cassette {

namespace {

enum class Verdict { accepted, refused, overflow };

// A default-made conversion is a refusal, which is what the empty braces below return.
template <class Value>
struct Conversion {
  Verdict verdict = Verdict::refused;
  Value value{};
};

// Written as plain screen text: unlike a text item, no line end comes first
// when it does not fit the rest of the row.
void write_screen_text(Console& console, const Text& text) {
  for (const char c : text) {
    console.put_char(static_cast<unsigned char>(c));
  }
}

// Asks until a line converts. A run-time error raised while a line is
// converted is answered here like an overflow, never reported.
template <class Value, class Convert>
Value input_value(Console& console, const Text& prompt, Convert convert) {
  for (;;) {
    write_screen_text(console, prompt);
    write_screen_text(console, "? ");
    const Text line = edit_line(console);
    console.end_line();
    Conversion<Value> conversion;
    // Only the conversion is guarded: an error or a break raised in edit_line passes on to the
    // caller.
    try {
      conversion = convert(line);
    } catch (const RunError&) {
      conversion.verdict = Verdict::overflow;
    }
    switch (conversion.verdict) {
      case Verdict::accepted:
        return conversion.value;
      case Verdict::overflow:
        console.print_line("Overflow");
        [[fallthrough]];
      case Verdict::refused:
        console.print_line("?Redo from start");
    }
  }
}

Conversion<Number> convert_number(const Text& line) {
  const ParsedNumber parsed = parse_number_item(line);
  switch (parsed.outcome) {
    case ParsedNumber::Outcome::number:
      return {Verdict::accepted, parsed.value};
    case ParsedNumber::Outcome::overflow:
      return {Verdict::overflow, {}};
    case ParsedNumber::Outcome::refused:
      break;
  }
  return {};
}

// Applies only ahead of an item; at the end of an unquoted item only spaces are dropped.
bool is_skipped_before_item(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

// A blank line yields an empty text, not a refusal. "a,b" in quotes keeps its comma, an opening
// quote without a closing one takes the rest of the line, and anything but spaces after the
// closing quote refuses the line.
std::optional<Text> parse_text_item(const Text& line) {
  std::size_t first = 0;
  while (first < line.size() && is_skipped_before_item(line[first])) {
    ++first;
  }
  if (first == line.size()) {
    return Text{};
  }
  if (line[first] == '"') {
    const std::size_t close = line.find('"', first + 1);
    if (close == Text::npos) {
      return line.substr(first + 1);
    }
    if (line.find_first_not_of(' ', close + 1) != Text::npos) {
      return std::nullopt;
    }
    return line.substr(first + 1, close - first - 1);
  }
  // A comma would start a second item where one value is asked for.
  if (line.find(',', first) != Text::npos) {
    return std::nullopt;
  }
  Text text = line.substr(first);
  // The first character is not a space, so the search finds one. For "ab" and two spaces it gives
  // 1, and the erase starts at 2.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

Text input_text(Console& console, const Text& prompt) {
  return input_value<Text>(console, prompt, [](const Text& line) {
    const std::optional<Text> item = parse_text_item(line);
    return item ? Conversion<Text>{Verdict::accepted, *item} : Conversion<Text>{};
  });
}

Number input_number(Console& console, const Text& prompt) {
  return input_value<Number>(console, prompt, convert_number);
}

Number input_number_below(Console& console, const Text& prompt, Number limit) {
  return input_value<Number>(console, prompt, [limit](const Text& line) {
    const Conversion<Number> conversion = convert_number(line);
    // With a limit of 10, 9 passes and 10 is refused. The value is compared only when accepted, as
    // it is otherwise just the default.
    if (conversion.verdict == Verdict::accepted && compare_numbers(conversion.value, limit) >= 0) {
      return Conversion<Number>{};
    }
    return conversion;
  });
}

}  // namespace cassette
