// Sources read from real files made here: audio files of a few seconds of
// silence from Debian's encoders, tagged with TagLib and read back by mutagen
// as well; CUE sheets and playlists over them as other programs write them;
// hand-made bytes for the broken and hostile cases.

#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "temp_directory.h"
#include "tracks/standard_error.h"
#include "tracks/track_sources.h"

namespace cassette::tracks {
namespace {

using cassette::testing::TempDirectory;
using cassette::testing::write_file;
using namespace std::string_literals;

// Binary mode keeps the bytes as they are, which matters where a test puts an encoded file back
// together from them.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// IN and OUT in a command are placeholders that replaced() fills with quoted paths. Tests pick
// kinds by their position in audio_kinds (1 is FLAC, 4 is MP3, 5 is WavPack, 8 is AIFF), so a new
// kind belongs at the end of that list.
struct Encoder {
  const char* extension;
  // The command that makes OUT from the WAV file IN; empty for the WAV itself.
  const char* command;
};

// One kind of file for each format that TagLib reads and Debian can write.
const std::vector<Encoder> audio_kinds = {
    {"wav", ""},
    {"flac", "flac -s -f -o OUT IN"},
    {"ogg", "oggenc -Q -o OUT IN"},
    {"opus", "opusenc --quiet IN OUT"},
    {"mp3", "lame --silent IN OUT"},
    {"wv", "wavpack -q IN -o OUT"},
    {"mpc", "mpcenc --silent IN OUT"},
    {"spx", "speexenc --quiet IN OUT"},
    {"aiff", "sox -q IN OUT"},
    {"wma", "ffmpeg -nostdin -loglevel error -i IN -c:a wmav2 OUT"},
    {"m4a", "ffmpeg -nostdin -loglevel error -i IN -c:a alac OUT"},
    {"m4b", "ffmpeg -nostdin -loglevel error -i IN -c:a aac -f mp4 OUT"},
    {"3g2", "ffmpeg -nostdin -loglevel error -i IN -c:a aac -f 3g2 OUT"},
    {"tta", "ffmpeg -nostdin -loglevel error -i IN -c:a tta OUT"},
};

// Texts are UTF-8. Tests pass empty texts and number 0 where the reader should find no tag and
// fall back on something else, such as the file's name.
struct Tags {
  std::string title;
  std::string artist;
  std::string album;
  unsigned number;
};

// What the label takes of a track: artist, title and length.
using Seen = std::tuple<std::string, std::string, std::optional<int>>;

// Reduces the tracks to tuples, which compare with == and keep their order, so a test can state a
// whole result as one value.
std::vector<Seen> seen(const SourceTracks& read_back) {
  std::vector<Seen> all;
  for (const Track& track : read_back.tracks) {
    all.emplace_back(track.artist, track.title, track.seconds);
  }
  return all;
}

// The first bytes of a DSD stream file, which TagLib does not read.
std::string dsf_header() {
  // The explicit length of 12 keeps the NUL bytes; built from the bare literal, the string would
  // end at the first of them.
  return std::string("DSD \x1C\0\0\0\0\0\0\0", 12) + std::string(80, '\0');
}

// Each test gets a fresh directory and an empty message log. Tests make their files with audio()
// or write_file(), read them through read(), and then compare the tracks with seen() and the
// messages with told.
class AudioSourcesTest : public ::testing::Test {
 protected:
  // The command's error output joins its standard output, so an encoder's complaint shows up in
  // the test log. An ASSERT needs a function returning void and leaves that function alone, so a
  // caller such as audio() goes on after a failure here.
  static void run(const std::string& command) {
    ASSERT_EQ(std::system((command + " 2>&1").c_str()), 0) << command;
  }

  // Takes the command by value, so the template in audio_kinds stays usable for the next file.
  // Both placeholders have to be present: replace() throws std::out_of_range when find() comes
  // back with npos.
  static std::string replaced(std::string command, const std::string& in, const std::string& out) {
    command.replace(command.find("OUT"), 3, out);
    command.replace(command.find("IN"), 2, in);
    return command;
  }

