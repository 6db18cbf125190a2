#include "make/sides/title_format.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <utility>

#include "make/sides/text_format.h"
#include "tracks/durations.h"

namespace cassette::make {

using tracks::format_duration;
using tracks::Track;

namespace {

constexpr std::string_view title_only = "{title}";
constexpr std::string_view artist_and_title = "{artist} - {title}";
constexpr std::array<std::string_view, 4> title_fields = {"title", "artist", "duration", "track"};

std::string field_value(std::string_view field, const Track& track, int place) {
  if (field == "title") {
    return track.title;
  }
  if (field == "artist") {
    return track.artist;
  }
  if (field == "duration") {
    return track.seconds ? format_duration(*track.seconds) : std::string();
  }
  return std::to_string(track.number > 0 ? track.number : place);
}

// The field nearest to piece `from` going back (`step` -1) or on (+1), not counting `from`.
std::optional<std::size_t> nearest_field(const std::vector<FormatPiece>& pieces, std::size_t from,
                                         int step) {
  for (auto i = static_cast<long>(from) + step; i >= 0 && i < static_cast<long>(pieces.size());
       i += step) {
    if (pieces[static_cast<std::size_t>(i)].field) {
      return static_cast<std::size_t>(i);
    }
  }
  return std::nullopt;
}

// Where the artist part of a title lies, with the text that joins the artist (from `begin` to
// `end`) to the field before it (ending at `before`) and after it (starting at `after`):
// everything up to the next field for an artist that begins the title ("Ann - Go"), everything
// from the field before for one that ends it ("Go (Ann)"); between two fields, its brackets
// with the blanks before them ("3 [Ann] Go"), else the text before it when the text after it
// opens a bracket for the next field ("Go - Ann (3:05)"), else the text after it ("3. Ann - Go").
std::pair<std::size_t, std::size_t> artist_part(std::string_view text, std::size_t begin,
                                                std::size_t end, std::optional<std::size_t> before,
                                                std::optional<std::size_t> after) {
  if (!after) {
    return before ? std::pair(*before, text.size()) : std::pair(begin, begin);
  }
  if (!before) {
    return {0, *after};
  }
  const std::string_view joined_after = text.substr(end, *after - end);
  const bool opened = begin > *before && (text[begin - 1] == '(' || text[begin - 1] == '[');
  if (opened && joined_after.starts_with(text[begin - 1] == '(' ? ')' : ']')) {
    std::size_t start = begin - 1;
    while (start > *before && text[start - 1] == ' ') {
      --start;
    }
    return {start, end + 1};
  }
  if (joined_after.find_first_of("([") != std::string_view::npos) {
    return {*before, end};
  }
  return {begin, *after};
}

// The title of the pieces, with its artist part marked.
FormattedTitle formatted(const std::vector<FormatPiece>& pieces, const Track& track, int place) {
  FormattedTitle title;
  std::vector<std::size_t> begins;
  std::vector<std::size_t> artists;
  for (const FormatPiece& piece : pieces) {
    if (piece.field && piece.text == "artist") {
      artists.push_back(begins.size());
    }
    begins.push_back(title.text.size());
    title.text += piece.field ? field_value(piece.text, track, place) : piece.text;
  }
  begins.push_back(title.text.size());
  if (artists.empty()) {
    return title;
  }
  const std::optional<std::size_t> before = nearest_field(pieces, artists.front(), -1);
  const std::optional<std::size_t> after = nearest_field(pieces, artists.back(), 1);
  std::tie(title.artist_begin, title.artist_end) =
      artist_part(title.text, begins[artists.front()], begins[artists.back() + 1],
                  before ? std::optional(begins[*before + 1]) : std::nullopt,
                  after ? std::optional(begins[*after]) : std::nullopt);
  return title;
}

std::vector<FormatPiece> pieces_of(std::string_view format) {
  return format_pieces(format, title_fields).value_or(std::vector<FormatPiece>{});
}

}  // namespace

std::optional<std::string> title_format_problem(std::string_view format) {
  if (format_pieces(format, title_fields)) {
    return std::nullopt;
  }
  return "the format may hold " + allowed_fields(title_fields);
}

std::vector<FormattedTitle> format_titles(std::span<const Track> tracks,
                                          const std::optional<std::string>& format) {
  std::set<std::string> artists;
  for (const Track& track : tracks) {
    if (!track.artist.empty()) {
      artists.insert(track.artist);
    }
  }
  const std::vector<FormatPiece> given = pieces_of(format.value_or(""));
  const std::vector<FormatPiece> plain = pieces_of(title_only);
  const std::vector<FormatPiece> with_artist = pieces_of(artist_and_title);
  std::vector<FormattedTitle> titles;
  for (const Track& track : tracks) {
    const int place = static_cast<int>(titles.size()) + 1;
    const std::vector<FormatPiece>* chosen = &plain;
    if (format) {
      chosen = &given;
    } else if (artists.size() > 1 && !track.artist.empty()) {
      chosen = &with_artist;
    }
    titles.push_back(formatted(*chosen, track, place));
  }
  return titles;
}

}  // namespace cassette::make
