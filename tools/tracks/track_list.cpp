/*
 * Appends tracks up to a limit, then refuses them and notes the surplus.
 */
#include "tracks/track_list.h"

namespace cassette::tracks {

bool TrackList::add(Track track) {
  if (tracks_.size() == most_) {
    more_ = true;
    return false;
  }
  tracks_.push_back(std::move(track));
  return true;
}

}  // namespace cassette::tracks
