#include "preview/printer/interpreter.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "preview/printer/command_parser.h"
#include "preview/printer/print_head.h"

namespace cassette::preview {
namespace {

constexpr std::uint8_t backspace_code = 0x08;
constexpr std::uint8_t tab_code = 0x09;
constexpr std::uint8_t line_feed_code = 0x0A;
constexpr std::uint8_t vertical_tab_code = 0x0B;
constexpr std::uint8_t form_feed_code = 0x0C;
constexpr std::uint8_t carriage_return_code = 0x0D;
constexpr std::uint8_t shift_out_code = 0x0E;  // expanded for the rest of the line
constexpr std::uint8_t shift_in_code = 0x0F;   // condensed on
constexpr std::uint8_t dc2_code = 0x12;        // condensed off
constexpr std::uint8_t dc4_code = 0x14;        // expanded line off
constexpr std::uint8_t first_printable = 0x20;

constexpr int sixth_inch = vertical_units_per_inch / 6;
constexpr int default_form_length = 66 * sixth_inch;  // 11 inches
constexpr int max_form_lines = 127;
constexpr int max_form_inches = 22;
constexpr int default_tab_spacing = 8 * horizontal_units_per_inch / 10;  // every 8 pica columns

// On-off parameters: 0 and 48 ("0") switch off, 1 and 49 ("1") on; for any other value the
// lowest bit decides.
bool switched_on(std::uint8_t parameter) {
  return (parameter & 1) != 0;
}

// The modes as the commands last set them; what prints follows from them by printed_style.
struct Modes {
  bool condensed = false;
  bool expanded_line = false;  // SO, until the line ends
  bool expanded = false;       // ESC W
  bool emphasised = false;
  bool double_strike = false;
  bool italic = false;
  bool underline = false;
  Script script = Script::none;
};

Style printed_style(const Modes& modes, bool italic_code) {
  // Emphasis prints every dot twice, half a dot apart: that needs the pica dot spacing and
  // full-height characters, so it wins over condensed and over super/subscript. Those stay set
  // and come back when emphasis ends.
  Style style;
  style.emphasised = modes.emphasised;
  style.pitch = modes.condensed && !modes.emphasised ? Pitch::condensed : Pitch::pica;
  style.script = modes.emphasised ? Script::none : modes.script;
  style.expanded = modes.expanded || modes.expanded_line;
  style.double_strike = modes.double_strike;
  style.italic = modes.italic || italic_code;
  style.underline = modes.underline;
  return style;
}

// ESC * m: the density of each mode m, in columns an inch.
std::optional<int> bit_image_density(std::uint8_t mode) {
  constexpr std::array<int, 7> densities = {60, 120, 120, 240, 80, 72, 90};
  if (mode >= densities.size()) {
    return std::nullopt;
  }
  return densities[mode];
}

std::vector<int> default_tab_stops() {
  std::vector<int> stops;
  for (int stop = default_tab_spacing; stop < line_length; stop += default_tab_spacing) {
    stops.push_back(stop);
  }
  return stops;
}

}  // namespace

class Printer {
 public:
  Printer(PageSink sink, Charset charset) : sink_(std::move(sink)), charset_(charset) {}

  void execute(const Command& command) {
    if (command.escape) {
      escape(command.code, command.parameters);
    } else {
      control_or_character(command.code);
    }
  }

  // The form the head stands on at the end is a page only if something is on it.
  void finish() {
    if (overfull_page_ == 0 && !current_.blank() && drawable(current_)) {
      if (pages_ > max_pages) {
        cut_short_ = true;
      } else {
        sink_(std::move(current_));
      }
    }
  }

  bool cut_short() const { return cut_short_; }
  std::size_t overfull_page() const { return overfull_page_; }
  bool stopped() const { return cut_short_ || overfull_page_ != 0; }

 private:
  Page& current() { return current_; }

  int character_width_now() const { return character_width(printed_style(modes_, false)); }

