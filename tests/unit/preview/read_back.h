// Reading back what the tool made: a file's bytes, and what a command such as pdfinfo says of
// it on its standard output.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace cassette::preview::testing
