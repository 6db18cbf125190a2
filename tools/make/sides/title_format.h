#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tracks/track.h"

namespace cassette::make {

// What is wrong with a format, if anything: it may hold {title}, {artist}, {duration} and
// {track}, and {{ and }} for the braces themselves.
std::optional<std::string> title_format_problem(std::string_view format);

// A track's title as the format makes it (UTF-8), and the part of it that the artist brought:
// the artist with the text that joins it to the rest, so that without it the title still
// reads ("Talking Heads - " of "Talking Heads - Once in a Lifetime").
struct FormattedTitle {
  std::string text;
  std::size_t artist_begin = 0;
  std::size_t artist_end = 0;  // artist_begin when the artist brought nothing
};

// The title each track shows: by `format` when one is given; otherwise the title, with the
// artist in front ("{artist} - {title}") when the tracks' artists differ. {track} is the
// track's number, or its place in the list when it has none; {duration} is empty when it is
// unknown.
std::vector<FormattedTitle> format_titles(std::span<const tracks::Track> tracks,
                                          const std::optional<std::string>& format);

}  // namespace cassette::make
