#pragma once

#include <cstddef>
#include <vector>

#include "tracks/track.h"

namespace cassette::tracks {

// The tracks read so far, in order, up to the most that their user can take;
// of any past those only that there are more, so that a long source costs
// no memory and is not read to its end.
class TrackList {
 public:
  explicit TrackList(std::size_t most) : most_(most) {}

  // Keeps the track while there is room; false once the list is full, when
  // its reader stops.
  bool add(Track track);
  // That a track past the most was found, by a reader that keeps its own.
  void passed_over() { more_ = true; }

  std::size_t room() const { return most_ - tracks_.size(); }
  bool more() const { return more_; }
  std::vector<Track>& tracks() { return tracks_; }

 private:
  std::size_t most_;
  std::vector<Track> tracks_;
  bool more_ = false;
};

}  // namespace cassette::tracks
