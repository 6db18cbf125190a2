/*
 * Both kinds of message share one line format; only a problem sets the failure mark, and nothing
 * here clears it again.
 */
#include "make/diagnostics.h"

namespace cassette::make {

void Diagnostics::problem(std::string_view where, std::string_view what) {
  failed_ = true;
  line(where, what);
}

void Diagnostics::notice(std::string_view where, std::string_view what) {
  line(where, what);
}

void Diagnostics::line(std::string_view where, std::string_view what) {
  out_ << "cassette-label-make: ";
  if (!where.empty()) {
    out_ << where << ": ";
  }
  out_ << what << '\n';
}

}  // namespace cassette::make
