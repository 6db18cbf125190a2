/*
 * Makes each track's title from a format of literal text and named fields. One walker reads the
 * format for both uses: the check passes callbacks that do nothing and keeps the verdict, while
 * the formatting passes callbacks that append and ignores it. A given format is therefore to be
 * checked with title_format_problem first, since formatting a bad one yields just the pieces
 * before the fault.
 */
#include "make/plan/title_format.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "tracks/durations.h"

namespace cassette::make {

using tracks::format_duration;
using tracks::Track;

namespace {

constexpr std::string_view title_only = "{title}";
constexpr std::string_view artist_and_title = "{artist} - {title}";

using FieldValue = std::function<std::string(const Track&, int place)>;

struct Field {
  std::string_view name;
  FieldValue value;
};

const std::array<Field, 4>& fields() {
  static const std::array<Field, 4> all = {
      Field{"title", [](const Track& track, int) { return track.title; }},
      Field{"artist", [](const Track& track, int) { return track.artist; }},
      Field{"duration",
            [](const Track& track, int) {
              return track.seconds ? format_duration(*track.seconds) : std::string();
            }},
      Field{"track",
            [](const Track& track, int place) {
              // A number of 0 or less counts as none.
              return std::to_string(track.number > 0 ? track.number : place);
            }},
  };
  return all;
}

// Walks the format: each literal piece to `literal`, each field to `field`;
// false at the first piece that is neither.
template <class Literal, class OnField>
bool walk_format(std::string_view format, Literal&& literal, OnField&& field) {
  while (!format.empty()) {
    // Doubled braces are tested first, so "{{{title}}}" gives a brace, the title and a brace.
    if (format.starts_with("{{") || format.starts_with("}}")) {
      literal(format.substr(0, 1));
      format.remove_prefix(2);
      continue;
    }
    if (format.front() == '}') {
      return false;
    }
    if (format.front() != '{') {
      // With no brace left both finds give npos: substr takes the rest, and the clamp keeps
      // remove_prefix within the view.
      const auto next = std::min(format.find('{'), format.find('}'));
      literal(format.substr(0, next));
      format.remove_prefix(std::min(next, format.size()));
      continue;
    }
    const auto close = format.find('}');
    const auto known = std::ranges::find(fields(), format.substr(1, close - 1), &Field::name);
    // Without a closing brace the name looked up is the rest of the format; testing `close` here
    // keeps close + 1 below from wrapping to 0.
    if (close == std::string_view::npos || known == fields().end()) {
      return false;
    }
    field(*known);
    format.remove_prefix(close + 1);
  }
  return true;
}

std::string formatted(std::string_view format, const Track& track, int place) {
  std::string title;
  walk_format(
      format, [&](std::string_view piece) { title += piece; },
      [&](const Field& field) { title += field.value(track, place); });
  return title;
}

}  // namespace

std::optional<std::string> title_format_problem(std::string_view format) {
  if (walk_format(
          format, [](std::string_view) {}, [](const Field&) {})) {
    return std::nullopt;
  }
  return "the format may hold only {title}, {artist}, {duration} and {track} ({{ and }} for "
         "braces)";
}

std::vector<std::string> format_titles(const std::vector<Track>& tracks,
                                       const std::optional<std::string>& format) {
  std::set<std::string> artists;
  for (const Track& track : tracks) {
    // Tracks without an artist do not count as a different one: artists X, X and none leave one
    // entry, so no title gets an artist.
    if (!track.artist.empty()) {
      artists.insert(track.artist);
    }
  }
  std::vector<std::string> titles;
  for (const Track& track : tracks) {
    const int place = static_cast<int>(titles.size()) + 1;
    std::string_view chosen = title_only;
    if (format) {
      chosen = *format;
    } else if (artists.size() > 1 && !track.artist.empty()) {
      chosen = artist_and_title;
    }
    titles.push_back(formatted(chosen, track, place));
  }
  return titles;
}

}  // namespace cassette::make
