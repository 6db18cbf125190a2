/*
 * Converts between seconds and the written forms "m:ss" and "h:mm:ss". Parsing cuts the text at
 * its colons and folds the parts from the left in base 60, and formatting takes the same parts out
 * again by division. The five digits allowed to a field keep the result within an int, as
 * 99999:59:59 is 359999999 seconds.
 */
#include "tracks/durations.h"

#include <vector>

#include "output/whole_number.h"

namespace cassette::tracks {

namespace {

// A field of a duration: one to five digits, no sign.
std::optional<int> field_number(std::string_view digits) {
  if (digits.size() > 5 || digits.empty() || digits.front() < '0' || digits.front() > '9') {
    return std::nullopt;
  }
  return output::whole_number<int>(digits);
}

// Right only for 0 to 99, which the remainders of 60 passed here keep to.
std::string two_digits(std::int64_t value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

std::optional<int> parse_duration(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t colon = text.find(':'); colon != std::string_view::npos;
       colon = text.find(':')) {
    parts.push_back(text.substr(0, colon));
    text.remove_prefix(colon + 1);
  }
  parts.push_back(text);
  if (parts.size() < 2 || parts.size() > 3) {
    return std::nullopt;
  }
  int seconds = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::optional<int> value = field_number(parts[i]);
    // Every part after the first is two digits below 60.
    if (!value || (i > 0 && (parts[i].size() != 2 || *value >= 60))) {
      return std::nullopt;
    }
    // "1:02:03" goes 1, 62, 3723.
    seconds = seconds * 60 + *value;
  }
  return seconds;
}

std::string format_duration(std::int64_t seconds) {
  // The sign is taken off first, because the remainders of a negative number are negative and
  // would give no digits: -65 becomes "-1:05".
  if (seconds < 0) {
    return "-" + format_duration(-seconds);
  }
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = seconds / 60 % 60;
  const std::string rest = two_digits(seconds % 60);
  if (hours > 0) {
    return std::to_string(hours) + ":" + two_digits(minutes) + ":" + rest;
  }
  return std::to_string(minutes) + ":" + rest;
}

}  // namespace cassette::tracks
