#include "card/drawing/panel_fitting.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string_view>

namespace cassette::card {
namespace {

constexpr double name_scale = 1.7;  // the name against the other lines
constexpr double size_step = 0.25;
constexpr double reference_size = 10;
constexpr double gap = 0.4;  // lines of space after the name and before a later heading
constexpr double column_gap = 9;
constexpr double time_gap = 0.8;  // of the size, between a title and its time

bool is_listed(const CardLine& line) {
  return line.role == Role::heading || line.role == Role::title;
}

// A line's words, as the blanks part them: joined again by blanks they are the line.
std::vector<std::string_view> words_of(const Text& text) {
  std::vector<std::string_view> words;
  const std::string_view rest(text);
  std::size_t start = 0;
  for (std::size_t blank = rest.find(' '); blank != std::string_view::npos;
       blank = rest.find(' ', start)) {
    words.push_back(rest.substr(start, blank - start));
    start = blank + 1;
  }
  words.push_back(rest.substr(start));
  return words;
}

// The lines' words, and how wide runs of them and the times are at a size: estimated from
// their widths at one size, since outlines scale with the size, or measured.
class Measure {
 public:
  Measure(const TextFace& face, const std::vector<CardLine>& lines) : face_(face), lines_(lines) {
    for (const CardLine& line : lines) {
      words_.push_back(words_of(line.text));
      const TextExtent whole = face.measure(line, reference_size);
      per_point_.push_back({whole.width / reference_size, whole.height / reference_size});
      std::vector<double> widths;
      for (const std::string_view word : words_.back()) {
        widths.push_back(face.measure({line.role, Text(word), {}, 0}, reference_size).width /
                         reference_size);
      }
      word_widths_.push_back(std::move(widths));
      blank_widths_.push_back(face.measure({line.role, " ", {}, 0}, reference_size).width /
                              reference_size);
      indents_.push_back(
          line.indent == 0
              ? 0
              : face.measure({line.role, line.text.substr(0, line.indent), {}, 0}, reference_size)
                        .width /
                    reference_size);
      time_widths_.push_back(
          line.time.empty() ? 0
                            : face.measure({Role::title, line.time, {}, 0}, reference_size).width /
                                  reference_size);
    }
  }

  void set_exact(bool exact) { exact_ = exact; }
  std::size_t word_count(std::size_t line) const { return words_[line].size(); }
  double height(std::size_t line, double size) const { return per_point_[line].height * size; }

  // Words first to last of the line, as they are set.
  Text text(std::size_t line, std::size_t first, std::size_t last) const {
    if (first == 0 && last == words_[line].size()) {
      return lines_[line].text;
    }
    Text text;
    for (std::size_t i = first; i < last; ++i) {
      text += (i == first ? "" : " ") + std::string(words_[line][i]);
    }
    return text;
  }

  double width(std::size_t line, std::size_t first, std::size_t last, double size) const {
    if (exact_) {
      return face_.measure({lines_[line].role, text(line, first, last), {}, 0}, size).width;
    }
    if (first == 0 && last == words_[line].size()) {
      return per_point_[line].width * size;
    }
    const auto& widths = word_widths_[line];
    return (std::accumulate(widths.begin() + static_cast<long>(first),
                            widths.begin() + static_cast<long>(last), 0.0) +
            static_cast<double>(last - first - 1) * blank_widths_[line]) *
           size;
  }

  double time_width(std::size_t line, double size) const {
    if (lines_[line].time.empty()) {
      return 0;
    }
    return exact_ ? face_.measure({Role::title, lines_[line].time, {}, 0}, size).width
                  : time_widths_[line] * size;
  }

  // The width of the line's first characters, by which its wrapped lines are indented.
  double indent(std::size_t line, double size) const { return indents_[line] * size; }

