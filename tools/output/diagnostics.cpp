/*
 * Both message kinds share line; a problem also sets failed_, which nothing here clears, so later
 * notices cannot undo it.
 */
#include "output/diagnostics.h"

#include "output/tool_run.h"

namespace cassette::output {

void Diagnostics::problem(std::string_view where, std::string_view what) {
  failed_ = true;
  line(where, what);
}

void Diagnostics::notice(std::string_view where, std::string_view what) {
  line(where, what);
}

void Diagnostics::line(std::string_view where, std::string_view what) {
  // An empty where drops the colon too.
  report(out_, program_,
         where.empty() ? std::string(what) : std::string(where) + ": " + std::string(what));
}

}  // namespace cassette::output
