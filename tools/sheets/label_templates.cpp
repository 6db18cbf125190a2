/*
 * Turns the XML files of the gLabels database into a catalogue of label sheets and finds sheets in
 * it by name or by word. read_templates makes one pass over the files for paper sizes, a second
 * for templates, and last gives each equivalent the sheet of its twin. One DatabaseReading runs
 * through all of this and keeps the running totals. A fault in a template is thrown as a Refusal
 * from the small attribute readers and becomes a refused entry in read_template_file, so the rest
 * of the file is still read. The lookups return references and pointers into the catalogue, which
 * must outlive them unchanged.
 */
#include "sheets/label_templates.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "output/regular_file.h"
#include "output/tool_error.h"

namespace cassette::sheets {
namespace {

namespace fs = std::filesystem;

constexpr const char* system_templates = "/usr/share/libglabels-3.0/templates";
constexpr std::size_t nearest_names = 3;
constexpr const char* paper_sizes_file = "paper-sizes.xml";

// Frees the whole tree at once: the nodes belong to their document, so an xmlNode pointer is good
// only while the owning unique_ptr lives.
struct DocumentDeleter {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// The type is checked first because the children of an element also include text and comment
// nodes.
bool named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// A missing attribute gives none, an empty one an empty string. libxml2 allocates the value for
// the caller, so it is copied and then released with xmlFree.
std::optional<std::string> attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) {
    return std::nullopt;
  }
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// No sheet is larger than this; a length beyond it, or one that is not a number at all (NaN,
// infinity), is not a length.
constexpr double max_length = 200;  // inches

// "3.5in", "252pt", "94mm", "1.2cm", "2pc", or points without a unit.
std::optional<double> length_in_inches(std::string_view text) {
  double number = 0;
  // from_chars ignores the locale and takes no leading space or plus sign, so " 3in" is refused.
  // It stops at the first character that is not part of the number, which leaves the unit: "3.5in"
  // gives 3.5 and "in".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars also accepts "inf" and "nan", hence the test for a finite number.
  if (error != std::errc{} || end == text.data() || !std::isfinite(number)) {
    return std::nullopt;
  }
  const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
  static const std::map<std::string_view, double> inches_per_unit = {
      {"", 1.0 / 72},   {"pt", 1.0 / 72}, {"in", 1},
      {"mm", 1 / 25.4}, {"cm", 1 / 2.54}, {"pc", 1.0 / 6}};
  // The rest of the text must be a unit exactly: "3.5 in" leaves " in", with its space, and is
  // refused.
  const auto scale = inches_per_unit.find(unit);
  if (scale == inches_per_unit.end()) {
    return std::nullopt;
  }
  // For example, "252pt" is 252 / 72 = 3.5 inches. Negative lengths pass here, down to -200;
  // length_of refuses them where the measure does not allow them.
  const double inches = number * scale->second;
  if (std::abs(inches) > max_length) {
    return std::nullopt;
  }
  return inches;
}

// A length the template must have; a missing or malformed one refuses the template.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A template beyond the bounds of one: refused, and said at once.
class OutOfBounds : public Refusal {
 public:
  using Refusal::Refusal;
};

// What a length may be: a position anywhere, an extent of 0 or more, a size above 0.
enum class Measure { position, extent, size };

// Reads one length and checks it against its measure. The value in otherwise stands in for a
// missing attribute only and is not checked; one that is present but malformed still refuses the
// template.
double length_of(const xmlNode* node, const char* name, Measure measure = Measure::position,
                 std::optional<double> otherwise = {}) {
  const auto text = attribute(node, name);
  if (!text) {
    if (otherwise) {
      return *otherwise;
    }
    throw Refusal(std::string("its ") + reinterpret_cast<const char*>(node->name) + " has no " +
                  name);
  }
  const auto length = length_in_inches(*text);
  const std::string what = std::string("its ") + reinterpret_cast<const char*>(node->name) + " " +
                           name + " '" + *text + "' is not a length";
  if (!length) {
    throw Refusal(what + " of at most " + std::to_string(static_cast<int>(max_length)) + " inches");
  }
  if ((measure == Measure::size && *length <= 0) || (measure == Measure::extent && *length < 0)) {
    throw Refusal(what + (measure == Measure::size ? " above 0" : " of 0 or more"));
  }
  return *length;
}

// A whole number from 1 to 1000 with nothing after it, so "2.0" is refused. A missing attribute is
// read as empty text, which fails to parse and is refused in the same way.
int count_of(const xmlNode* node, const char* name) {
  const auto text = attribute(node, name).value_or("");
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc{} || end != text.data() + text.size() || count < 1 || count > 1000) {
    throw Refusal(std::string("its layout's ") + name + " '" + text + "' is not a count");
  }
  return count;
}

struct PaperSize {
  double width = 0;
  double height = 0;
};

using PaperSizes = std::map<std::string, PaperSize>;

// What the files read so far take of the database's bounds; once it is full, nothing more is
// read. Each file or template left out is said in skipped.
class DatabaseReading {
 public:
  // Keeps a reference to the list, which must outlive this object.
  explicit DatabaseReading(std::vector<std::string>& skipped) : skipped_(skipped) {}

