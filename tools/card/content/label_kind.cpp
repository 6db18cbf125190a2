/*
 * Tells a label from a source by the name first and by the bytes only when the name does not
 * settle it. A path ending in .lbl is therefore accepted without being opened here.
 */
#include "card/content/label_kind.h"

#include <algorithm>
#include <cctype>

#include "output/regular_file.h"

namespace cassette::card {
namespace {

constexpr std::size_t record_size = 128;
// Ten lines of a label take a few records; a larger file is no label.
constexpr std::size_t largest_label = 32 * record_size;
constexpr char end_mark = 0x1A;

bool has_label_extension(const std::string& path) {
  if (path.size() < 4) {
    return false;
  }
  std::string extension = path.substr(path.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".lbl";
}

bool holds_a_label(const std::string& path) {
  const output::RegularFileText file = output::read_regular_file(path, largest_label);
  const std::string& bytes = file.text;
  if (file.outcome != output::RegularFileText::Outcome::read || bytes.empty() ||
      bytes.size() % record_size != 0) {
    return false;
  }
  // Takes the first mark: 100 bytes of text, the mark and 27 NULs make one 128-byte record and
  // pass, while a second mark or other text after it fails. A mark as the very last byte passes
  // too.
  const std::size_t mark = bytes.find(end_mark);
  return mark != std::string::npos && bytes.find_first_not_of('\0', mark + 1) == std::string::npos;
}

}  // namespace

bool is_label_file(const std::string& path) {
  return has_label_extension(path) || holds_a_label(path);
}

}  // namespace cassette::card
