// Reading back what the tool made: a file's bytes, what a command such as pdfinfo says of it on
// its standard output, and whether the running tool has a file open in a directory.
#pragma once

#include <sys/types.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace cassette::preview::testing {

inline std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string command_output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char block[4096];
    for (std::size_t count; (count = fread(block, 1, sizeof block, pipe)) > 0;) {
      text.append(block, count);
    }
    pclose(pipe);
  }
  return text;
}

// Whether the process has a file open in the directory: one with a name there, or one without
// a name made there (O_TMPFILE, seen as "#INODE (deleted)").
inline bool has_file_open_in(pid_t process, const std::filesystem::path& directory) {
  std::error_code error;
  const std::filesystem::path descriptors = "/proc/" + std::to_string(process) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
    if (std::filesystem::read_symlink(entry.path(), error).parent_path() ==
        std::filesystem::weakly_canonical(directory, error)) {
      return true;
    }
  }
  return false;
}

}  // namespace cassette::preview::testing