  void control_or_character(std::uint8_t code) {
    switch (code) {
      case backspace_code:
        x_ = std::max(left_margin_, x_ - character_width_now());
        break;
      case tab_code:
        horizontal_tab();
        break;
      case line_feed_code:
        line_end();
        break;
      case vertical_tab_code:
        vertical_tab();
        break;
      case form_feed_code:
        new_line();
        next_form();
        break;
      case carriage_return_code:
        x_ = left_margin_;
        break;
      case shift_out_code:
        modes_.expanded_line = true;
        break;
      case shift_in_code:
        modes_.condensed = true;
        break;
      case dc2_code:
        modes_.condensed = false;
        break;
      case dc4_code:
        modes_.expanded_line = false;
        break;
      default:
        // The other control codes (bell, select, deselect, cancel) put nothing on paper.
        if (code >= first_printable) {
          print(code);
        }
        break;
    }
  }

  void escape(std::uint8_t command, std::span<const std::uint8_t> parameters) {
    switch (command) {
      case '0':
        line_spacing_ = vertical_units_per_inch / 8;
        break;
      case '1':
        line_spacing_ = 7 * vertical_units_per_inch / 72;
        break;
      case '2':
        line_spacing_ = sixth_inch;
        break;
      case '3':
        line_spacing_ = parameters[0];
        break;
      case 'A':
        line_spacing_ = parameters[0] * vertical_units_per_inch / 72;
        break;
      case 'J':
        feed(parameters[0]);
        break;
      case 'C':
        set_form_length(parameters);
        break;
      case 'N':
        skip_over_perforation(parameters[0]);
        break;
      case 'O':
        skip_margin_ = 0;
        break;
      case 'B':
        vertical_stops_.clear();
        for (const std::uint8_t line : parameters) {
          vertical_stops_.push_back(line * line_spacing_);
        }
        break;
      case 'D':
        tab_stops_.clear();
        for (const std::uint8_t column : parameters) {
          tab_stops_.push_back(column * character_width_now());
        }
        break;
      case 'l':
        set_left_margin(parameters[0] * character_width_now());
        break;
      case 'Q':
        set_right_margin(parameters[0] * character_width_now());
        break;
      case 'E':
      case 'F':
        modes_.emphasised = command == 'E';
        break;
      case 'G':
      case 'H':
        modes_.double_strike = command == 'G';
        break;
      case '4':
      case '5':
        modes_.italic = command == '4';
        break;
      case '-':
        modes_.underline = switched_on(parameters[0]);
        break;
      case 'S':
        modes_.script = switched_on(parameters[0]) ? Script::subscript : Script::superscript;
        break;
      case 'T':
        modes_.script = Script::none;
        break;
      case 'W':
        modes_.expanded = switched_on(parameters[0]);
        break;
      case shift_out_code:
      case shift_in_code:
        control_or_character(command);
        break;
      case '!':
        master_select(parameters[0]);
        break;
      case '@':
        reset();
        break;
      case 'K':
        bit_image(60, 1, parameters.subspan(2));
        break;
      case 'L':
      case 'Y':
        bit_image(120, 1, parameters.subspan(2));
        break;
      case 'Z':
        bit_image(240, 1, parameters.subspan(2));
        break;
      case '*':
        if (const auto density = bit_image_density(parameters[0])) {
          bit_image(*density, 1, parameters.subspan(3));
        }
        break;
      case '^':
        if (parameters[0] <= 1) {
          bit_image(parameters[0] == 0 ? 60 : 120, 2, parameters.subspan(3));
        }
        break;
      default:
        // Known commands that change nothing this preview draws, and unknown ones.
        break;
    }
  }

