#include "preview/layout/calibration_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "preview/layout/ink_drawing.h"
#include "preview/printer/print_head.h"
#include "sheets/sheet_guides.h"

namespace cassette::preview {
namespace {

constexpr double ruler_tick = 0.006;
constexpr double millimetre = 1 / 25.4;
constexpr double long_tick = 0.2;
constexpr double number_gap = 0.02;        // between a ruler's tick and its number
constexpr double label_number_room = 0.8;  // of its label's area, at most, that a number takes
constexpr double pica_width = 1.0 / 10;

// The texts of the sheet, each kept clear of those already drawn.
class Texts {
 public:
  explicit Texts(cairo_t* cairo) : cairo_(cairo) {}

  // Draws text at pica with its top left corner at (x, y), scaled, unless it would overlap a
  // text already drawn; false then.
  bool draw(double x, double y, const std::string& text, double scale = 1) {
    const output::Rect box{x, y, size_of(text).width * scale, size_of(text).height * scale};
    const auto overlaps = [&](const output::Rect& other) {
      return box.x < other.right() + number_gap && other.x < box.right() + number_gap &&
             box.y < other.bottom() + number_gap && other.y < box.bottom() + number_gap;
    };
    if (std::any_of(drawn_.begin(), drawn_.end(), overlaps)) {
      return false;
    }
    cairo_save(cairo_);
    cairo_translate(cairo_, x, y);
    cairo_scale(cairo_, scale, scale);
    draw_characters(cairo_, 0, 0, text, {});
    cairo_restore(cairo_);
    drawn_.push_back(box);
    return true;
  }

  static output::Rect size_of(const std::string& text) {
    return {0, 0, static_cast<double>(text.size()) * pica_width, line_depth};
  }

 private:
  cairo_t* cairo_;
  std::vector<output::Rect> drawn_;
};

// The label's number, centred in the area that takes print, made smaller if the area is small.
void number_label(Texts& texts, const output::Rect& area, std::size_t label) {
  const std::string number = std::to_string(label + 1);
  const output::Rect size = Texts::size_of(number);
  const double scale = std::min({1.0, label_number_room * area.width / size.width,
                                 label_number_room * area.height / size.height});
  texts.draw(area.x + (area.width - size.width * scale) / 2,
             area.y + (area.height - size.height * scale) / 2, number, scale);
}

// Ticks every step from 0 to length along one edge, a longer one every `long_every`, numbered
// beside the long ticks where the number has room, before the tick or after it.
void ruler(cairo_t* cairo, Texts& texts, bool across, double length, double step, int long_every,
           double unit, const char* unit_name) {
  const int count = static_cast<int>(length / step + 1e-9);
  for (int tick = 0; tick <= count; ++tick) {
    const double at = tick * step;
    const double size =
        tick % long_every == 0 ? long_tick : (tick % (long_every / 2) == 0 ? 0.12 : 0.06);
    if (across) {
      cairo_move_to(cairo, at, 0);
      cairo_line_to(cairo, at, size);
    } else {
      cairo_move_to(cairo, 0, at);
      cairo_line_to(cairo, size, at);
    }
    if (tick % long_every == 0 && tick > 0) {
      const std::string number =
          std::to_string(static_cast<int>(std::lround(at / unit))) + unit_name;
      const output::Rect box = Texts::size_of(number);
      const double beside = long_tick + number_gap;
      const bool after = across ? texts.draw(at + number_gap, beside, number)
                                : texts.draw(beside, at + number_gap, number);
      if (!after) {
        across ? texts.draw(at - number_gap - box.width, beside, number)
               : texts.draw(beside, at - number_gap - box.height, number);
      }
    }
  }
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_set_line_width(cairo, ruler_tick);
  cairo_stroke(cairo);
}

}  // namespace

void draw_calibration_sheet(cairo_t* cairo, const sheets::LabelTemplate& sheet,
                            const SheetPrinting& printing) {
  cairo_save(cairo);
  sheets::white_page(cairo, sheet);
  sheets::draw_guides(cairo, sheet, printing.offset_x, printing.offset_y);
  Texts texts(cairo);
  for (std::size_t label = 0; label < sheet.labels.size(); ++label) {
    output::Rect area = sheets::printable_area(sheet, label);
    area.x += printing.offset_x;
    area.y += printing.offset_y;
    number_label(texts, area, label);
  }
  ruler(cairo, texts, true, sheet.page_width, 1.0 / 8, 8, 1, "in");
  ruler(cairo, texts, false, sheet.page_height, millimetre, 10, millimetre, "mm");
  cairo_restore(cairo);
}

}  // namespace cassette::preview
