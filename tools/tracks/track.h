#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace cassette::tracks {

// One piece of music as a source lists it. The texts are UTF-8, as the
// sources hold them; `origin` names the source and line for messages.
struct Track {
  std::string title;
  std::string artist;
  std::string album;
  std::optional<int> seconds;
  // The track number a tag gives; 0 when none does.
  int number = 0;
  std::string origin;
  // The audio file that holds the track, where the source names one.
  std::string file;
  // Which of the sources read it, from 0 for the first.
  std::size_t source = 0;
};

}  // namespace cassette::tracks