  // The file as a document; none if it cannot be read, is not a regular file (a FIFO would
  // never end), or is beyond the bounds.
  std::unique_ptr<xmlDoc, DocumentDeleter> read(const fs::path& file) {
    if (full_) {
      return nullptr;
    }
    const output::RegularFileText read = output::read_regular_file(file, max_template_file_bytes);
    // within_bounds goes first, as it records why a file is left out and counts the bytes of one
    // that is taken. An empty file has nothing to parse and is passed over.
    if (!within_bounds(file, read) || read.text.empty()) {
      return nullptr;
    }
    // No network and no entity expansion: a template file is data only.
    return std::unique_ptr<xmlDoc, DocumentDeleter>(
        xmlReadMemory(read.text.data(), static_cast<int>(read.text.size()), file.c_str(), nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  }

  // Takes templates and labels into the bounds of the whole; false, and full from then on,
  // when they are beyond them.
  bool take(const fs::path& file, const std::string& name, std::size_t templates,
            std::size_t labels) {
    // Both totals are tested before either is changed, so a refused call adds nothing. Reaching a
    // bound exactly is allowed: with 199,900 labels taken, a sheet of 100 still fits, and one of
    // 270 would make 200,170 and fills the database.
    if (full_ || templates_ + templates > max_database_templates ||
        labels_ + labels > max_database_labels) {
      // Only the call that first goes beyond the bounds is reported; its message covers everything
      // after it.
      if (!full_) {
        skipped_.push_back("the template database holds more than " +
                           std::to_string(max_database_templates) + " templates or " +
                           std::to_string(max_database_labels) + " labels: \"" + name + "\" in '" +
                           file.string() + "' and what follows it are not read");
      }
      full_ = true;
      return false;
    }
    templates_ += templates;
    labels_ += labels;
    return true;
  }

  // Reports a single template left out; unlike a failed take, it does not stop the reading.
  void skip(const fs::path& file, const std::string& name, const std::string& why) {
    skipped_.push_back("the sheet \"" + name + "\" in '" + file.string() + "' is not read: " + why);
  }

 private:
  // Whether the file read is taken into the bounds of the whole; one that cannot be opened is
  // passed over without a word.
  bool within_bounds(const fs::path& file, const output::RegularFileText& read) {
    using Outcome = output::RegularFileText::Outcome;
    // Stays empty for a file that is taken.
    std::string why;
    if (read.outcome == Outcome::cannot_open) {
      return false;
    }
    // A file that fails on its own, by its kind or size, leaves full_ alone, and the files after
    // it are still read.
    if (read.outcome != Outcome::read) {
      why = output::why_not_read(read, max_template_file_bytes);
    } else if (bytes_ + read.text.size() > max_database_bytes) {
      // The total over all files ends the reading for good: read and take refuse from here on. The
      // shift by 20 below turns bytes into MiB, 32 for this bound.
      full_ = true;
      why = "the template files before it hold " + std::to_string(max_database_bytes >> 20) +
            " MiB, all that is read";
    }
    if (!why.empty()) {
      skipped_.push_back("'" + file.string() + "' is not read: " + why +
                         (full_ ? ", nor what follows it" : ""));
      return false;
    }
    bytes_ += read.text.size();
    return true;
  }

  std::vector<std::string>& skipped_;
  std::size_t bytes_ = 0;
  std::size_t templates_ = 0;
  std::size_t labels_ = 0;
  // Set by take or within_bounds and never cleared, so a smaller file or template later on cannot
  // slip in after a larger one was left out.
  bool full_ = false;
};

// An entry without an id or with a bad size is passed over silently; a template that names it is
// then refused for an unknown paper size.
void read_paper_sizes(const fs::path& file, DatabaseReading& reading, PaperSizes& sizes) {
  const auto document = reading.read(file);
  if (!document || xmlDocGetRootElement(document.get()) == nullptr) {
    return;
  }
  for (const xmlNode* node = xmlDocGetRootElement(document.get())->children; node != nullptr;
       node = node->next) {
    if (named(node, "Paper-size")) {
      const auto id = attribute(node, "id");
      const auto width = length_in_inches(attribute(node, "width").value_or(""));
      const auto height = length_in_inches(attribute(node, "height").value_or(""));
      if (id && width && height && *width > 0 && *height > 0) {
        // A later file replaces a size of the same id, so with the order of template_locations the
        // user's sizes win over the system's.
        sizes[*id] = {*width, *height};
      }
    }
  }
}

// Fills the sheet as it goes and may throw halfway, so the caller must drop the sheet when it
// does.
void read_rectangle(const xmlNode* shape, LabelTemplate& sheet) {
  sheet.label_width = length_of(shape, "width", Measure::size);
  sheet.label_height = length_of(shape, "height", Measure::size);
  sheet.corner_radius = length_of(shape, "round", Measure::extent, 0.0);
  std::size_t markup = 0;
  std::size_t layouts = 0;
  for (const xmlNode* node = shape->children; node != nullptr; node = node->next) {
    // Each element whose name starts with "Markup-" counts, also the kinds not read below. The
    // count rises only when the prefix matches, and the 257th part throws before its attributes
    // are read.
    if (node->type == XML_ELEMENT_NODE &&
        (std::string_view(reinterpret_cast<const char*>(node->name)).starts_with("Markup-") &&
         ++markup > max_markup_per_template)) {
      throw OutOfBounds("it has more than " + std::to_string(max_markup_per_template) +
                        " parts of markup");
    }
    if (named(node, "Markup-margin")) {
      sheet.markup_margin = length_of(node, "size", Measure::extent);
    } else if (named(node, "Markup-line")) {
      sheet.markup.lines.push_back({length_of(node, "x1"), length_of(node, "y1"),
                                    length_of(node, "x2"), length_of(node, "y2")});
    } else if (named(node, "Markup-circle")) {
      sheet.markup.circles.push_back({length_of(node, "x0"), length_of(node, "y0"),
                                      length_of(node, "radius", Measure::extent)});
    } else if (named(node, "Markup-rect")) {
      sheet.markup.rectangles.push_back(
          {{length_of(node, "x1"), length_of(node, "y1"), length_of(node, "w", Measure::extent),
            length_of(node, "h", Measure::extent)},
           length_of(node, "r", Measure::extent, 0.0)});
    } else if (named(node, "Layout")) {
      if (++layouts > max_layouts_per_template) {
        throw OutOfBounds("it has more than " + std::to_string(max_layouts_per_template) +
                          " layouts");
      }
      const int across = count_of(node, "nx");
      const int down = count_of(node, "ny");
      // Counted before they are made, so that no layout takes more memory than the bound.
      if (sheet.labels.size() + static_cast<std::size_t>(across) * static_cast<std::size_t>(down) >
          max_labels_per_template) {
        throw OutOfBounds("it has more than " + std::to_string(max_labels_per_template) +
                          " labels");
      }
      const double x0 = length_of(node, "x0");
      const double y0 = length_of(node, "y0");
      // The pitch may be left out, as a single column or row has no use for it.
      const double dx = length_of(node, "dx", Measure::extent, 0.0);
      const double dy = length_of(node, "dy", Measure::extent, 0.0);
      for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
          // Each position is worked out from the start rather than from the label before, so
          // rounding does not build up: with x0 0.5 and dx 2.75, column 2 lies at 0.5 + 2 * 2.75 =
          // 6 inches.
          sheet.labels.push_back({x0 + column * dx, y0 + row * dy});
        }
      }
    }
  }
  if (sheet.labels.empty()) {
    throw Refusal("it has no layout of labels");
  }
  // Each layout was added as a block, so the sort merges them into the order of use. A layout at x
  // 0 and one at x 1, both with rows at y 0 and 2, become (0,0), (1,0), (0,2), (1,2). The
  // comparison is exact, and it is a valid order because length_in_inches lets no NaN through.
  std::stable_sort(sheet.labels.begin(), sheet.labels.end(),
                   [](const LabelPosition& a, const LabelPosition& b) {
                     return a.y != b.y ? a.y < b.y : a.x < b.x;
                   });
}

// What a shape other than a rectangle is, for the refusal.
const std::map<std::string_view, std::string_view> other_shapes = {
    {"Label-round", "its labels are round"},
    {"Label-ellipse", "its labels are elliptical"},
    {"Label-cd", "its labels are CD or DVD labels"},
    {"Label-continuous", "it is a continuous roll"}};

void read_template(const xmlNode* node, const PaperSizes& paper_sizes, LabelTemplate& sheet) {
  sheet.paper = attribute(node, "size").value_or("");
  // A template without a size is treated as "Other" and must give its own width and height.
  if (sheet.paper == "Other" || sheet.paper.empty()) {
    sheet.paper = "Other";
    sheet.page_width = length_of(node, "width", Measure::size);
    sheet.page_height = length_of(node, "height", Measure::size);
  } else {
    // The paper sizes must be complete by now, which is why read_templates reads them all first.
    const auto size = paper_sizes.find(sheet.paper);
    if (size == paper_sizes.end()) {
      throw Refusal("its paper size '" + sheet.paper + "' is not known");
    }
    sheet.page_width = size->second.width;
    sheet.page_height = size->second.height;
  }
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    // The first shape decides: a rectangle is read and ends the search, a shape of other_shapes
    // refuses the template, and other elements are passed over.
    if (named(child, "Label-rectangle")) {
      read_rectangle(child, sheet);
      return;
    }
    if (child->type == XML_ELEMENT_NODE) {
      const auto shape = other_shapes.find(reinterpret_cast<const char*>(child->name));
      if (shape != other_shapes.end()) {
        throw Refusal(std::string(shape->second) + ": only rectangular labels can be printed");
      }
    }
  }
  throw Refusal("it describes no labels");
}