  // Silence of `seconds` in the kind's format, with the tags written by TagLib.
  std::string audio(const std::string& name, const Encoder& kind, const Tags& tags,
                    int seconds = 3) {
    // The intermediate WAV has a name of its own, so song.source.wav stands beside song.flac. For
    // the WAV kind, whose command is empty, sox writes the final file directly and this path stays
    // unused.
    const std::string wav = temp.file(name + ".source.wav");
    const std::string made = temp.file(name + "." + kind.extension);
    run("sox -q -n -r 44100 -c 1 -b 16 '" + (*kind.command ? wav : made) + "' trim 0 " +
        std::to_string(seconds));
    if (*kind.command) {
      run(replaced(kind.command, "'" + wav + "'", "'" + made + "'"));
      // Some tests read the whole directory that the file was made in, where a leftover source WAV
      // would count as one more track.
      std::filesystem::remove(wav);
    }
    TagLib::FileRef file(made.c_str());
    EXPECT_FALSE(file.isNull()) << made;
    // TagLib takes a std::string as Latin-1 unless told otherwise, which would turn the two bytes
    // of the é in "Café" into two characters.
    file.tag()->setTitle(TagLib::String(tags.title, TagLib::String::UTF8));
    file.tag()->setArtist(TagLib::String(tags.artist, TagLib::String::UTF8));
    file.tag()->setAlbum(TagLib::String(tags.album, TagLib::String::UTF8));
    file.tag()->setTrack(tags.number);
    // The setters above change the tag in memory; the file gets it here.
    EXPECT_TRUE(file.save()) << made;
    return made;
  }

  // Reads with an empty stream as the input and with the default limit on tracks. Messages of
  // several calls within a test add up in told.
  SourceTracks read(const std::vector<std::string>& sources) {
    std::istringstream no_input;
    return read_sources(sources, no_input, diagnostics);
  }

