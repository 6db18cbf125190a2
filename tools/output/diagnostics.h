#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace cassette::output {

// A tool's messages about what it reads, one line each through the tools' report: a problem
// makes the run fail, a notice only tells what was changed.
class Diagnostics {
 public:
  Diagnostics(std::ostream& out, std::string_view program) : out_(out), program_(program) {}

  // `where` names the source and line, or what the problem is about.
  void problem(std::string_view where, std::string_view what);
  void notice(std::string_view where, std::string_view what);
  bool failed() const { return failed_; }

 private:
  void line(std::string_view where, std::string_view what);

  std::ostream& out_;
  std::string program_;
  bool failed_ = false;
};

}  // namespace cassette::output
