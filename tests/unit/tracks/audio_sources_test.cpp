// Sources read from real files made here: audio files of a few seconds of
// silence from Debian's encoders, tagged with TagLib; a CUE sheet over one of
// them; an M3U playlist that names them.

#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "temp_directory.h"
#include "tracks/track_sources.h"

namespace cassette::tracks {
namespace {

using cassette::testing::TempDirectory;
using cassette::testing::write_file;

struct AudioKind {
  const char* extension;
  // The command that makes OUT from the WAV file IN; empty for the WAV itself.
  const char* encoder;
};

const std::vector<AudioKind> audio_kinds = {
    {"wav", ""},
    {"flac", "flac -s -f -o OUT IN"},
    {"ogg", "oggenc -Q -o OUT IN"},
    {"opus", "opusenc --quiet IN OUT"},
    {"mp3", "lame --silent IN OUT"},
};

struct Tags {
  std::string title;
  std::string artist;
  std::string album;
  unsigned number;
};

// What the label takes of a track: artist, title and length.
using Seen = std::tuple<std::string, std::string, std::optional<int>>;

std::vector<Seen> seen(const SourceTracks& read_back) {
  std::vector<Seen> all;
  for (const Track& track : read_back.tracks) {
    all.emplace_back(track.artist, track.title, track.seconds);
  }
  return all;
}

class AudioSourcesTest : public ::testing::Test {
 protected:
  static void run(const std::string& command) {
    ASSERT_EQ(std::system((command + " 2>&1").c_str()), 0) << command;
  }

  static std::string replaced(std::string command, const std::string& in, const std::string& out) {
    command.replace(command.find("OUT"), 3, out);
    command.replace(command.find("IN"), 2, in);
    return command;
  }

  // Silence of `seconds` in the kind's format, with the tags written by TagLib.
  std::string audio(const std::string& name, const AudioKind& kind, const Tags& tags,
                    int seconds = 3) {
    const std::string wav = temp.file(name + ".source.wav");
    const std::string made = temp.file(name + "." + kind.extension);
    run("sox -q -n -r 44100 -c 2 -b 16 '" + (*kind.encoder ? wav : made) + "' trim 0 " +
        std::to_string(seconds));
    if (*kind.encoder) {
      run(replaced(kind.encoder, "'" + wav + "'", "'" + made + "'"));
      std::filesystem::remove(wav);
    }
    TagLib::FileRef file(made.c_str());
    EXPECT_FALSE(file.isNull()) << made;
    file.tag()->setTitle(TagLib::String(tags.title, TagLib::String::UTF8));
    file.tag()->setArtist(TagLib::String(tags.artist, TagLib::String::UTF8));
    file.tag()->setAlbum(TagLib::String(tags.album, TagLib::String::UTF8));
    file.tag()->setTrack(tags.number);
    EXPECT_TRUE(file.save()) << made;
    return made;
  }

  SourceTracks read(const std::vector<std::string>& sources) {
    std::istringstream no_input;
    return read_sources(sources, no_input, diagnostics);
  }

  TempDirectory temp;
  std::ostringstream told;
  output::Diagnostics diagnostics{told, "cassette-label-make"};
};

TEST_F(AudioSourcesTest, EachAudioKindGivesItsTagsAndLength) {
  for (const AudioKind& kind : audio_kinds) {
    const std::string path =
        audio("song", kind, {"Caf\xC3\xA9 Song", "The Band", "First Album", 4});
    const SourceTracks read_back = read({path});
    ASSERT_EQ(read_back.tracks.size(), 1u) << kind.extension << ": " << told.str();
    const Track& track = read_back.tracks[0];
    EXPECT_EQ(track.title, "Caf\xC3\xA9 Song") << kind.extension;
    EXPECT_EQ(track.artist, "The Band") << kind.extension;
    EXPECT_EQ(track.number, 4) << kind.extension;
    EXPECT_EQ(track.seconds, 3) << kind.extension;
    EXPECT_EQ(read_back.name, "First Album") << kind.extension;
  }
  EXPECT_EQ(told.str(), "");
}

TEST_F(AudioSourcesTest, ADirectoryIsReadInTheOrderOfItsTrackNumbers) {
  std::filesystem::create_directory(temp.file("album"));
  unsigned number = static_cast<unsigned>(audio_kinds.size());
  for (const AudioKind& kind : audio_kinds) {
    audio("album/" + std::string(kind.extension), kind,
          {"Track " + std::to_string(number), "Artist", "Album", number});
    --number;
  }
  write_file(temp.file("album/cover.txt"), "not music");
  const SourceTracks read_back = read({temp.file("album")});
  std::vector<std::string> titles;
  for (const Track& track : read_back.tracks) {
    titles.push_back(track.title);
  }
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Track 1", "Track 2", "Track 3", "Track 4", "Track 5"}));
  EXPECT_EQ(told.str(), "");
}

TEST_F(AudioSourcesTest, ACueSheetTimesItsTracksByTheIndexesAndTheFilesLength) {
  audio("live", audio_kinds[0], {"", "", "", 0}, 10);
  write_file(temp.file("live.cue"),
             "PERFORMER \"The Band\"\r\n"
             "TITLE \"Live Album\"\r\n"
             "FILE \"live.wav\" WAVE\r\n"
             "  TRACK 01 AUDIO\r\n"
             "    TITLE \"Opening\"\r\n"
             "    INDEX 01 00:00:00\r\n"
             "  TRACK 02 AUDIO\r\n"
             "    TITLE \"Closing\"\r\n"
             "    PERFORMER \"Guest\"\r\n"
             "    INDEX 01 00:04:00\r\n");
  const SourceTracks read_back = read({temp.file("live.cue")});
  EXPECT_EQ(seen(read_back),
            (std::vector<Seen>{{"The Band", "Opening", 4}, {"Guest", "Closing", 6}}))
      << told.str();
  EXPECT_EQ(read_back.name, "Live Album");
}

TEST_F(AudioSourcesTest, AnM3uTakesItsExtendedInfoAndReadsPlainEntriesFromTheirFiles) {
  audio("plain", audio_kinds[1], {"Plain Entry", "Someone", "", 0});
  write_file(temp.file("mix.m3u8"),
             "#EXTM3U\n"
             "#EXTINF:185,Ann - Go\n"
             "remote/go.mp3\n"
             "#EXTINF:-1,Stay\n"
             "http://radio.invalid/stream\n"
             "plain.flac\n"
             "missing.ogg\n");
  const SourceTracks read_back = read({temp.file("mix.m3u8")});
  EXPECT_EQ(seen(read_back),
            (std::vector<Seen>{
                {"Ann", "Go", 185}, {"", "Stay", std::nullopt}, {"Someone", "Plain Entry", 3}}));
  EXPECT_EQ(read_back.name, "mix");
  EXPECT_EQ(told.str(), "cassette-label-make: " + temp.file("mix.m3u8") +
                            ":7: cannot read the audio file missing.ogg\n");
}

TEST_F(AudioSourcesTest, ASourceThatIsMissingOrNoAudioIsOneLineEach) {
  write_file(temp.file("fake.mp3"), "not really");
  read({temp.file("none.txt"), temp.file("fake.mp3")});
  EXPECT_EQ(told.str(), "cassette-label-make: " + temp.file("none.txt") +
                            ": no such file or directory\n"
                            "cassette-label-make: " +
                            temp.file("fake.mp3") + ": not an audio file that can be read\n");
}

}  // namespace
}  // namespace cassette::tracks
