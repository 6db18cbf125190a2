#include "sheets/label_templates.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "output/tool_error.h"

namespace cassette::sheets {
namespace {

namespace fs = std::filesystem;

constexpr const char* system_templates = "/usr/share/libglabels-3.0/templates";
constexpr std::size_t nearest_names = 3;

struct DocumentDeleter {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

bool named(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::optional<std::string> attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) {
    return std::nullopt;
  }
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// "3.5in", "252pt", "94mm", "1.2cm", "2pc", or points without a unit.
std::optional<double> length_in_inches(std::string_view text) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc{} || end == text.data()) {
    return std::nullopt;
  }
  const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
  static const std::map<std::string_view, double> inches_per_unit = {
      {"", 1.0 / 72},   {"pt", 1.0 / 72}, {"in", 1},
      {"mm", 1 / 25.4}, {"cm", 1 / 2.54}, {"pc", 1.0 / 6}};
  const auto scale = inches_per_unit.find(unit);
  if (scale == inches_per_unit.end()) {
    return std::nullopt;
  }
  return number * scale->second;
}

// A length the template must have; a missing or malformed one refuses the template.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

double length_of(const xmlNode* node, const char* name, std::optional<double> otherwise = {}) {
  const auto text = attribute(node, name);
  if (!text) {
    if (otherwise) {
      return *otherwise;
    }
    throw Refusal(std::string("its ") + reinterpret_cast<const char*>(node->name) + " has no " +
                  name);
  }
  const auto length = length_in_inches(*text);
  if (!length) {
    throw Refusal(std::string("its ") + name + " '" + *text + "' is not a length");
  }
  return *length;
}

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

std::unique_ptr<xmlDoc, DocumentDeleter> read_document(const fs::path& file) {
  // No network and no entity expansion: a template file is data only.
  return std::unique_ptr<xmlDoc, DocumentDeleter>(xmlReadFile(
      file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

void read_paper_sizes(const fs::path& file, PaperSizes& sizes) {
  const auto document = read_document(file);
  if (!document) {
    return;
  }
  for (const xmlNode* node = xmlDocGetRootElement(document.get())->children; node != nullptr;
       node = node->next) {
    if (named(node, "Paper-size")) {
      const auto id = attribute(node, "id");
      const auto width = length_in_inches(attribute(node, "width").value_or(""));
      const auto height = length_in_inches(attribute(node, "height").value_or(""));
      if (id && width && height) {
        sizes[*id] = {*width, *height};
      }
    }
  }
}

void read_rectangle(const xmlNode* shape, LabelTemplate& sheet) {
  sheet.label_width = length_of(shape, "width");
  sheet.label_height = length_of(shape, "height");
  sheet.corner_radius = length_of(shape, "round", 0.0);
  for (const xmlNode* node = shape->children; node != nullptr; node = node->next) {
    if (named(node, "Markup-margin")) {
      sheet.markup_margin = length_of(node, "size");
    } else if (named(node, "Markup-line")) {
      sheet.markup.lines.push_back({length_of(node, "x1"), length_of(node, "y1"),
                                    length_of(node, "x2"), length_of(node, "y2")});
    } else if (named(node, "Markup-circle")) {
      sheet.markup.circles.push_back(
          {length_of(node, "x0"), length_of(node, "y0"), length_of(node, "radius")});
    } else if (named(node, "Markup-rect")) {
      sheet.markup.rectangles.push_back({{length_of(node, "x1"), length_of(node, "y1"),
                                          length_of(node, "w"), length_of(node, "h")},
                                         length_of(node, "r", 0.0)});
    } else if (named(node, "Layout")) {
      const int across = count_of(node, "nx");
      const int down = count_of(node, "ny");
      const double x0 = length_of(node, "x0");
      const double y0 = length_of(node, "y0");
      const double dx = length_of(node, "dx", 0.0);
      const double dy = length_of(node, "dy", 0.0);
      for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
          sheet.labels.push_back({x0 + column * dx, y0 + row * dy});
        }
      }
    }
  }
  if (sheet.labels.empty()) {
    throw Refusal("it has no layout of labels");
  }
  if (sheet.label_width <= 0 || sheet.label_height <= 0) {
    throw Refusal("its labels have no size");
  }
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
  if (sheet.paper == "Other" || sheet.paper.empty()) {
    sheet.paper = "Other";
    sheet.page_width = length_of(node, "width");
    sheet.page_height = length_of(node, "height");
  } else {
    const auto size = paper_sizes.find(sheet.paper);
    if (size == paper_sizes.end()) {
      throw Refusal("its paper size '" + sheet.paper + "' is not known");
    }
    sheet.page_width = size->second.width;
    sheet.page_height = size->second.height;
  }
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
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
};

void read_template_file(const fs::path& file, const PaperSizes& paper_sizes,
                        TemplateCatalogue& catalogue, std::vector<Equivalent>& equivalents) {
  const auto document = read_document(file);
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
    if (const auto twin = attribute(node, "equiv")) {
      equivalents.push_back({sheet.brand, sheet.part, *twin});
      continue;
    }
    try {
      read_template(node, paper_sizes, sheet);
      catalogue.templates.push_back(std::move(sheet));
    } catch (const Refusal& refusal) {
      catalogue.refused.push_back({sheet.name(), refusal.what()});
    }
  }
}

std::string lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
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
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::vector<fs::path> template_locations() {
  std::vector<fs::path> locations{system_templates};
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
  PaperSizes paper_sizes;
  for (const fs::path& file : files) {
    if (file.filename() == "paper-sizes.xml") {
      read_paper_sizes(file, paper_sizes);
    }
  }
  TemplateCatalogue catalogue;
  std::vector<Equivalent> equivalents;
  for (const fs::path& file : files) {
    read_template_file(file, paper_sizes, catalogue, equivalents);
  }
  for (const Equivalent& equivalent : equivalents) {
    const std::string name = equivalent.brand + " " + equivalent.part;
    const auto twin = std::find_if(
        catalogue.templates.begin(), catalogue.templates.end(), [&](const LabelTemplate& sheet) {
          return sheet.brand == equivalent.brand && sheet.part == equivalent.twin;
        });
    if (twin == catalogue.templates.end()) {
      catalogue.refused.push_back(
          {name, "it is the same as " + equivalent.twin + ", which cannot be used"});
      continue;
    }
    LabelTemplate sheet = *twin;
    sheet.part = equivalent.part;
    catalogue.templates.push_back(std::move(sheet));
  }
  return catalogue;
}

const LabelTemplate& find_template(const TemplateCatalogue& catalogue, std::string_view name) {
  const std::string wanted = lower(name);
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
    if (seen.insert(sheet.name()).second) {
      nearest.emplace_back(edit_distance(wanted, lower(sheet.name())), sheet.name());
    }
  }
  const std::size_t count = std::min(nearest_names, nearest.size());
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
