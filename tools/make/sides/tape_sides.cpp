/*
 * Reads a tape's length and splits a list of track durations between its two halves. parse_tape
 * turns the minutes into side_seconds, the limit that split_sides holds each side to; split_sides
 * answers with side A's track count or, when the music does not fit, with a message.
 */
#include "make/sides/tape_sides.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <numeric>

#include "tracks/durations.h"

namespace cassette::make {

using tracks::format_duration;

namespace {

// Longer than any cassette made: a number above it is a mistake.
constexpr int longest_tape_minutes = 240;

}  // namespace

std::optional<TapeLength> parse_tape(std::string_view text) {
  static constexpr std::array<std::string_view, 4> standard = {"C46", "C60", "C90", "C120"};
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  std::string_view minutes_text = text;
  // The C goes only from a standard name, in either case: "c90" leaves "90", while "C100" keeps
  // its C and fails as a number.
  if (std::ranges::find(standard, upper) != standard.end()) {
    minutes_text.remove_prefix(1);
  }
  int minutes = 0;
  const auto end = minutes_text.data() + minutes_text.size();
  const auto [stop, error] = std::from_chars(minutes_text.data(), end, minutes);
  if (minutes_text.empty() || error != std::errc() || stop != end || minutes < 1 ||
      minutes > longest_tape_minutes) {
    return std::nullopt;
  }
  const bool named = minutes_text.size() < text.size();
  return TapeLength{named ? upper : std::to_string(minutes) + " minute tape", minutes * 30};
}

std::variant<std::size_t, std::string> split_sides(const std::vector<int>& seconds,
                                                   const TapeLength& tape) {
  const std::string side = format_duration(tape.side_seconds);
  const auto longest = std::ranges::max_element(seconds);
  // An empty list has no longest track, so the iterator is checked before it is read; such a list
  // ends with 0 tracks on side A.
  if (longest != seconds.end() && *longest > tape.side_seconds) {
    return "track " + std::to_string(longest - seconds.begin() + 1) + " (" +
           format_duration(*longest) + ") is longer than a side of the " + tape.name + " (" + side +
           ")";
  }
  std::size_t side_a = 0;
  std::int64_t filled = 0;
  // Stops at the first track that does not fit, even if a later one would, to keep the order: at
  // 1800 a side, tracks of 1000, 700 and 200 give side A two and side B the last.
  while (side_a < seconds.size() && filled + seconds[side_a] <= tape.side_seconds) {
    filled += seconds[side_a++];
  }
  const std::int64_t side_b =
      std::accumulate(seconds.begin() + static_cast<long>(side_a), seconds.end(), std::int64_t{0});
  if (side_b > tape.side_seconds) {
    return "the music is " + format_duration(side_b - tape.side_seconds) + " too long for the " +
           tape.name + ": side B would run " + format_duration(side_b) + " of " + side;
  }
  return side_a;
}

}  // namespace cassette::make
