// A failure a tool reports to its user and ends on: the message says what and why.
#pragma once

#include <stdexcept>

namespace cassette::output {

class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace cassette::output
