// Sheets of labels as the gLabels template database describes them: the page, the labels'
// size and where each one lies. Read from the database's XML files, nothing built in.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "output/shapes.h"

namespace cassette::sheets {

// Inches, from the top left corner of the page.
struct LabelPosition {
  double x = 0;
  double y = 0;
  friend bool operator==(const LabelPosition&, const LabelPosition&) = default;
};

// What the template draws inside each label to show its parts (a cassette's window, a fold),
// in inches from the label's top left corner.
struct MarkupLine {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};
struct MarkupCircle {
  double x = 0;  // the centre
  double y = 0;
  double radius = 0;
};
struct MarkupRect {
  output::Rect rect;
  double radius = 0;  // of its corners
};
struct Markup {
  std::vector<MarkupLine> lines;
  std::vector<MarkupCircle> circles;
  std::vector<MarkupRect> rectangles;
};

struct LabelTemplate {
  std::string brand;
  std::string part;
  std::string description;
  std::string paper;  // the paper size's name, or "Other"
  double page_width = 0;
  double page_height = 0;
  double label_width = 0;
  double label_height = 0;
  double corner_radius = 0;
  double markup_margin = 0;  // kept free of print inside each label
  Markup markup;
  // Top left corners in the order labels are used: row by row, top to bottom, left to right.
  std::vector<LabelPosition> labels;

  std::string name() const { return brand + " " + part; }
};

// A template of the database that cannot be used, and why.
struct RefusedTemplate {
  std::string name;
  std::string reason;
};

struct TemplateCatalogue {
  std::vector<LabelTemplate> templates;
  std::vector<RefusedTemplate> refused;
  // A line for each file or template that was not read, and why.
  std::vector<std::string> skipped;
};

// The bounds of the database, so that no file, nor all of them, takes unbounded time or memory
// on every run (Debian's whole database is 38 files of 764 kB with 1,454 templates, the largest
// of 4 layouts and 270 labels). A template beyond the bounds of one is skipped; so is a file
// beyond them, and every file from the one that takes the whole beyond them.
inline constexpr std::size_t max_template_file_bytes = 4 << 20;
inline constexpr std::size_t max_database_bytes = 32 << 20;
inline constexpr std::size_t max_layouts_per_template = 16;
inline constexpr std::size_t max_markup_per_template = 256;
inline constexpr std::size_t max_labels_per_template = 5000;
inline constexpr std::size_t max_database_templates = 20000;
inline constexpr std::size_t max_database_labels = 200000;

// The system's templates and then the user's own (~/.config/libglabels/templates).
std::vector<std::filesystem::path> template_locations();

// Every template in the regular files of the given directories (and files), within the
// bounds. paper-sizes.xml in any of them names the paper sizes. A file that cannot be read is
// skipped; one that is not a regular file, or beyond the bounds, is skipped and said so.
TemplateCatalogue read_templates(const std::vector<std::filesystem::path>& locations);

// The template called "BRAND PART", in any letter case. Throws ToolError naming the reason
// it is refused, or the nearest names when there is none.
const LabelTemplate& find_template(const TemplateCatalogue& catalogue, std::string_view name);

// The templates whose brand, part or description holds word, in any letter case; all of them
// for an empty word.
std::vector<const LabelTemplate*> matching_templates(const TemplateCatalogue& catalogue,
                                                     std::string_view word);

}  // namespace cassette::sheets
