#include "card/content/label_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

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
  // Without waiting: a pipe opened for reading would wait for a writer, and is no label.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    return false;
  }
  struct stat status {};
  std::array<char, largest_label> bytes{};
  ssize_t length = -1;
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::size_t>(status.st_size) <= largest_label) {
    length = ::pread(descriptor, bytes.data(), bytes.size(), 0);
  }
  ::close(descriptor);
  if (length <= 0 || static_cast<std::size_t>(length) % record_size != 0) {
    return false;
  }
  const auto end = bytes.begin() + length;
  const auto mark = std::find(bytes.begin(), end, end_mark);
  return mark != end && std::all_of(mark + 1, end, [](char c) { return c == '\0'; });
}

}  // namespace

bool is_label_file(const std::string& path) {
  return has_label_extension(path) || holds_a_label(path);
}

}  // namespace cassette::card
