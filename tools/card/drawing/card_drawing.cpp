/*
 * Fits a card's text to its panels and lays copies of the card out on sheets of paper. fit_card
 * comes first and yields a FittedCard or throws; card_sheets then takes its grid from plan_sheet
 * and hands out pages whose callbacks do the drawing through draw_card and draw_panel_text.
 * Positions on the card and the paper are in inches, which is also the unit of the drawing, while
 * fitted text is in points and is scaled as it is drawn.
 */
#include "card/drawing/card_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "output/page_writers.h"
#include "output/text_layer.h"
#include "output/tool_error.h"

namespace cassette::card {
namespace {

constexpr double points = output::points_per_inch;
constexpr double panel_margin = 1.0 / 16;  // inches between a panel's text and its folds
constexpr double bleed_width = 1.0 / 8;    // the background beyond the cut
constexpr double mark_gap = 1.0 / 16;      // between the card (or its bleed) and a mark
constexpr double mark_length = 3.0 / 16;
constexpr double paper_margin = 1.0 / 4;  // what printers leave unprinted
constexpr double line_width = 0.5 / points;
constexpr double fold_dash[] = {4.0 / points, 3.0 / points};
constexpr double fold_grey = 0.55;
constexpr double band_height = 0.55;  // inches: the name's band across the foot of a cover

// The smallest size is the same for each kind, and the largest depends on the panel. A front that
// holds just the name may grow to 16 points, but headings or titles on it bring the limit down to
// the size set for titles. The spine and the back are not wrapped, whatever the content asks for.
FittingRules rules_for(PanelKind kind, bool has_list, const TextSizes& sizes, bool wrap) {
  switch (kind) {
    case PanelKind::front:
      return {has_list ? sizes.largest : 16.0, sizes.smallest, true, wrap};
    case PanelKind::spine:
      return {14, sizes.smallest, false, false};
    case PanelKind::back:
      return {11, sizes.smallest, false, false};
    case PanelKind::inside:
      break;
  }
  return {sizes.largest, sizes.smallest, true, wrap};
}

bool is_turned(PanelKind kind) {
  return kind == PanelKind::spine || kind == PanelKind::back;
}

// The panel's box for text, in points, in its own frame.
std::pair<double, double> text_box(const FittedPanel& panel, double box_height) {
  // The margin comes off both ends, and a turned panel swaps the results because its lines run
  // down the card. A spine 0.5 inches wide on a card 4 inches high gives 27 and 279 points, so its
  // text box is 279 wide and 27 high.
  const double across = (panel.width - 2 * panel_margin) * points;
  const double down = (box_height - 2 * panel_margin) * points;
  return panel.turned ? std::pair{down, across} : std::pair{across, down};
}

// The room a card needs beyond each edge: 0.375 inches with a bleed, 0.25 without. It is the same
// sum as far in draw_card, and the two must change together or the marks leave the space
// plan_sheet keeps for them.
double outside(const SheetFinish& finish) {
  return (finish.bleed ? bleed_width : 0) + mark_gap + mark_length;
}

void line(cairo_t* cairo, double x0, double y0, double x1, double y1) {
  cairo_move_to(cairo, x0, y0);
  cairo_line_to(cairo, x1, y1);
}

using Colour = std::array<double, 3>;
constexpr Colour white{1, 1, 1};

// Black on a light background, white on a dark one.
double ink_on(const Colour& background) {
  const auto& [red, green, blue] = background;
  // Green weighs most and blue least: pure green gives 0.7152 and black ink, pure red 0.2126 and
  // white ink.
  return 0.2126 * red + 0.7152 * green + 0.0722 * blue > 0.45 ? 0 : 1;
}

void draw_panel_text(cairo_t* cairo, const FittedPanel& panel, const TextFace& face,
                     const Colour& background) {
  cairo_save(cairo);
  if (panel.turned) {
    // A turned panel starts from its top right corner. After the quarter turn clockwise, the
    // text's x runs down the card and its y from right to left, so the first line lies along the
    // right edge.
    cairo_translate(cairo, panel.left + panel.width - panel_margin, panel.text_top + panel_margin);
    cairo_rotate(cairo, std::numbers::pi / 2);
  } else {
    cairo_translate(cairo, panel.left + panel_margin, panel.text_top + panel_margin);
  }
  cairo_scale(cairo, 1 / points, 1 / points);
  const double ink = ink_on(background);
  cairo_set_source_rgb(cairo, ink, ink, ink);
  for (const PlacedLine& placed : panel.fit.lines) {
    cairo_move_to(cairo, placed.x, placed.y);
    face.draw(cairo, placed.line, placed.size);
    // The width for each character is the line's average, so an empty line has to be passed over
    // to avoid a division by zero.
    if (!placed.line.text.empty()) {
      output::note_text(cairo, placed.x, placed.y,
                        placed.width / static_cast<double>(placed.line.text.size()), placed.size,
                        face.shown_text(placed.line));
    }
  }
  cairo_restore(cairo);
}

// The picture fills the front panel, and past the card's own edges the bleed, but never crosses
// a fold; the band under the name is the card's background.
void draw_cover(cairo_t* cairo, const FittedCard& card, const FittedPanel& front,
                const SheetFinish& finish) {
  // Needs a card with a cover, which draw_card checks before the call.
  const Cover& cover = *card.cover;
  const double bleed = finish.bleed ? bleed_width : 0;
  const double right_edge = front.left + front.width;
  // Just an edge of the card itself is carried into the bleed: a front at 0 starts at -0.125,
  // while one that begins at a fold starts right on it.
  const double left = front.left - (front.left <= 0 ? bleed : 0);
  const double right = right_edge + (right_edge >= card.width ? bleed : 0);
  // A card without a name has no band: the picture has the whole panel.
  const bool has_band = !front.fit.lines.empty();
  const double band_top = card.height - (has_band ? band_height : 0);
  const bool fill = cover.fit == CoverFit::fill;
  // Filling takes the whole panel with its bleed and runs on beneath the band; fitting stays
  // inside the panel and above the band.
  const double area_left = fill ? left : front.left;
  const double area_top = fill ? -bleed : 0;
  const double area_width = (fill ? right : right_edge) - area_left;
  const double area_height = (fill ? card.height + bleed : band_top) - area_top;
  const double picture_width = cover.picture->width;
  const double picture_height = cover.picture->height;
  // The larger ratio covers the area and the smaller shows the whole picture. For 600 by 300
  // pixels on 3 by 3 inches the ratios are 0.005 and 0.01: filling draws 6 by 3 inches and the
  // clip cuts the sides off, fitting draws 3 by 1.5.
  const double scale = fill ? std::max(area_width / picture_width, area_height / picture_height)
                            : std::min(area_width / picture_width, area_height / picture_height);
  cairo_save(cairo);
  cairo_rectangle(cairo, area_left, area_top, area_width, area_height);
  cairo_clip(cairo);
  cairo_translate(cairo, area_left + area_width / 2, area_top + area_height / 2);
  cairo_scale(cairo, scale, scale);
  // The origin is now the centre of the area, so stepping back by half the picture centres it.
  cairo_set_source_surface(cairo, cover.picture->surface.get(), -picture_width / 2,
                           -picture_height / 2);
  cairo_paint(cairo);
  cairo_restore(cairo);
  // Painted after the picture, whose foot it covers when the picture fills the panel.
  if (has_band) {
    const auto& [red, green, blue] = finish.bleed.value_or(white);
    cairo_set_source_rgb(cairo, red, green, blue);
    cairo_rectangle(cairo, left, band_top, right - left, card.height + bleed - band_top);
    cairo_fill(cairo);
  }
}

// The card with its top left corner at the origin, in inches.
void draw_card(cairo_t* cairo, const FittedCard& card, const TextFace& face,
               const SheetFinish& finish) {
  if (finish.bleed) {
    const auto& [red, green, blue] = *finish.bleed;
    cairo_set_source_rgb(cairo, red, green, blue);
    cairo_rectangle(cairo, -bleed_width, -bleed_width, card.width + 2 * bleed_width,
                    card.height + 2 * bleed_width);
    cairo_fill(cairo);
  }
  // The picture and its band go down before the text pass, or they would hide the name.
  for (const FittedPanel& panel : card.panels) {
    if (card.cover && panel.kind == PanelKind::front) {
      draw_cover(cairo, card, panel, finish);
    }
  }
  for (const FittedPanel& panel : card.panels) {
    draw_panel_text(cairo, panel, face, finish.bleed.value_or(white));
  }
  cairo_set_line_width(cairo, line_width);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);

