// Any stream of keys typed at a prompt keeps the cursor on the screen and
// the line within 255 characters that can be typed, and ends at a break or
// when the keys run out.

#include <algorithm>
#include <chrono>
#include <string_view>

#include "fuzz_input.h"
#include "program_host.h"
#include "services/console/console.h"
#include "services/console/line_editor.h"
#include "services/console/line_input.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

using namespace std::chrono_literals;

// The codes the editor acts on instead of entering them.
bool enterable(char c) {
  constexpr std::string_view acted_on{"\0\2\3\5\6\10\11\12\13\14\15\16\22\33\34\35\36\37\177", 19};
  return acted_on.find(c) == std::string_view::npos;
}

void check_line(const Text& line) {
  require(line.size() <= static_cast<std::size_t>(max_line_length),
          "a line is at most 255 characters");
  require(std::ranges::all_of(line, enterable), "a line holds only characters that are entered");
}

// The first bytes choose the screen's width, the prompt and where it starts;
// each further byte is a key, 0 followed by a scan code an extended key, and
// 0 0 a break.
void check(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::uint8_t options = in.next();
  ProgramHost program(options & 1 ? 40 : 80);
  ConsoleHost& host = program.host;
  Console& console = program.console;
  host.display.on_show = require_cursor_on_screen;
  const int row = 1 + in.next() % screen_rows;
  const int column = 1 + in.next() % console.width();
  console.locate(row, column, 1);
  const Text prompt(in.next() % 100, 'P');

  // Keys a second apart: the editor waits for nearly every one, after the
  // tones of the one before, and the cursor is checked at each wait.
  TimePoint when{};
  while (!in.done()) {
    when += 1s;
    host.keyboard.at(when);
    if (const std::uint8_t code = in.next(); code != 0) {
      host.keyboard.key(code);
    } else if (const std::uint8_t scan = in.next(); scan != 0) {
      host.keyboard.extended(scan);
    } else {
      host.keyboard.press_break();
    }
  }
  try {
    for (;;) {
      switch (options >> 1 & 3) {
        case 0:
          check_line(input_text(console, prompt));
          break;
        case 1:
          input_number(console, prompt);
          break;
        default:
          check_line(edit_line(console));
      }
    }
  } catch (const ScriptExhausted&) {
  } catch (const BreakStop&) {
  }
}

}  // namespace
}  // namespace cassette::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cassette::testing::check(data, size);
  return 0;
}
