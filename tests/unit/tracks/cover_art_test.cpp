// Which picture is a record's cover: FLAC and MP3 files with pictures embedded by metaflac and
// eyeD3, and picture files beside them. The bytes are not decoded here, only chosen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "temp_directory.h"
#include "tracks/cover_art.h"

namespace cassette::tracks {
namespace {

using cassette::testing::TempDirectory;
using cassette::testing::write_file;

class CoverArtTest : public ::testing::Test {
 protected:
  void run(const std::string& command) {
    ASSERT_EQ(std::system(
                  ("cd '" + temp.path().string() + "' && " + command + " >/dev/null 2>&1").c_str()),
              0)
        << command;
  }
  // A second of silence, as FLAC or MP3 by the name's extension.
  Track audio(const std::string& name) {
    if (name.ends_with(".mp3")) {
      run("sox -q -n -r 8000 -c 1 -b 16 silence.wav trim 0 1 && lame --silent silence.wav '" +
          name + "'");
    } else {
      run("sox -q -n -r 8000 -c 1 -b 16 '" + name + "' trim 0 1");
    }
    Track track;
    track.file = temp.file(name);
    return track;
  }
  std::optional<std::string> cover_of(const std::vector<Track>& tracks) {
    const auto art = find_cover(tracks);
    return art ? std::optional(art->bytes) : std::nullopt;
  }

  TempDirectory temp;
};

TEST_F(CoverArtTest, TheFrontCoverOfTheFirstTrackThatHasAPicture) {
  // eyeD3 takes only what starts as a JPEG does.
  const std::string jpeg_start = "\xFF\xD8\xFF\xE0";
  write_file(temp.file("front.jpg"), jpeg_start + "FRONT");
  write_file(temp.file("back.jpg"), jpeg_start + "BACK");
  write_file(temp.file("other.jpg"), jpeg_start + "OTHER");
  std::filesystem::create_directories(temp.file("a"));
  const Track plain = audio("a/plain.flac");
  const Track flac = audio("a/pictures.flac");
  run("metaflac --import-picture-from='4|image/jpeg||1x1x24|back.jpg' a/pictures.flac");
  run("metaflac --import-picture-from='3|image/jpeg||1x1x24|front.jpg' a/pictures.flac");
  const Track mp3 = audio("a/picture.mp3");
  run("eyeD3 --quiet --add-image other.jpg:OTHER:x --add-image back.jpg:BACK_COVER:y "
      "a/picture.mp3");
  write_file(temp.file("a/cover.jpg"), "BESIDE");

  EXPECT_EQ(cover_of({plain, flac, mp3}), jpeg_start + "FRONT");
  // Without a front cover, the first picture.
  EXPECT_EQ(cover_of({plain, mp3, flac}), jpeg_start + "OTHER");
  // No track has one: the file beside them.
  EXPECT_EQ(cover_of({plain}), "BESIDE");
  EXPECT_EQ(cover_of({Track{}}), std::nullopt);
}

TEST_F(CoverArtTest, TheFilesBesideInTheirOrderWhateverTheirCase) {
  const struct {
    std::vector<std::string> files;
    std::optional<std::string> chosen;
  } cases[] = {
      {{"cover.png", "Folder.JPG", "front.jpg"}, "Folder.JPG"},
      {{"cover.png", "COVER.JPG"}, "COVER.JPG"},
      {{"cover.png", "back.jpg"}, "cover.png"},
      {{"back.jpg", "cover.jpeg"}, std::nullopt},
  };
  int number = 0;
  for (const auto& [files, chosen] : cases) {
    const std::string directory = temp.file(std::to_string(++number));
    std::filesystem::create_directories(directory);
    for (const std::string& name : files) {
      write_file(directory + "/" + name, name);
    }
    const auto art = cover_beside(directory);
    EXPECT_EQ(art ? std::optional(art->bytes) : std::nullopt, chosen) << files[0];
  }
  // A directory is no picture, and says so.
  std::ostringstream said;
  output::Diagnostics diagnostics(said, "tool");
  EXPECT_EQ(read_cover_file(temp.path(), diagnostics), std::nullopt);
  EXPECT_NE(said.str().find(": it is not a regular file"), std::string::npos) << said.str();
}

}  // namespace
}  // namespace cassette::tracks