  void print(std::uint8_t code) {
    const std::optional<PrintedCharacter> printed = printed_character(code, charset_);
    if (!printed) {
      return;
    }
    const bool italic_code = printed->italic;
    const char character = printed->code;
    Style style = printed_style(modes_, italic_code);
    if (x_ + character_width(style) > right_margin_ && x_ > left_margin_) {
      // The line is full: the printer starts a new one by itself.
      line_end();
      if (stopped()) {
        return;
      }
      style = printed_style(modes_, italic_code);
    }
    const int width = character_width(style);
    // A blank moves the head and prints nothing, unless it is underlined.
    if (character != ' ' || style.underline) {
      place(character, style, width);
    }
    x_ += width;
  }

  void place(char character, const Style& style, int width) {
    std::vector<TextRun>& runs = current().runs;
    if (!runs.empty()) {
      TextRun& last = runs.back();
      const int end = last.x + static_cast<int>(last.text.size()) * width;
      const int gap = x_ - end;
      // Continue the run across blanks; a gap left by a tab cannot be underlined blanks.
      if (last.style == style && last.y == y_ && gap >= 0 && gap % width == 0 &&
          (gap == 0 || !style.underline)) {
        if (count_marks()) {
          last.text.append(static_cast<std::size_t>(gap / width), ' ');
          last.text.push_back(character);
        }
        return;
      }
    }
    if (count_marks()) {
      runs.push_back(TextRun{x_, y_, std::string(1, character), style});
    }
  }

  void bit_image(int columns_per_inch, std::size_t bytes_per_column,
                 std::span<const std::uint8_t> data) {
    const int width = horizontal_units_per_inch / columns_per_inch;
    const int first = x_;
    std::vector<std::uint16_t> columns;
    for (std::size_t i = 0; i + bytes_per_column <= data.size(); i += bytes_per_column) {
      if (x_ + width > right_margin_) {
        break;  // columns beyond the end of the line are lost
      }
      std::uint16_t pins = 0;
      for (int pin = 0; pin < 8; ++pin) {
        if ((data[i] & (0x80 >> pin)) != 0) {
          pins = static_cast<std::uint16_t>(pins | (1 << pin));
        }
      }
      if (bytes_per_column == 2 && (data[i + 1] & 0x80) != 0) {
        pins = static_cast<std::uint16_t>(pins | (1 << 8));
      }
      columns.push_back(pins);
      x_ += width;
    }
    strike(first, width, columns);
  }

  // Keeps what one bit image struck, from its first to its last column with pins, joined to
  // the pass already struck at this height on the same columns if there is one.
  void strike(int x, int width, std::span<const std::uint16_t> columns) {
    const auto struck = [](std::uint16_t pins) { return pins != 0; };
    const auto first = std::find_if(columns.begin(), columns.end(), struck);
    if (first == columns.end()) {
      return;
    }
    const auto last = std::find_if(columns.rbegin(), columns.rend(), struck).base();
    x += static_cast<int>(first - columns.begin()) * width;
    const std::span<const std::uint16_t> pins(first, last);
    std::vector<BitImagePass>& passes = current().graphics;
    // Within a form the head only moves down, so the passes at its height come last.
    auto same = passes.rbegin();
    while (same != passes.rend() && same->y == y_ &&
           (same->column_width != width || (x - same->x) % width != 0)) {
      ++same;
    }
    if (same == passes.rend() || same->y != y_) {
      if (count_marks(pins.size())) {
        passes.push_back(BitImagePass{x, y_, width, {pins.begin(), pins.end()}});
      }
      return;
    }
    BitImagePass& pass = *same;
    const int start = std::min(pass.x, x);
    const int end = std::max(pass.x + static_cast<int>(pass.columns.size()) * width,
                             x + static_cast<int>(pins.size()) * width);
    const auto size = static_cast<std::size_t>((end - start) / width);
    if (!count_marks(size - pass.columns.size())) {
      return;
    }
    pass.columns.insert(pass.columns.begin(), static_cast<std::size_t>((pass.x - start) / width),
                        0);
    pass.columns.resize(size, 0);
    pass.x = start;
    const auto offset = static_cast<std::size_t>((x - start) / width);
    for (std::size_t i = 0; i < pins.size(); ++i) {
      pass.columns[offset + i] = static_cast<std::uint16_t>(pass.columns[offset + i] | pins[i]);
    }
  }

