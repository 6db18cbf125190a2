#include "tracks/entry_path.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

namespace cassette::tracks {

namespace {

constexpr std::string_view file_url = "file://";

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::optional<int> hex_digit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
    // Setting bit 0x20 makes a capital letter small: 'C' becomes 'c', which gives 12.
    return (c | 0x20) - 'a' + 10;
  }
  return std::nullopt;
}

// A URL's path with its %XX escapes undone.
std::string unescaped(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto high = i + 2 < text.size() ? hex_digit(text[i + 1]) : std::nullopt;
    const auto low = i + 2 < text.size() ? hex_digit(text[i + 2]) : std::nullopt;
    // "%20" gives 2 * 16 + 0, a space. A '%' without two hex digits after it stays as written.
    if (text[i] == '%' && high && low) {
      plain += static_cast<char>(*high * 16 + *low);
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

bool is_there(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

bool is_remote_url(std::string_view entry) {
  const auto colon = entry.find("://");
  return colon != std::string_view::npos && colon > 1 && !entry.starts_with(file_url) &&
         std::ranges::all_of(entry.substr(0, colon), is_letter);
}

std::filesystem::path entry_path(std::string_view entry, const std::filesystem::path& list) {
  const std::filesystem::path beside = list.parent_path();
  if (entry.starts_with(file_url)) {
    // file:///home/x.flac, or file://localhost/home/x.flac
    const std::string_view rest = entry.substr(file_url.size());
    // substr throws on a start past the end, so a URL without a slash after its host is cut at its
    // size and gives an empty path.
    return unescaped(rest.substr(std::min(rest.find('/'), rest.size())));
  }
  std::string name(entry);
  // A backslash may be part of a file name here, so it is kept when such a file exists.
  if (name.find('\\') != std::string::npos && !is_there(beside / name)) {
    std::ranges::replace(name, '\\', '/');
  }
  const bool drive = name.size() > 2 && is_letter(name[0]) && name[1] == ':' && name[2] == '/';
  // Joining an absolute name drops `beside`, so "/music/x.flac" stays itself.
  const std::filesystem::path written = beside / name;
  if (!drive || is_there(written)) {
    return written;
  }
  return beside / name.substr(3);
}

}  // namespace cassette::tracks
