// The track lists of real records, titles and running times as published, for the tests of
// the sides and the cuts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tracks/track.h"

namespace cassette::make::records {

struct Song {
  const char* artist;
  const char* title;
  int seconds;
};

using Record = std::vector<Song>;

// A compilation of the 1980s: 59:04 of fourteen artists.
inline const Record eighties = {
    {"Talking Heads", "Once in a Lifetime", 259},
    {"Eurythmics", "Sweet Dreams (Are Made of This)", 216},
    {"Simple Minds", "Don't You (Forget About Me)", 260},
    {"Tears for Fears", "Everybody Wants to Rule the World", 251},
    {"The Smiths", "There Is a Light That Never Goes Out", 242},
    {"Depeche Mode", "Enjoy the Silence", 255},
    {"a-ha", "Take On Me", 228},
    {"New Order", "Blue Monday", 449},
    {"Cyndi Lauper", "Girls Just Want to Have Fun", 238},
    {"The Cure", "Just Like Heaven", 212},
    {"Duran Duran", "Hungry Like the Wolf", 221},
    {"Soft Cell", "Tainted Love", 163},
    {"Kate Bush", "Running Up That Hill (A Deal with God)", 298},
    {"Dexys Midnight Runners", "Come On Eileen", 252},
};

// The Smiths, The Queen Is Dead (1986): 36:51.
inline const Record the_queen_is_dead = {
    {"The Smiths", "The Queen Is Dead", 384},
    {"The Smiths", "Frankly, Mr. Shankly", 137},
    {"The Smiths", "I Know It's Over", 348},
    {"The Smiths", "Never Had No One Ever", 216},
    {"The Smiths", "Cemetry Gates", 159},
    {"The Smiths", "Bigmouth Strikes Again", 192},
    {"The Smiths", "The Boy with the Thorn in His Side", 195},
    {"The Smiths", "Vicar in a Tutu", 141},
    {"The Smiths", "There Is a Light That Never Goes Out", 242},
    {"The Smiths", "Some Girls Are Bigger Than Others", 197},
};

// Talking Heads, Remain in Light (1980): 39:48.
inline const Record remain_in_light = {
    {"Talking Heads", "Born Under Punches (The Heat Goes On)", 346},
    {"Talking Heads", "Crosseyed and Painless", 285},
    {"Talking Heads", "The Great Curve", 386},
    {"Talking Heads", "Once in a Lifetime", 259},
    {"Talking Heads", "Houses in Motion", 270},
    {"Talking Heads", "Seen and Not Seen", 200},
    {"Talking Heads", "Listening Wind", 282},
    {"Talking Heads", "The Overload", 360},
};

// Kate Bush, Hounds of Love (1985): 47:19, more than a side of a C90.
inline const Record hounds_of_love = {
    {"Kate Bush", "Running Up That Hill (A Deal with God)", 298},
    {"Kate Bush", "Hounds of Love", 182},
    {"Kate Bush", "The Big Sky", 281},
    {"Kate Bush", "Mother Stands for Comfort", 187},
    {"Kate Bush", "Cloudbusting", 310},
    {"Kate Bush", "And Dream of Sheep", 165},
    {"Kate Bush", "Under Ice", 141},
    {"Kate Bush", "Waking the Witch", 258},
    {"Kate Bush", "Watching You Without Me", 246},
    {"Kate Bush", "Jig of Life", 244},
    {"Kate Bush", "Hello Earth", 373},
    {"Kate Bush", "The Morning Fog", 154},
};

// The records' songs as tracks, each record a source of its own.
inline std::vector<tracks::Track> tracks_of(const std::vector<const Record*>& sources) {
  std::vector<tracks::Track> tracks;
  for (std::size_t source = 0; source < sources.size(); ++source) {
    for (const Song& song : *sources[source]) {
      tracks::Track& track = tracks.emplace_back();
      track.title = song.title;
      track.artist = song.artist;
      track.seconds = song.seconds;
      track.source = source;
      track.origin = "record " + std::to_string(source + 1) + ":" + std::to_string(tracks.size());
    }
  }
  return tracks;
}

// The record as an extended M3U playlist, as players write one.
inline std::string playlist_of(const Record& record) {
  std::string playlist = "#EXTM3U\n";
  for (std::size_t i = 0; i < record.size(); ++i) {
    playlist += "#EXTINF:" + std::to_string(record[i].seconds) + "," + record[i].artist + " - " +
                record[i].title + "\n" + std::to_string(i + 1) + ".flac\n";
  }
  return playlist;
}

}  // namespace cassette::make::records
