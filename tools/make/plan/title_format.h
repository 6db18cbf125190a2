#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracks/track.h"

namespace cassette::make {

// What is wrong with a format, if anything: it may hold {title}, {artist},
// {duration} and {track}, and {{ and }} for the braces themselves.
std::optional<std::string> title_format_problem(std::string_view format);

// The title each track shows, in UTF-8: by `format` when one is given;
// otherwise the title, with the artist in front ("{artist} - {title}") when
// the tracks' artists differ. {track} is the track's number, or its place in
// the list when it has none; {duration} is empty when it is unknown.
std::vector<std::string> format_titles(const std::vector<tracks::Track>& tracks,
                                       const std::optional<std::string>& format);

}  // namespace cassette::make
