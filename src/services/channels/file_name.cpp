#include "services/channels/file_name.h"

#include <algorithm>
#include <string_view>

#include "services/runtime/run_error.h"

namespace cassette {

namespace {

constexpr std::size_t name_positions = 8;
constexpr std::size_t all_positions = 11;
constexpr std::size_t longest_options = 64;

[[noreturn]] void refuse() {
  fatal_error(error_code::bad_file_number);
}

// The drive of a one-byte prefix: A to Y in either case, or "@" for the
// current drive.
int drive_of(char letter) {
  if (letter == '@') {
    return 0;
  }
  if (letter >= 'A' && letter <= 'Y') {
    return letter - 'A' + 1;
  }
  if (letter >= 'a' && letter <= 'y') {
    return letter - 'a' + 1;
  }
  refuse();
}

// Fills the 8 name and 3 extension positions from the bytes of a file name.
void fill_positions(std::string_view bytes, FileIdentity& file) {
  std::array<char, all_positions> positions;
  positions.fill(' ');
  std::size_t filled = 0;
  for (const char c : bytes) {
    if (filled == all_positions) {
      break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
      refuse();
    }
    if (c == '.') {
      if (filled == 0 || filled > name_positions) {
        refuse();
      }
      // Short names are padded and the extension begins; at exactly 8 the
      // "." is passed over.
      filled = name_positions;
      continue;
    }
    positions[filled++] = c;
  }
  std::copy_n(positions.begin(), name_positions, file.name.begin());
  std::copy_n(positions.begin() + name_positions, all_positions - name_positions,
              file.extension.begin());
}

}  // namespace

ResolvedName resolve_name(const Text& name) {
  ResolvedName resolved;
  std::string_view file_name = name;
  const auto colon = file_name.find(':');
  if (colon != std::string_view::npos) {
    if (colon == 0) {
      refuse();
    }
    const std::string_view prefix = file_name.substr(0, colon);
    file_name.remove_prefix(colon + 1);
    if (prefix.size() == 1) {
      resolved.file.drive = drive_of(prefix[0]);
    } else {
      resolved.device = device_named(prefix);
      if (!resolved.device) {
        refuse();
      }
      if (takes_options(*resolved.device)) {
        if (file_name.size() > longest_options) {
          fatal_error(error_code::bad_file_name);
        }
        return resolved;
      }
    }
  }
  fill_positions(file_name, resolved.file);
  const bool leaves_directory =
      std::ranges::find(resolved.file.name, '/') != resolved.file.name.end() ||
      std::ranges::find(resolved.file.extension, '/') != resolved.file.extension.end();
  if (!resolved.device && leaves_directory) {
    refuse();
  }
  return resolved;
}

}  // namespace cassette
