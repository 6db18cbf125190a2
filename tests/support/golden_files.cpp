/*
 * Reads reference files whole and builds label files, each a chain from the joined lines through
 * the end mark to the filled last record.
 */
#include "golden_files.h"

#include <algorithm>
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
  // Rounds up, so bytes that already fill whole records, or none at all, get no filler.
  const std::size_t records = (bytes.size() + record_size - 1) / record_size;
  bytes.resize(records * record_size, '\0');
  return bytes;
}

std::string written_file(const std::string& bytes) {
  constexpr auto record = static_cast<std::size_t>(record_size);
  std::string file = padded_record(bytes + '\x1A');
  // Starting no lower than one record keeps i - record in range; in a file of one record the loop
  // does not run and the zeros stay.
  for (std::size_t i = std::max(bytes.size() + 1, record); i < file.size(); ++i) {
    file[i] = file[i - record];
  }
  return file;
}

std::string label_file(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes.append(line).append("\r\n");
  }
  return written_file(bytes);
}

}  // namespace cassette::testing