 private:
  const TextFace& face_;
  const std::vector<CardLine>& lines_;
  std::vector<std::vector<std::string_view>> words_;
  std::vector<TextExtent> per_point_;
  std::vector<std::vector<double>> word_widths_;
  std::vector<double> blank_widths_;
  std::vector<double> time_widths_;
  std::vector<double> indents_;
  bool exact_ = false;
};

// One listed line as it is set in a column: its pieces, each a run of its words on a line of
// its own, and its time.
struct Piece {
  std::size_t first = 0;
  std::size_t last = 0;
  double width = 0;
};
struct SetLine {
  std::vector<Piece> pieces;
  double height = 0;
  double overflow = 0;  // how far its widest piece passes the column
};

struct Shape {
  double size = 0;
  double name_size = 0;  // largest the name may be
  double column = 0;     // the width of a column of the list
  double times = 0;      // the width of the column of times, and the gap before it
  bool wrap = false;
};

// The line's words in pieces as wide as the column takes; a line that does not wrap is one piece.
SetLine set_line(const Measure& measure, std::size_t line, const CardLine& card_line,
                 const Shape& shape) {
  const double room = card_line.role == Role::title ? shape.column - shape.times : shape.column;
  const std::size_t count = measure.word_count(line);
  SetLine set;
  if (!shape.wrap || card_line.role != Role::title) {
    const double width = measure.width(line, 0, count, shape.size);
    set.pieces.push_back({0, count, width});
    set.overflow = width - room;
  } else {
    const double indent = measure.indent(line, shape.size);
    std::size_t first = 0;
    while (first < count) {
      const double limit = set.pieces.empty() ? room : room - indent;
      std::size_t last = first + 1;
      double width = measure.width(line, first, last, shape.size);
      while (last < count) {
        const double longer = measure.width(line, first, last + 1, shape.size);
        if (longer > limit) {
          break;
        }
        width = longer;
        ++last;
      }
      set.overflow = std::max(set.overflow, width - limit);
      set.pieces.push_back({first, last, width});
      first = last;
    }
  }
  set.height = measure.height(line, shape.size) * static_cast<double>(set.pieces.size());
  return set;
}

struct Arrangement {
  std::vector<PlacedLine> lines;
  double overflow = 0;
};

// The set lines first to last one under another in a column from (x, y); returns its height.
double stack(const std::vector<CardLine>& lines, const std::vector<SetLine>& set, std::size_t first,
             std::size_t last, const Measure& measure, const Shape& shape, double x, double y,
             Arrangement& arrangement) {
  double height = 0;
  for (std::size_t i = first; i < last; ++i) {
    if (i != first && lines[i].role == Role::heading) {
      height += gap * shape.size;
    }
    const double line_height = measure.height(i, shape.size);
    const double indent = set[i].pieces.size() > 1 ? measure.indent(i, shape.size) : 0;
    for (std::size_t p = 0; p < set[i].pieces.size(); ++p) {
      const Piece& piece = set[i].pieces[p];
      arrangement.lines.push_back({{lines[i].role, measure.text(i, piece.first, piece.last), {}, 0},
                                   shape.size,
                                   x + (p == 0 ? 0 : indent),
                                   y + height + line_height * static_cast<double>(p),
                                   piece.width});
    }
    if (!lines[i].time.empty()) {
      const double width = measure.time_width(i, shape.size);
      arrangement.lines.push_back({{Role::title, lines[i].time, {}, 0},
                                   shape.size,
                                   x + shape.column - width,
                                   y + height,
                                   width});
    }
    arrangement.overflow = std::max(arrangement.overflow, set[i].overflow);
    height += set[i].height;
  }
  return height;
}

// The height of the set lines first to last stacked.
double stacked_height(const std::vector<CardLine>& lines, const std::vector<SetLine>& set,
                      std::size_t first, std::size_t last, double size) {
  double height = 0;
  for (std::size_t i = first; i < last; ++i) {
    height += set[i].height + (i != first && lines[i].role == Role::heading ? gap * size : 0);
  }
  return height;
}

Arrangement arrange(const std::vector<CardLine>& lines, const Measure& measure, Shape shape,
                    int columns, double width, double height) {
  Arrangement arrangement;
  double top = 0;
  std::size_t list = 0;
  // The name and the plain lines centred across, the name made smaller if it is too wide.
  for (; list < lines.size() && !is_listed(lines[list]); ++list) {
    const std::size_t count = measure.word_count(list);
    double line_size = lines[list].role == Role::name ? shape.name_size : shape.size;
    double line_width = measure.width(list, 0, count, line_size);
    if (line_width > width && lines[list].role == Role::name) {
      line_size = std::max(shape.size, line_size * width / line_width);
      line_width = measure.width(list, 0, count, line_size);
    }
    arrangement.overflow = std::max(arrangement.overflow, line_width - width);
    arrangement.lines.push_back(
        {lines[list], line_size, (width - line_width) / 2, top, line_width});
    top += measure.height(list, line_size);
  }
  if (list < lines.size()) {
    if (list > 0) {
      top += gap * shape.size;
    }
    shape.column = columns == 1 ? width : (width - column_gap) / 2;
    shape.times = 0;
    for (std::size_t i = list; i < lines.size(); ++i) {
      shape.times = std::max(shape.times, measure.time_width(i, shape.size));
    }
    shape.times += shape.times > 0 ? time_gap * shape.size : 0;
    std::vector<SetLine> set(lines.size());
    for (std::size_t i = list; i < lines.size(); ++i) {
      set[i] = set_line(measure, i, lines[i], shape);
    }
    // The split that evens the columns, never leaving a heading at the foot of the first.
    std::size_t split = lines.size();
    if (columns == 2) {
      double best_height = std::numeric_limits<double>::infinity();
      for (std::size_t at = list + 1; at < lines.size(); ++at) {
        if (lines[at - 1].role == Role::heading) {
          continue;
        }
        const double tallest = std::max(stacked_height(lines, set, list, at, shape.size),
                                        stacked_height(lines, set, at, lines.size(), shape.size));
        if (tallest < best_height) {
          best_height = tallest;
          split = at;
        }
      }
    }
    const double left = stack(lines, set, list, split, measure, shape, 0, top, arrangement);
    const double right = stack(lines, set, split, lines.size(), measure, shape,
                               shape.column + column_gap, top, arrangement);
    top += std::max(left, right);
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
  Measure measure(face, lines);
  const bool has_list = std::any_of(lines.begin(), lines.end(), is_listed);
  const int most_columns = rules.columns && has_list ? 2 : 1;
  const double largest = std::max(rules.largest, rules.smallest);
  const int steps = static_cast<int>((largest - rules.smallest) / size_step + 1e-9);
  // The name keeps the size it has beside the largest text, unless only a name as small as the
  // rest lets the panel fit.
  for (const bool large_name : {true, false}) {
    for (int step = 0; step <= steps; ++step) {
      Shape shape;
      shape.size = largest - step * size_step;
      shape.name_size = (large_name ? largest : shape.size) * name_scale;
      shape.wrap = rules.wrap;
      for (int columns = 1; columns <= most_columns; ++columns) {
        measure.set_exact(false);
        if (arrange(lines, measure, shape, columns, width, height).overflow > 0) {
          continue;
        }
        measure.set_exact(true);
        Arrangement arrangement = arrange(lines, measure, shape, columns, width, height);
        if (arrangement.overflow <= 0) {
          return {std::move(arrangement.lines), shape.size, 0};
        }
      }
    }
  }
  double overflow = std::numeric_limits<double>::infinity();
  measure.set_exact(true);
  Shape smallest;
  smallest.size = rules.smallest;
  smallest.name_size = rules.smallest * name_scale;
  smallest.wrap = rules.wrap;
  for (int columns = 1; columns <= most_columns; ++columns) {
    overflow =
        std::min(overflow, arrange(lines, measure, smallest, columns, width, height).overflow);
  }
  return {{}, rules.smallest, overflow};
}

}  // namespace cassette::card
