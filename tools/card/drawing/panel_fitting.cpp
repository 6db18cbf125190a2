#include "card/drawing/panel_fitting.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace cassette::card {
namespace {

constexpr double name_scale = 1.7;  // the name against the other lines
constexpr double size_step = 0.25;
constexpr double reference_size = 10;
constexpr double gap = 0.4;  // lines of space after the name and before a later heading
constexpr double column_gap = 9;

using Measure = std::function<TextExtent(std::size_t, double)>;

bool is_listed(const CardLine& line) {
  return line.role == Role::heading || line.role == Role::title;
}

struct Arrangement {
  std::vector<PlacedLine> lines;
  double overflow = 0;
};

// The list from first to last, one under another in a column from (x, y); returns its height.
double stack(const std::vector<CardLine>& lines, std::size_t first, std::size_t last,
             const Measure& measure, double size, double x, double y, double width,
             Arrangement& arrangement) {
  double height = 0;
  for (std::size_t i = first; i < last; ++i) {
    if (i != first && lines[i].role == Role::heading) {
      height += gap * size;
    }
    const TextExtent extent = measure(i, size);
    arrangement.overflow = std::max(arrangement.overflow, extent.width - width);
    arrangement.lines.push_back({lines[i], size, x, y + height, extent.width});
    height += extent.height;
  }
  return height;
}

// The height of lines first to last stacked, their widths aside.
double stacked_height(const std::vector<CardLine>& lines, std::size_t first, std::size_t last,
                      const Measure& measure, double size) {
  Arrangement unused;
  return stack(lines, first, last, measure, size, 0, 0, 0, unused);
}

Arrangement arrange(const std::vector<CardLine>& lines, const Measure& measure, double size,
                    int columns, double width, double height) {
  Arrangement arrangement;
  double top = 0;
  std::size_t list = 0;
  // The name and the plain lines centred across, the name made smaller if it is too wide.
  for (; list < lines.size() && !is_listed(lines[list]); ++list) {
    double line_size = lines[list].role == Role::name ? size * name_scale : size;
    TextExtent extent = measure(list, line_size);
    if (extent.width > width && lines[list].role == Role::name) {
      line_size = std::max(size, line_size * width / extent.width);
      extent = measure(list, line_size);
    }
    arrangement.overflow = std::max(arrangement.overflow, extent.width - width);
    arrangement.lines.push_back(
        {lines[list], line_size, (width - extent.width) / 2, top, extent.width});
    top += extent.height;
  }
  if (list < lines.size()) {
    if (list > 0) {
      top += gap * size;
    }
    if (columns == 1) {
      top += stack(lines, list, lines.size(), measure, size, 0, top, width, arrangement);
    } else {
      // The split that evens the columns, never leaving a heading at the foot of the first.
      const double column = (width - column_gap) / 2;
      std::size_t best = lines.size();
      double best_height = std::numeric_limits<double>::infinity();
      for (std::size_t split = list + 1; split < lines.size(); ++split) {
        if (lines[split - 1].role == Role::heading) {
          continue;
        }
        const double tallest = std::max(stacked_height(lines, list, split, measure, size),
                                        stacked_height(lines, split, lines.size(), measure, size));
        if (tallest < best_height) {
          best_height = tallest;
          best = split;
        }
      }
      const double left = stack(lines, list, best, measure, size, 0, top, column, arrangement);
      const double right = stack(lines, best, lines.size(), measure, size, column + column_gap, top,
                                 column, arrangement);
      top += std::max(left, right);
    }
  } else {
    // Lines without a list stand in the middle of the box.
    for (PlacedLine& line : arrangement.lines) {
      line.y += (height - top) / 2;
    }
  }
  arrangement.overflow = std::max(arrangement.overflow, top - height);
  return arrangement;
}

}  // namespace

PanelFit fit_panel(const TextFace& face, const std::vector<CardLine>& lines, double width,
                   double height, const FittingRules& rules) {
  if (lines.empty()) {
    return {};
  }
  // Outlines scale with the size: a line measured once estimates every size, and only the
  // size that the estimate takes is measured again.
  std::vector<TextExtent> per_point;
  for (const CardLine& line : lines) {
    const TextExtent extent = face.measure(line, reference_size);
    per_point.push_back({extent.width / reference_size, extent.height / reference_size});
  }
  const Measure estimate = [&](std::size_t i, double size) {
    return TextExtent{per_point[i].width * size, per_point[i].height * size};
  };
  const Measure exact = [&](std::size_t i, double size) { return face.measure(lines[i], size); };
  const bool has_list = std::any_of(lines.begin(), lines.end(), is_listed);
  const int most_columns = rules.columns && has_list ? 2 : 1;

  const double largest = std::max(rules.largest, rules.smallest);
  const int steps = static_cast<int>((largest - rules.smallest) / size_step + 1e-9);
  for (int step = 0; step <= steps; ++step) {
    const double size = largest - step * size_step;
    for (int columns = 1; columns <= most_columns; ++columns) {
      if (arrange(lines, estimate, size, columns, width, height).overflow > 0) {
        continue;
      }
      Arrangement arrangement = arrange(lines, exact, size, columns, width, height);
      if (arrangement.overflow <= 0) {
        return {std::move(arrangement.lines), size, 0};
      }
    }
  }
  double overflow = std::numeric_limits<double>::infinity();
  for (int columns = 1; columns <= most_columns; ++columns) {
    overflow =
        std::min(overflow, arrange(lines, exact, rules.smallest, columns, width, height).overflow);
  }
  return {{}, rules.smallest, overflow};
}

}  // namespace cassette::card