// A template that is another's twin (equiv="PART") takes its sheet under its own name.
struct Equivalent {
  std::string brand;
  std::string part;
  std::string twin;
  fs::path file;
};

// Adds the file's templates to the catalogue and its twins to equivalents. It returns early once
// take fails, since nothing after that would be accepted.
void read_template_file(const fs::path& file, const PaperSizes& paper_sizes,
                        DatabaseReading& reading, TemplateCatalogue& catalogue,
                        std::vector<Equivalent>& equivalents) {
  const auto document = reading.read(file);
  if (!document) {
    return;
  }
  const xmlNode* root = xmlDocGetRootElement(document.get());
  if (root == nullptr || !named(root, "Glabels-templates")) {
    return;
  }
  for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!named(node, "Template")) {
      continue;
    }
    LabelTemplate sheet;
    sheet.brand = attribute(node, "brand").value_or("");
    sheet.part = attribute(node, "part").value_or("");
    sheet.description =
        attribute(node, "_description").value_or(attribute(node, "description").value_or(""));
    // The twin may stand later in this file or in another, so it is only noted here. It counts as
    // one template and no labels; read_templates adds its labels once the twin is found.
    if (const auto twin = attribute(node, "equiv")) {
      if (!reading.take(file, sheet.name(), 1, 0)) {
        return;
      }
      equivalents.push_back({sheet.brand, sheet.part, *twin, file});
      continue;
    }
    try {
      read_template(node, paper_sizes, sheet);
      // Taken only after it was read without a refusal, so refused templates use up none of the
      // totals.
      if (!reading.take(file, sheet.name(), 1, sheet.labels.size())) {
        return;
      }
      catalogue.templates.push_back(std::move(sheet));
    } catch (const OutOfBounds& refusal) {
      reading.skip(file, sheet.name(), refusal.what());
      catalogue.refused.push_back({sheet.name(), refusal.what()});
    } catch (const Refusal& refusal) {
      catalogue.refused.push_back({sheet.name(), refusal.what()});
    }
  }
}

