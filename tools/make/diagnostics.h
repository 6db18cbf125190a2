#pragma once

#include <ostream>
#include <string_view>

namespace cassette::make {

// The tool's messages on standard error, one line each: a problem makes the
// run fail, a notice only tells what was changed.
class Diagnostics {
 public:
  explicit Diagnostics(std::ostream& out) : out_(out) {}

  // `where` names the source and line, or what the problem is about.
  void problem(std::string_view where, std::string_view what);
  void notice(std::string_view where, std::string_view what);
  bool failed() const { return failed_; }

 private:
  void line(std::string_view where, std::string_view what);

  std::ostream& out_;
  bool failed_ = false;
};

}  // namespace cassette::make
