#include "golden_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "host/drives.h"

namespace cassette::testing {

std::string golden_file(std::string_view name) {
  const std::string path = std::string(CASSETTE_GOLDEN_DIR "/").append(name);
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error("no golden file " + path);
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string padded_record(std::string bytes) {
  const std::size_t records = (bytes.size() + record_size - 1) / record_size;
  bytes.resize(records * record_size, '\0');
  return bytes;
}

std::string label_file(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes.append(line).append("\r\n");
  }
  return padded_record(bytes + '\x1A');
}

}  // namespace cassette::testing