  TempDirectory temp;
  // Declared before diagnostics, which is built on it: members are initialised in the order of
  // their declaration.
  std::ostringstream told;
  output::Diagnostics diagnostics{told, "cassette-label-make"};
};

// Title and length of each file as Debian's mutagen reads them, one line each.
std::vector<std::pair<std::string, double>> mutagen_reads(const std::vector<std::string>& paths) {
  // Debian's own interpreter, which python3-mutagen is installed for.
  std::string command =
      "/usr/bin/python3 -c '\n"
      "import mutagen, sys\n"
      "for path in sys.argv[1:]:\n"
      "    f = mutagen.File(path, easy=True)\n"
      "    title = \"\"\n"
      "    for key in (\"title\", \"Title\", \"TIT2\"):\n"
      "        if f.tags is not None and key in f.tags:\n"
      "            v = f.tags[key]\n"
      "            v = v[0] if isinstance(v, list) else v\n"
      "            title = str(v.text[0] if hasattr(v, \"text\") else v)\n"
      "            break\n"
      "    print(title + \"\\t\" + str(f.info.length))\n"
      "'";
  // The paths become the script's arguments after the quoted program text, and the script prints
  // one line for each of them in the same order.
  for (const std::string& path : paths) {
    command += " '" + path + "'";
  }
  std::vector<std::pair<std::string, double>> reads;
  FILE* out = ::popen(command.c_str(), "r");
  char line[4096];
  // The test for null also covers a popen that failed: the loop is skipped and the check after it
  // reports -1.
  while (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
    const std::string text(line);
    // The last tab parts title and length, so a tab inside a title does no harm. From
    // "Song\t3.0\n" come "Song" and 3.0, as stod stops at the line end.
    const auto tab = text.rfind('\t');
    reads.emplace_back(text.substr(0, tab), std::stod(text.substr(tab + 1)));
  }
  // A script that breaks off, for instance because mutagen is not installed, shows up here by its
  // exit status, with the command to run again by hand.
  EXPECT_EQ(out != nullptr ? ::pclose(out) : -1, 0) << command;
  return reads;
}

TEST_F(AudioSourcesTest, EachAudioKindGivesTheTagsAndLengthThatMutagenReads) {
  std::vector<std::string> paths;
  for (const Encoder& kind : audio_kinds) {
    // The files share the name "song" and differ by extension, so they can lie side by side until
    // mutagen reads them together at the end.
    paths.push_back(audio("song", kind, {"Caf\xC3\xA9 Song", "The Band", "First Album", 4}));
    const SourceTracks read_back = read({paths.back()});
    ASSERT_EQ(read_back.tracks.size(), 1u) << kind.extension << ": " << told.str();
    const Track& track = read_back.tracks[0];
    EXPECT_EQ(track.title, "Caf\xC3\xA9 Song") << kind.extension;
    EXPECT_EQ(track.artist, "The Band") << kind.extension;
    EXPECT_EQ(track.number, 4) << kind.extension;
    EXPECT_EQ(track.seconds, 3) << kind.extension;
    EXPECT_EQ(read_back.name, "First Album") << kind.extension;
  }
  // told has gathered the messages of the whole loop, so one check covers every kind.
  EXPECT_EQ(told.str(), "");
  const auto oracle = mutagen_reads(paths);
  // The loop below pairs results with paths by position, which holds only when there is one line
  // for each path.
  ASSERT_EQ(oracle.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(oracle[i].first, "Caf\xC3\xA9 Song") << paths[i];
    // mutagen gives fractions of a second, and lossy encoders may pad the silence, so a second
    // either way passes here. The tool's own length is held to exactly 3 above.
    EXPECT_NEAR(oracle[i].second, 3.0, 1.0) << paths[i];
  }
}

TEST_F(AudioSourcesTest, AFileIsKnownByItsContentBeforeItsName) {
  const std::string flac = audio("really_flac", audio_kinds[1], {"Flac Inside", "", "", 0});
  // FLAC data under an .mp3 name and MP3 data with no extension at all: going by the name would
  // take the first for the wrong format and have nothing to go by for the second.
  std::filesystem::rename(flac, temp.file("named.mp3"));
  const std::string mp3 = audio("really_mp3", audio_kinds[4], {"Mp3 Inside", "", "", 0});
  std::filesystem::rename(mp3, temp.file("no_extension"));
  const SourceTracks read_back = read({temp.file("named.mp3"), temp.file("no_extension")});
  EXPECT_EQ(seen(read_back), (std::vector<Seen>{{"", "Flac Inside", 3}, {"", "Mp3 Inside", 3}}))
      << told.str();
}

TEST_F(AudioSourcesTest, ADirectoryIsReadInTheOrderOfItsTrackNumbers) {
  std::filesystem::create_directory(temp.file("album"));
  // The numbers run against the order of making: wav gets 5, flac 4, ogg 3, opus 2 and mp3 1.
  // Sorted by name the files would give 4, 1, 3, 2, 5, so neither order can pass for the order of
  // track numbers.
  unsigned number = 5;
  for (const Encoder& kind : std::span(audio_kinds).first(5)) {
    audio("album/" + std::string(kind.extension), kind,
          {"Track " + std::to_string(number), "Artist", "Album", number});
    --number;
  }
  // A file that is no audio is passed over without a message, which the empty told at the end
  // confirms.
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

TEST_F(AudioSourcesTest, ADirectoryNamesEveryAudioFileItPassesOver) {
  std::filesystem::create_directories(temp.file("mixed/scans"));
  // Three formats that read well, then three entries that look like audio by name but must be told
  // of: a format that is not supported, a file with no audio in it and a link to a device. The
  // text and the picture must draw no message.
  audio("mixed/1", audio_kinds[1], {"One", "", "", 1});
  audio("mixed/2", audio_kinds[5], {"Two", "", "", 2});
  audio("mixed/3", audio_kinds[8], {"Three", "", "", 3});
  write_file(temp.file("mixed/4.dsf"), dsf_header());
  write_file(temp.file("mixed/5.mp3"), "not really");
  write_file(temp.file("mixed/notes.txt"), "Ripped with care\n");
  write_file(temp.file("mixed/cover.jpg"), "\xFF\xD8\xFF\xE0");
  // /dev/zero never ends, so the reader has to look at what kind of file it is before reading it.
  std::filesystem::create_symlink("/dev/zero", temp.file("mixed/6.flac"));
  const SourceTracks read_back = read({temp.file("mixed")});
  EXPECT_EQ(seen(read_back), (std::vector<Seen>{{"", "One", 3}, {"", "Two", 3}, {"", "Three", 3}}));
  // One line for each, in the order the directory lists them.
  std::vector<std::string> lines;
  // The element is added before getline fills it, so the attempt that fails at the end leaves an
  // empty one behind: three messages make four elements, and pop_back drops the last.
  for (std::istringstream in(told.str()); std::getline(in, lines.emplace_back());) {
  }
  lines.pop_back();
  // A directory lists its entries in no fixed order, so the messages are sorted before they are
  // compared.
  std::ranges::sort(lines);
  const std::string where = "cassette-label-make: " + temp.file("mixed/");
  EXPECT_EQ(lines,
            (std::vector<std::string>{where + "4.dsf: DSF audio, which this tool cannot read",
                                      where + "5.mp3: cannot be read as MP3 audio",
                                      where + "6.flac: not a regular file"}));
}

TEST_F(AudioSourcesTest, ADirectoryLongerThanTheListKeepsOnlyItsFirstTracks) {
  std::filesystem::create_directory(temp.file("many"));
  // Made outside the directory under test, so that the copies alone are counted. It has no tags,
  // so the titles come from the file names.
  const std::string one = audio("one", audio_kinds[0], {"", "", "", 0}, 1);
  // Two digits throughout make the order by name the same as the order by number.
  for (int i = 10; i < 40; ++i) {
    std::filesystem::copy_file(one, temp.file("many/" + std::to_string(i) + ".wav"));
  }
  std::istringstream no_input;
  // With a limit of 3, the thirty files give 10, 11 and 12, and more tells that others were left
  // out.
  const SourceTracks read_back = read_sources({temp.file("many")}, no_input, diagnostics, 3);
  EXPECT_EQ(seen(read_back), (std::vector<Seen>{{"", "10", 1}, {"", "11", 1}, {"", "12", 1}}));
  EXPECT_TRUE(read_back.more);
}

// An ID3v2.4 tag whose title frame says it is compressed and encrypted,
// which TagLib passes over.
std::string unreadable_title_tag() {
  // The frame's size byte 0x0C is 12: one byte for the encoding, ten for "Good Title" and one for
  // the closing NUL. The s suffix keeps the NULs inside the literal.
  const std::string frame = "TIT2\0\0\0\x0C\0\x0C\x03Good Title\0"s;
  const std::string body = frame + std::string(16, '\0');
  // The literal is nine of the header's ten bytes, and the last byte of the size follows: 22 bytes
  // of frame and 16 of padding make 38. ID3v2 sizes carry seven bits a byte, so a body of up to
  // 127 bytes fits this way.
  return "ID3\x04\0\0\0\0\0"s + static_cast<char>(body.size()) + body;
}

TEST_F(AudioSourcesTest, ATitleTagThatCannotBeReadIsToldAndTheNameUsed) {
  const std::string mp3 = audio("damaged", audio_kinds[4], {"", "", "", 0});
  // The file is read in full while the argument is being built, before write_file opens it for
  // writing. The tag goes in front because ID3v2 is looked for at the start of a file.
  write_file(mp3, unreadable_title_tag() + read_file(mp3));
  const SourceTracks read_back = read({mp3});
  EXPECT_EQ(seen(read_back), (std::vector<Seen>{{"", "damaged", 3}}));
  EXPECT_EQ(told.str(),
            "cassette-label-make: " + mp3 + ": its ID3v2 title cannot be read: its name is used\n");
  // A title that cannot be read is worth a message but does not count as a failure, since the
  // file's name takes its place.
  EXPECT_FALSE(diagnostics.failed());
}

TEST_F(AudioSourcesTest, BrokenAndHostileFilesAreOneLineEachAndNothingRaw) {
  write_file(temp.file("almostempty.mpc"), "ID3 dsfdsfds MP+\n");
  write_file(temp.file("tag_only.id3"),
             std::string("ID3\x04\0\0\0\0\0\x0BTIT2\0\0\0\x01\0\0\0", 21));
  // The length of 8 keeps the leading NUL. This file and the next hold an escape character, which
  // must not turn up in the messages.
  write_file(temp.file("binary.dat"), std::string("\0\x01\x02\x1B[31m", 8));
  write_file(temp.file("colour.txt"), "Title \x1B[31m red\n");
  // Catches what is written to the process's standard error during the read, such as a library's
  // own messages. These must not appear there; what the user is told goes through diagnostics.
  const auto messages = standard_error_lines([&] {
    read({temp.file("almostempty.mpc"), temp.file("tag_only.id3"), temp.file("binary.dat"),
          temp.file("colour.txt")});
  });
  EXPECT_TRUE(messages.empty());
  const std::string neither = ": not a track list or an audio file this tool reads\n";
  EXPECT_EQ(told.str(), "cassette-label-make: " + temp.file("almostempty.mpc") +
                            ": cannot be read as Musepack audio\n"
                            "cassette-label-make: " +
                            temp.file("tag_only.id3") +
                            ": cannot be read as MP3 audio\n"
                            "cassette-label-make: " +
                            temp.file("binary.dat") + neither +
                            "cassette-label-make: " + temp.file("colour.txt") + neither);
}

// A playlist's or a sheet's entry that is a FIFO or a device is refused at
// once, before anything waits on it or reads it without end.
TEST_F(AudioSourcesTest, AnEntryThatIsNoRegularFileIsRefusedAtOnce) {
  // Opening a FIFO for reading waits until somebody writes to it, so a reader that did not check
  // first would hang the test.
  ASSERT_EQ(std::system(("mkfifo '" + temp.file("fifo.mp3") + "'").c_str()), 0);
  std::filesystem::create_symlink("/dev/zero", temp.file("zero.mp3"));
  write_file(temp.file("list.m3u"), "fifo.mp3\nzero.mp3\n");
  write_file(temp.file("sheet.cue"),
             "FILE \"zero.mp3\" MP3\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
  const SourceTracks read_back = read({temp.file("list.m3u"), temp.file("sheet.cue")});
  // The playlist's two entries give no tracks, while the sheet's track is kept without a length:
  // the sheet itself names it, and the file was needed for its end alone.
  EXPECT_EQ(seen(read_back), (std::vector<Seen>{{"", "Track 1", std::nullopt}}));
  EXPECT_EQ(told.str(), "cassette-label-make: " + temp.file("list.m3u") +
                            ":1: cannot read the audio file fifo.mp3: not a regular file\n"
                            "cassette-label-make: " +
                            temp.file("list.m3u") +
                            ":2: cannot read the audio file zero.mp3: not a regular file\n"
                            "cassette-label-make: " +
                            temp.file("sheet.cue") +
                            ": cannot read the audio file zero.mp3 (not a regular file): the "
                            "tracks that end in it have no length\n");
}

TEST_F(AudioSourcesTest, ACueSheetTimesItsTracksByTheIndexesAndTheFilesLength) {
  // Ten seconds, so that the last track, which has no index after it, has an end to be measured
  // from.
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
  // The first track runs to the next index, 4 - 0 = 4, and the last to the end of the file, 10 - 4
  // = 6. A track without a performer of its own takes the sheet's.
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
  // The entry go.mp3 does not exist, yet no message names it: its #EXTINF line gives artist, title
  // and length, so the file is not needed. A length of -1 means unknown. plain.flac has no such
  // line, so its tags and length are read from the file.
  EXPECT_EQ(seen(read_back),
            (std::vector<Seen>{
                {"Ann", "Go", 185}, {"", "Stay", std::nullopt}, {"Someone", "Plain Entry", 3}}));
  // This playlist carries no title, so its name is the file's without the extension.
  EXPECT_EQ(read_back.name, "mix");
  EXPECT_EQ(told.str(), "cassette-label-make: " + temp.file("mix.m3u8") +
                            ":7: cannot read the audio file missing.ogg: no such file or "
                            "directory\n");
}

TEST_F(AudioSourcesTest, ASourceThatIsMissingOrNoAudioIsOneLineEach) {
  write_file(temp.file("fake.mp3"), "not really");
  // The first source fails, and the second is still read and told of.
  read({temp.file("none.txt"), temp.file("fake.mp3")});
  EXPECT_EQ(told.str(), "cassette-label-make: " + temp.file("none.txt") +
                            ": no such file or directory\n"
                            "cassette-label-make: " +
                            temp.file("fake.mp3") + ": cannot be read as MP3 audio\n");
}

// EAC's sheet of one image: Latin-1, CR LF, a byte order mark added by an
// editor, pregaps, and no line end after the last line.
TEST_F(AudioSourcesTest, ACueSheetAsEacWritesItAddsUpToItsFile) {
  // The sheet below names Range.wav, but the file made is Range.flac: the image was compressed
  // after the sheet was written, and the reader is to find it under its new extension.
  audio("Range", audio_kinds[1], {"", "", "", 0}, 30);
  write_file(temp.file("Range.cue"),
             "\xEF\xBB\xBFREM GENRE Pop\r\n"
             "REM COMMENT \"ExactAudioCopy v1.6\"\r\n"
             "PERFORMER \"Band\"\r\n"
             "TITLE \"Caf\xC3\xA9 Live\"\r\n"
             "FILE \"Range.wav\" WAVE\r\n"
             "  TRACK 01 AUDIO\r\n"
             "    TITLE \"One\"\r\n"
             "    INDEX 01 00:00:00\r\n"
             "  TRACK 02 AUDIO\r\n"
             "    TITLE \"Two\"\r\n"
             "    INDEX 00 00:08:00\r\n"
             "    INDEX 01 00:10:00\r\n"
             "  TRACK 03 AUDIO\r\n"
             "    TITLE \"Three\"\r\n"
             "    INDEX 00 00:19:00\r\n"
             "    INDEX 01 00:20:00");
  // A lone 0xE9 or 0xEF before an ASCII character is not valid UTF-8, which makes the reader fall
  // back on Windows-1252.
  write_file(temp.file("Latin.cue"),
             "TITLE \"Caf\xE9\"\nFILE \"C:\\Rips\\Range.flac\" WAVE\n  TRACK 01 AUDIO\n"
             "    TITLE \"Na\xEFve\"\n    INDEX 01 00:00:00\n");
  // Declared outside the lambda because standard_error_lines returns the captured lines and not
  // the result of the read.
  SourceTracks read_back;
  const auto messages = standard_error_lines([&] {
    read_back = read({temp.file("Range.cue"), temp.file("Latin.cue")});
  });
  EXPECT_TRUE(messages.empty());
  // Tracks run from INDEX 01 to INDEX 01, so a pregap counts towards the track before it: 10 - 0,
  // 20 - 10 and 30 - 20 give three times 10. Ending the first track at its successor's INDEX 00
  // would give 8.
  EXPECT_EQ(seen(read_back), (std::vector<Seen>{{"Band", "One", 10},
                                                {"Band", "Two", 10},
                                                {"Band", "Three", 10},
                                                {"", "Na\xC3\xAFve", std::nullopt}}))
      << told.str();
  // With two sheets given, the name comes from the first.
  EXPECT_EQ(read_back.name, "Caf\xC3\xA9 Live");
  // The Windows name beside the sheet, without its drive, names a file that is not there.
  EXPECT_EQ(told.str(), "cassette-label-make: " + temp.file("Range.cue") +
                            ": the audio file Range.wav is not there: its length is "
                            "Range.flac's\n"
                            "cassette-label-make: " +
                            temp.file("Latin.cue") +
                            ": not UTF-8: read as Windows-1252 (Latin-1)\n"
                            "cassette-label-make: " +
                            temp.file("Latin.cue") +
                            ": cannot read the audio file C:\\Rips\\Range.flac (no such file or "
                            "directory): the tracks that end in it have no length\n");
}

// A sheet of one file a track, as foobar2000 writes it for separate files.
TEST_F(AudioSourcesTest, ACueSheetOfAFileATrackTakesEachFilesLength) {
  for (const std::string& name : std::vector<std::string>{"01", "02"}) {
    // Different lengths, so that a mix-up of the two files would show.
    audio(name, audio_kinds[0], {"", "", "", 0}, name == "01" ? 4 : 6);
  }
  // The first two tracks have an INDEX 00 and no INDEX 01, and their start is taken from it. The
  // third names a file that was not made.
  write_file(temp.file("split.cue"),
             "FILE \"01.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n"
             "FILE \"02.wav\" WAVE\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n"
             "FILE \"03.wav\" WAVE\n  TRACK 03 AUDIO\n    INDEX 01 00:00:00\n");
  const SourceTracks read_back = read({temp.file("split.cue")});
  EXPECT_EQ(
      seen(read_back),
      (std::vector<Seen>{{"", "Track 1", 4}, {"", "Track 2", 6}, {"", "Track 3", std::nullopt}}));
  EXPECT_EQ(told.str(), "cassette-label-make: " + temp.file("split.cue") +
                            ": cannot read the audio file 03.wav (no such file or directory): the "
                            "tracks that end in it have no length\n");
  // The missing file costs its track the length and brings a message, but the run does not count
  // as failed.
  EXPECT_FALSE(diagnostics.failed());
}

TEST_F(AudioSourcesTest, WhatLibcueSaysOfASheetIsToldAsItsProblems) {
  // The title's quote is never closed, which makes libcue complain while it parses.
  write_file(temp.file("odd.cue"),
             "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"no end\n    INDEX 01 00:00:00\n");
  std::vector<std::string> messages;
  messages = standard_error_lines([&] { read({temp.file("odd.cue")}); });
  EXPECT_TRUE(messages.empty());
  // Unlike a missing audio file, a problem in the sheet's own text counts as a failure.
  EXPECT_TRUE(diagnostics.failed());
  // Looks for the start of the message and leaves out the library's own wording, which is not this
  // tool's to fix.
  EXPECT_NE(told.str().find("odd.cue: the CUE sheet reader says: "), std::string::npos)
      << told.str();
}

// Playlists as Winamp, foobar2000 and IPTV lists write them.
TEST_F(AudioSourcesTest, APlaylistAsOtherProgramsWriteIt) {
  std::filesystem::create_directories(temp.file("Music/Band"));
  // Both Windows paths below have to lead to this file: backslashes are taken as separators, and
  // C: is dropped so that the rest is looked up beside the playlist.
  audio("Music/Band/x", audio_kinds[1], {"Windows Entry", "", "", 0});
  write_file(
      temp.file("winamp.m3u"),
      "#EXTM3U\r\n"
      "#EXTINF:-1 tvg-id=\"one\" tvg-name=\"One, Two\" group-title=\"News, Talk\",Radio One\r\n"
      "http://radio.invalid/one\r\n"
      "#EXTINF:213.6,Caf\xE9 - Cr\xE8me\r\n"
      "far.mp3\r\n"
      "Music\\Band\\x.flac\r\n"
      "C:\\Music\\Band\\x.flac\r\n"
      "https://radio.invalid/two\r\n"
      "#EXTINF:bad\r\n"
      "after_bad.mp3\r\n");
  const SourceTracks read_back = read({temp.file("winamp.m3u")});
  // Commas inside quoted attributes do not end them, so the title is "Radio One" and not a piece
  // of "One, Two". The length 213.6 is rounded to 214.
  EXPECT_EQ(seen(read_back), (std::vector<Seen>{{"", "Radio One", std::nullopt},
                                                {"Caf\xC3\xA9", "Cr\xC3\xA8me", 214},
                                                {"", "Windows Entry", 3},
                                                {"", "Windows Entry", 3}}));
  const std::string where = "cassette-label-make: " + temp.file("winamp.m3u");
  EXPECT_EQ(told.str(), where + ": not UTF-8: read as Windows-1252 (Latin-1)\n" + where +
                            ":8: a stream without an #EXTINF line has no title (not fetched)\n" +
                            where + ":9: an #EXTINF line without its length and title\n");
}

}  // namespace
}  // namespace cassette::tracks