std::string lower(std::string_view text) {
  std::string result(text);
  // tolower is undefined for negative values, which a plain char may hold for bytes beyond ASCII,
  // hence the unsigned char.
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

// The Levenshtein distance, the fewest insertions, deletions and replacements that turn a into b,
// kept in one row of the table instead of all of it. "ab" and "b" start from the row 0 1, which
// becomes 1 1 and then 2 1: the distance is 1.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The value up and to the left, saved because the row is overwritten in place.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// A location that is itself a file is taken whatever its extension. A directory that cannot be
// opened gives no files, and subdirectories are not entered.
std::vector<fs::path> files_in(const fs::path& location) {
  std::vector<fs::path> files;
  std::error_code error;
  if (fs::is_regular_file(location, error)) {
    return {location};
  }
  for (const auto& entry : fs::directory_iterator(location, error)) {
    const auto extension = entry.path().extension();
    if (extension == ".xml" || extension == ".template") {
      files.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting makes it repeatable which of two equal names comes
  // first and where the bounds cut off.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<fs::path> template_locations() {
  std::vector<fs::path> locations{system_templates};
  // Without a HOME, or with an empty one, only the system's templates are read.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    locations.push_back(fs::path(home) / ".config/libglabels/templates");
  }
  return locations;
}

TemplateCatalogue read_templates(const std::vector<fs::path>& locations) {
  std::vector<fs::path> files;
  for (const fs::path& location : locations) {
    const std::vector<fs::path> found = files_in(location);
    files.insert(files.end(), found.begin(), found.end());
  }
  TemplateCatalogue catalogue;
  DatabaseReading reading(catalogue.skipped);
  PaperSizes paper_sizes;
  // Paper sizes of all locations come before any template, so a template may use a size from a
  // later location. These files count towards the same bound of bytes.
  for (const fs::path& file : files) {
    if (file.filename() == paper_sizes_file) {
      read_paper_sizes(file, reading, paper_sizes);
    }
  }
  std::vector<Equivalent> equivalents;
  for (const fs::path& file : files) {
    if (file.filename() != paper_sizes_file) {
      read_template_file(file, paper_sizes, reading, catalogue, equivalents);
    }
  }
  // Holds indices, not pointers, because the loop below adds to the vector and may move its
  // elements. Of templates with the same brand and part the first is kept, the one find_template
  // returns as well.
  std::map<std::pair<std::string, std::string>, std::size_t> by_name;
  for (std::size_t index = 0; index < catalogue.templates.size(); ++index) {
    by_name.try_emplace({catalogue.templates[index].brand, catalogue.templates[index].part}, index);
  }
  for (const Equivalent& equivalent : equivalents) {
    const std::string name = equivalent.brand + " " + equivalent.part;
    // A twin is sought within the same brand. Sheets added below are entered in by_name, so an
    // equivalent may name one that came before it.
    const auto twin = by_name.find({equivalent.brand, equivalent.twin});
    if (twin == by_name.end()) {
      catalogue.refused.push_back(
          {name, "it is the same as " + equivalent.twin + ", which cannot be used"});
      continue;
    }
    // A copy, since the original keeps its own entry. Only the part is changed; the description,
    // paper and labels stay those of the twin.
    LabelTemplate sheet = catalogue.templates[twin->second];
    // The template was counted when it was noted, so only its labels are added now. Once the
    // database is full, the remaining equivalents are left out.
    if (!reading.take(equivalent.file, name, 0, sheet.labels.size())) {
      break;
    }
    sheet.part = equivalent.part;
    // The size before push_back is the index the new sheet is about to get.
    by_name.try_emplace({sheet.brand, sheet.part}, catalogue.templates.size());
    catalogue.templates.push_back(std::move(sheet));
  }
  return catalogue;
}

const LabelTemplate& find_template(const TemplateCatalogue& catalogue, std::string_view name) {
  const std::string wanted = lower(name);
  // Usable sheets are searched before refused ones, so a name found in both gives the usable
  // sheet.
  for (const LabelTemplate& sheet : catalogue.templates) {
    if (lower(sheet.name()) == wanted) {
      return sheet;
    }
  }
  for (const RefusedTemplate& refused : catalogue.refused) {
    if (lower(refused.name) == wanted) {
      throw output::ToolError("the sheet \"" + refused.name +
                              "\" cannot be used: " + refused.reason);
    }
  }
  std::vector<std::pair<std::size_t, std::string>> nearest;
  std::set<std::string> seen;
  for (const LabelTemplate& sheet : catalogue.templates) {
    // A name held by several templates is offered once, so that it does not take up more than one
    // of the suggestions.
    if (seen.insert(sheet.name()).second) {
      nearest.emplace_back(edit_distance(wanted, lower(sheet.name())), sheet.name());
    }
  }
  const std::size_t count = std::min(nearest_names, nearest.size());
  // Pairs compare by distance and then by name, so ties come out in alphabetical order. The count
  // is capped above because the middle iterator must not pass the end.
  std::partial_sort(nearest.begin(), nearest.begin() + static_cast<std::ptrdiff_t>(count),
                    nearest.end());
  std::string message = "there is no sheet \"" + std::string(name) + "\"";
  for (std::size_t i = 0; i < count; ++i) {
    message += (i == 0 ? "; the nearest are \"" : ", \"") + nearest[i].second + "\"";
  }
  throw output::ToolError(message + (count == 0 ? ": no templates were found" : ""));
}

std::vector<const LabelTemplate*> matching_templates(const TemplateCatalogue& catalogue,
                                                     std::string_view word) {
  const std::string wanted = lower(word);
  std::vector<const LabelTemplate*> found;
  for (const LabelTemplate& sheet : catalogue.templates) {
    for (const std::string* text : {&sheet.brand, &sheet.part, &sheet.description}) {
      // Each field is searched on its own, so a word that spans brand and part does not match. An
      // empty word is found at position 0 of any text, which selects every sheet.
      if (lower(*text).find(wanted) != std::string::npos) {
        found.push_back(&sheet);
        break;
      }
    }
  }
  std::sort(found.begin(), found.end(), [](const LabelTemplate* a, const LabelTemplate* b) {
    return lower(a->name()) < lower(b->name());
  });
  return found;
}

}  // namespace cassette::sheets
