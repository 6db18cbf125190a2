// What a shell command writes to its standard output, for the tests that read files back with
// poppler's and ghostscript's tools.
#pragma once

#include <cstdio>
#include <string>

namespace cassette::preview::testing {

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
