#include "app/key_wait.h"

#include <algorithm>

#include "services/console/console.h"

namespace cassette {

Text wait_for_one_of(Console& console, std::initializer_list<std::string_view> keys) {
  for (;;) {
    Text key = console.poll_key();
    if (key.empty()) {
      // Nothing typed: sleep until something is, instead of polling on.
      console.wait_for_input();
    } else if (std::ranges::any_of(
                   keys, [&](std::string_view k) { return compare_text(key, Text(k)) == 0; })) {
      return key;
    }
  }
}

}  // namespace cassette
