/*
 * Asks the file system for a file that never has a name, and where that is not supported makes a
 * named one and unlinks it while its descriptor stays open.
 */
#include "output/anonymous_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace cassette::output {

int open_anonymous_file() {
  const char* directory = std::getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0') {
    directory = "/tmp";
  }
  const int descriptor = open(directory, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Only these errors point to missing O_TMPFILE support; others, such as EACCES, go back to the
  // caller in errno.
  if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
    return descriptor;
  }
  // A file system without O_TMPFILE: a named file, unlinked at once.
  std::string name = std::string(directory) + "/cassette-label.XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int named = mkstemp(buffer.data());
  if (named >= 0) {
    unlink(buffer.data());
  }
  return named;
}

}  // namespace cassette::output