  // The folds: dashed across the card, and as ticks above and below it.
  const double near = (finish.bleed ? bleed_width : 0) + mark_gap;
  const double far = near + mark_length;
  std::vector<double> folds;
  // Starts at the second panel, because the first one's left edge is a cut: three panels have two
  // folds.
  for (std::size_t i = 1; i < card.panels.size(); ++i) {
    folds.push_back(card.panels[i].left);
  }
  cairo_set_source_rgb(cairo, fold_grey, fold_grey, fold_grey);
  cairo_set_dash(cairo, fold_dash, 2, 0);
  for (const double x : folds) {
    line(cairo, x, 0, x, card.height);
  }
  cairo_stroke(cairo);
  // The dashes are switched off again so that the ticks and cut marks come out solid.
  cairo_set_dash(cairo, nullptr, 0, 0);
  cairo_set_source_rgb(cairo, 0, 0, 0);
  for (const double x : folds) {
    line(cairo, x, -far, x, -near);
    line(cairo, x, card.height + near, x, card.height + far);
  }
  // The cuts: each edge carried on past the corners.
  for (const double x : {0.0, card.width}) {
    line(cairo, x, -far, x, -near);
    line(cairo, x, card.height + near, x, card.height + far);
  }
  for (const double y : {0.0, card.height}) {
    line(cairo, -far, y, -near, y);
    line(cairo, card.width + near, y, card.width + far, y);
  }
  cairo_stroke(cairo);
}

std::string inches(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string points_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

FittedCard fit_card(const CardLayout& layout, const CardContent& content, const TextFace& face,
                    const TextSizes& sizes, const std::optional<Cover>& cover) {
  FittedCard card{layout.width(), layout.height, {}, cover, std::nullopt};
  const auto fitted = [&](const FittedPanel& shape, const std::vector<CardLine>& lines,
                          double box_height) {
    FittedPanel panel = shape;
    const auto [width, height] = text_box(panel, box_height);
    const bool has_list = std::any_of(lines.begin(), lines.end(), [](const CardLine& line) {
      return line.role == Role::title || line.role == Role::heading;
    });
    const FittingRules rules = rules_for(panel.kind, has_list, sizes, content.wrap_titles);
    panel.fit = fit_panel(face, lines, width, height, rules);
    // Bottom line 1 goes on the spine only when it fits there.
    if (!panel.fit.fits() && panel.kind == PanelKind::spine &&
        content.spine_needed < lines.size()) {
      // The second fit replaces the first, so if the name alone is still too long, the error below
      // tells the overflow of the name without the bottom line.
      const std::vector<CardLine> needed(lines.begin(),
                                         lines.begin() + static_cast<long>(content.spine_needed));
      panel.fit = fit_panel(face, needed, width, height, rules);
    }
    if (!panel.fit.fits()) {
      throw output::ToolError("the " + std::string(panel_name(panel.kind)) +
                              " panel overflows by " + inches(panel.fit.overflow / points) +
                              " in at " + points_text(sizes.smallest) +
                              " pt: use a smaller --min-size, fewer titles or another --layout");
    }
    return panel;
  };
  double left = 0;
  for (const PanelShape& shape : layout.panels) {
    FittedPanel panel{shape.kind, left, shape.width, is_turned(shape.kind), 0, {}};
    left += shape.width;
    const std::vector<CardLine>& lines = content.of(shape.kind);
    if (cover && shape.kind == PanelKind::front) {
      // With a cover the text box is the band alone: 0.55 inches less two margins leaves 0.425,
      // about 30 points for the name.
      panel.text_top = layout.height - band_height;
      card.panels.push_back(fitted(panel, lines, band_height));
      // Reuses the front's left edge and width with the full height of the card, since these
      // titles are printed on the back of the front panel.
      if (!layout.has(PanelKind::inside) && !content.inside.empty()) {
        panel.kind = PanelKind::inside;
        panel.text_top = 0;
        card.behind_front = fitted(panel, content.inside, layout.height);
      }
      continue;
    }
    card.panels.push_back(fitted(panel, lines, layout.height));
  }
  return card;
}

SheetPlan plan_sheet(const FittedCard& card, const SheetFinish& finish) {
  // Each card brings its marks on both sides, so the marks of neighbours do not overlap.
  const double pitch_x = card.width + 2 * outside(finish);
  const double pitch_y = card.height + 2 * outside(finish);
  SheetPlan plan;
  // The cast rounds down to whole cards: on Letter paper, a card 4 inches wide with a bleed has a
  // pitch of 4.75, and 8 / 4.75 gives one column.
  plan.columns = static_cast<int>((finish.paper.width - 2 * paper_margin) / pitch_x);
  plan.rows = static_cast<int>((finish.paper.height - 2 * paper_margin) / pitch_y);
  // The product is zero as soon as either direction has no room, which also keeps the division by
  // the columns in card_sheets from meeting a zero.
  if (plan.cards() == 0) {
    throw output::ToolError("a card of " + inches(card.width) + " by " + inches(card.height) +
                            " in with its marks does not fit on the paper");
  }
  plan.pitch_x = pitch_x;
  plan.pitch_y = pitch_y;
  // Centres the grid, then steps in past the first card's marks: (8.5 - 4.75) / 2 + 0.375 puts
  // that card 2.25 inches from the left.
  plan.left = (finish.paper.width - plan.columns * pitch_x) / 2 + outside(finish);
  plan.top = (finish.paper.height - plan.rows * pitch_y) / 2 + outside(finish);
  return plan;
}

void card_sheets(const FittedCard& card, const TextFace& face, const SheetFinish& finish,
                 long copies, const std::function<void(output::OutputPage&&)>& add_page) {
  const SheetPlan plan = plan_sheet(card, finish);
  const auto marks_of = [](const FittedPanel& panel) {
    std::size_t marks = 0;
    for (const PlacedLine& placed : panel.fit.lines) {
      marks += placed.line.text.size();
    }
    return marks;
  };
  // The characters on one card, which each front page is given multiplied by the number of its
  // cards.
  std::size_t marks = 0;
  for (const FittedPanel& panel : card.panels) {
    marks += marks_of(panel);
  }
  // Fills a row from the left before starting the next: with two columns, card 3 is in the second
  // column of the second row. The plan is captured by value, so a page can still be drawn after
  // this function has returned.
  const auto corner = [plan](int i) {
    return std::pair{plan.left + (i % plan.columns) * plan.pitch_x,
                     plan.top + (i / plan.columns) * plan.pitch_y};
  };
  for (long drawn = 0; drawn < copies; drawn += plan.cards()) {
    // The last sheet takes what is left: five copies at two to a sheet make sheets of 2, 2 and 1.
    const int on_sheet = static_cast<int>(std::min<long>(plan.cards(), copies - drawn));
    add_page({finish.paper.width, finish.paper.height,
              [&card, &face, finish, corner, on_sheet](cairo_t* cairo) {
                for (int i = 0; i < on_sheet; ++i) {
                  cairo_save(cairo);
                  const auto [x, y] = corner(i);
                  cairo_translate(cairo, x, y);
                  draw_card(cairo, card, face, finish);
                  cairo_restore(cairo);
                }
              },
              marks * static_cast<std::size_t>(on_sheet)});
    if (!card.behind_front) {
      continue;
    }
    // Across the long edge, the card's left edge is the right edge behind it.
    FittedPanel behind = *card.behind_front;
    // Mirrors the panel within the card: with a card 4 inches wide, a front 2.5 wide at 1.0 lies
    // at 0.5 seen from behind.
    behind.left = card.width - behind.left - behind.width;
    add_page({finish.paper.width, finish.paper.height,
              [&face, finish, corner, on_sheet, behind, width = card.width](cairo_t* cairo) {
                for (int i = 0; i < on_sheet; ++i) {
                  cairo_save(cairo);
                  const auto [x, y] = corner(i);
                  // Mirrors the card's place on the paper as well, so a card 4 inches wide at 1.0
                  // on Letter paper goes to 3.5. The height stays as it is because the sheet is
                  // flipped on its long edge, and the offset is added after the mirroring.
                  cairo_translate(cairo, finish.paper.width - x - width + finish.duplex_offset[0],
                                  y + finish.duplex_offset[1]);
                  // This page gets the text alone, with no background, folds or marks, so the ink
                  // is chosen for white and comes out black.
                  draw_panel_text(cairo, behind, face, white);
                  cairo_restore(cairo);
                }
              },
              marks_of(behind) * static_cast<std::size_t>(on_sheet)});
  }
}

}  // namespace cassette::card
