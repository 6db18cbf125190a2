#pragma once

#include "services/values/number.h"

namespace cassette {

// Every counted repetition of the program: the limit is taken once, the
// counter starts at 1, the test comes before every pass and 1 is added after
// it, so a limit of 0 gives no pass and 2.5 gives two. The body receives the
// counter.
template <class Body>
void count_loop(Number limit, Body&& body) {
  const Number kept_limit = limit;
  const Number one = integer_to_number(1);
  for (Number counter = one; compare_numbers(counter, kept_limit) <= 0;
       counter = add_numbers(counter, one)) {
    body(counter);
  }
}

}  // namespace cassette