  void horizontal_tab() {
    const auto stop = std::upper_bound(tab_stops_.begin(), tab_stops_.end(), x_);
    if (stop != tab_stops_.end() && *stop <= right_margin_) {
      x_ = *stop;
    }
  }

  // The head back at the left margin on a new line: what LF, VT and FF have in common.
  void new_line() {
    x_ = left_margin_;
    modes_.expanded_line = false;
  }

  void line_end() {
    new_line();
    feed(line_spacing_);
  }

  void vertical_tab() {
    if (vertical_stops_.empty()) {
      line_end();
      return;
    }
    new_line();
    const auto stop = std::upper_bound(vertical_stops_.begin(), vertical_stops_.end(), y_);
    if (stop != vertical_stops_.end() && *stop < form_length_) {
      y_ = *stop;
    } else {
      next_form();
    }
  }

  void feed(int units) {
    y_ += units;
    if (skip_margin_ > 0 && y_ >= form_length_ - skip_margin_ && y_ < form_length_) {
      next_form();
      return;
    }
    while (y_ >= form_length_ && add_page(Page{form_length_, {}, {}})) {
      y_ -= form_length_;
    }
  }

  void next_form() {
    if (add_page(Page{form_length_, {}, {}})) {
      y_ = 0;
    }
  }

  // The form in progress is done with once the paper moves on to the next. The paper may stand on
  // the form after the last one kept, as after a closing form feed; only moving on from it, or
  // printing on it, is too much.
  bool add_page(Page page) {
    if (pages_ > max_pages) {
      cut_short_ = true;
      return false;
    }
    if (!drawable(current_)) {
      return false;
    }
    sink_(std::exchange(current_, std::move(page)));
    ++pages_;
    marks_ = 0;
    return true;
  }

  // A page whose bit images take too many strokes to draw stops the printer there.
  bool drawable(const Page& page) {
    if (graphics_strokes(page) > max_strokes_per_page) {
      overfull_page_ = pages_;
      return false;
    }
    return true;
  }

  // More characters or bit-image columns kept for the page, unless it already has all it may.
  bool count_marks(std::size_t count = 1) {
    marks_ += count;
    if (marks_ > max_marks_per_page) {
      overfull_page_ = pages_;
      return false;
    }
    return true;
  }

  void set_form_length(std::span<const std::uint8_t> parameters) {
    int length = 0;
    if (parameters[0] == 0) {
      if (parameters[1] >= 1 && parameters[1] <= max_form_inches) {
        length = parameters[1] * vertical_units_per_inch;
      }
    } else if (parameters[0] <= max_form_lines) {
      length = parameters[0] * line_spacing_;
    }
    if (length > 0) {
      start_form_at_head(length);
    }
  }

  // The paper under the head becomes the top of a new form of that length; the form in
  // progress ends there, and the line the head is on moves to the new one.
  void start_form_at_head(int length) {
    form_length_ = length;
    skip_margin_ = 0;
    if (y_ == 0) {
      current().length = length;
      return;
    }
    Page next{length, {}, {}};
    Page& ending = current();
    move_from_line(ending.runs, next.runs);
    move_from_line(ending.graphics, next.graphics);
    ending.length = y_;
    y_ = 0;
    add_page(std::move(next));
  }

  // Within a form the head only moves down, so the items at the head's line come last.
  template <typename Item>
  void move_from_line(std::vector<Item>& from, std::vector<Item>& to) const {
    const auto first =
        std::find_if(from.begin(), from.end(), [this](const Item& item) { return item.y >= y_; });
    for (auto item = first; item != from.end(); ++item) {
      item->y -= y_;
      to.push_back(std::move(*item));
    }
    from.erase(first, from.end());
  }

  void skip_over_perforation(std::uint8_t lines) {
    const int margin = lines * line_spacing_;
    if (margin < form_length_) {
      skip_margin_ = margin;
    }
  }

  void set_left_margin(int position) {
    if (position < right_margin_) {
      left_margin_ = position;
    }
  }

  void set_right_margin(int position) {
    if (position > left_margin_ && position <= line_length) {
      right_margin_ = position;
    }
  }

  void master_select(std::uint8_t bits) {
    // Bits 0 and 1 (elite, proportional) select what the MX-80 does not have.
    modes_.condensed = (bits & 0x04) != 0;
    modes_.emphasised = (bits & 0x08) != 0;
    modes_.double_strike = (bits & 0x10) != 0;
    modes_.expanded = (bits & 0x20) != 0;
    modes_.italic = (bits & 0x40) != 0;
    modes_.underline = (bits & 0x80) != 0;
  }

  void reset() {
    modes_ = Modes{};
    line_spacing_ = sixth_inch;
    left_margin_ = 0;
    right_margin_ = line_length;
    tab_stops_ = default_tab_stops();
    vertical_stops_.clear();
    start_form_at_head(default_form_length);
  }

  PageSink sink_;
  Charset charset_;
  std::size_t pages_ = 1;  // the one in progress included
  bool cut_short_ = false;
  std::size_t marks_ = 0;          // on the page in progress
  std::size_t overfull_page_ = 0;  // the page that had too many, counted from 1
  Modes modes_;
  int x_ = 0;  // horizontal units from the first print position
  int y_ = 0;  // vertical units from the top of the current form
  int line_spacing_ = sixth_inch;
  int form_length_ = default_form_length;
  Page current_{default_form_length, {}, {}};
  int skip_margin_ = 0;  // bottom margin skipped by ESC N; 0 for none
  int left_margin_ = 0;
  int right_margin_ = line_length;
  std::vector<int> tab_stops_ = default_tab_stops();
  std::vector<int> vertical_stops_;
};

StreamInterpreter::StreamInterpreter(PageSink sink, Charset charset)
    : printer_(std::make_unique<Printer>(std::move(sink), charset)), charset_(charset) {}

StreamInterpreter::~StreamInterpreter() = default;

bool StreamInterpreter::cut_short() const {
  return printer_->cut_short();
}

std::size_t StreamInterpreter::overfull_page() const {
  return printer_->overfull_page();
}

std::span<const std::uint8_t> StreamInterpreter::run(std::span<const std::uint8_t> stream,
                                                     bool at_end) {
  while (!stream.empty() && !printer_->stopped()) {
    const Command command = read_command(stream, charset_);
    if (command.truncated && !at_end) {
      break;  // the rest of it is still to come
    }
    // A sequence cut off by the end of the stream never reached the printer whole.
    if (!command.truncated) {
      printer_->execute(command);
    }
    stream = stream.subspan(command.length);
  }
  return stream;
}

void StreamInterpreter::feed(std::span<const std::uint8_t> bytes) {
  if (pending_.empty()) {
    const auto rest = run(bytes, false);
    pending_.assign(rest.begin(), rest.end());
    return;
  }
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  const auto rest = run(pending_, false);
  pending_.erase(pending_.begin(), pending_.end() - static_cast<std::ptrdiff_t>(rest.size()));
}

void StreamInterpreter::finish() {
  run(pending_, true);
  pending_.clear();
  printer_->finish();
}

PageModel interpret(std::span<const std::uint8_t> stream, Charset charset) {
  PageModel model;
  StreamInterpreter interpreter([&model](Page&& page) { model.pages.push_back(std::move(page)); },
                                charset);
  interpreter.feed(stream);
  interpreter.finish();
  model.cut_short = interpreter.cut_short();
  model.overfull_page = interpreter.overfull_page();
  return model;
}

}  // namespace cassette::preview
