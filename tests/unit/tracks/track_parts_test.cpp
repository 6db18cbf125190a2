// The track sources' plain parts: durations, text lists, their line ends and
// encodings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "temp_directory.h"
#include "tracks/audio_kind.h"
#include "tracks/cue_layout.h"
#include "tracks/durations.h"
#include "tracks/entry_path.h"
#include "tracks/text_lines.h"
#include "tracks/text_list.h"
#include "tracks/track_list.h"
#include "tracks/utf8_text.h"
#include "tracks/windows_1252.h"

namespace cassette::tracks {
namespace {

using cassette::testing::TempDirectory;
using cassette::testing::write_file;
using namespace std::string_literals;

// Feeds the parsers bytes and lines held in memory and compares what comes back, notices included.
// Most tests walk a table of cases in which nullopt stands for text to be refused, a length nobody
// knows or a head of no known kind. List tests go through read_list, which takes bytes through
// TextLines and a TrackList and returns tracks, notices and the overflow flag together. CUE tests
// need two steps in order, cue_layout and then cue_track_frames on its result, and either can end
// in a CueProblem. Only the entry path test writes to the disk.
struct DurationCase {
  const char* text;
  std::optional<int> seconds;
};

class DurationTest : public ::testing::TestWithParam<DurationCase> {};

// The way back compares seconds, not text, since a duration can be written in two ways: "75:00" is
// 4500 seconds, which format_duration gives as "1:15:00", and that must read as 4500 again.
TEST_P(DurationTest, ReadsMinutesAndSecondsOrHoursToo) {
  EXPECT_EQ(parse_duration(GetParam().text), GetParam().seconds);
  if (GetParam().seconds) {
    EXPECT_EQ(parse_duration(format_duration(*GetParam().seconds)), GetParam().seconds);
  }
}

// Seconds need two digits and stay below 60, so "3:5" and "3:60" are refused. Minutes may pass 59
// when no hours stand before them, as in "75:00". A sign, a missing minute or a fourth part makes
// the whole text no duration.
INSTANTIATE_TEST_SUITE_P(
    Texts, DurationTest,
    ::testing::Values(DurationCase{"3:45", 225}, DurationCase{"0:59", 59},
                      DurationCase{"75:00", 4500}, DurationCase{"1:02:03", 3723},
                      DurationCase{"3:5", std::nullopt}, DurationCase{"3:60", std::nullopt},
                      DurationCase{"3", std::nullopt}, DurationCase{":30", std::nullopt},
                      DurationCase{"-1:00", std::nullopt}, DurationCase{"1:2:3:4", std::nullopt},
                      DurationCase{"1:00:60", std::nullopt}, DurationCase{"a:bc", std::nullopt}));

TEST(FormatDuration, WritesHoursOnlyWhenThereAreAny) {
  EXPECT_EQ(format_duration(65), "1:05");
  EXPECT_EQ(format_duration(0), "0:00");
  EXPECT_EQ(format_duration(3723), "1:02:03");
  // The product is 21599999940, too large for a 32-bit int, so the 60 is made 64 bits wide before
  // multiplying. It also shows that hours are neither capped nor padded.
  EXPECT_EQ(format_duration(std::int64_t{60} * longest_duration), "5999999:59:00");
  // The sign is written once, in front, and the rest is formatted as for 65; dividing a negative
  // number directly would put a minus on the seconds too.
  EXPECT_EQ(format_duration(-65), "-1:05");
}

// Catches what the readers say. The stream must be declared before the diagnostics, because
// members are built in the order of declaration and the diagnostics are given the stream.
struct Told {
  std::ostringstream lines;
  output::Diagnostics diagnostics{lines, "cassette-label-make"};
};

// The titles and durations of a text list given as bytes.
struct ListRead {
  std::vector<std::pair<std::string, std::optional<int>>> tracks;
  std::string told;
  bool more = false;
};

// Takes a std::string so that zero bytes survive. At most `most` tracks are kept. Bytes that are
// no text are never handed to read_text_list, so the result then has no tracks but still carries
// what was said.
ListRead read_list(const std::string& bytes, std::size_t most = 100) {
  Told told;
  std::istringstream in(bytes);
  TextLines lines(in, "list.txt", told.diagnostics);
  TrackList tracks(most);
  if (lines.is_text()) {
    read_text_list(lines, tracks, told.diagnostics);
  }
  ListRead read{{}, told.lines.str(), tracks.more()};
  for (const Track& track : tracks.tracks()) {
    read.tracks.emplace_back(track.title, track.seconds);
  }
  return read;
}

TEST(TextList, TakesADurationInFrontOrBehindTheTab) {
  // One input mixes the awkward cases: CRLF and LF ends, an empty line, spaces around a title, a
  // comma that must not split it, and a last line without an end. "3:45" in front gives 225 and
  // "2:10" behind gives 130.
  const ListRead read =
      read_list("3:45\tYesterday\r\nHello, Goodbye\t2:10\n\n  Plain title  \n1:00:00\tLong one");
  // Neither the empty line nor the title without a duration is worth a notice.
  EXPECT_EQ(read.told, "");
  EXPECT_EQ(read.tracks,
            (std::vector<std::pair<std::string, std::optional<int>>>{{"Yesterday", 225},
                                                                     {"Hello, Goodbye", 130},
                                                                     {"Plain title", std::nullopt},
                                                                     {"Long one", 3600}}));
}

// The expected notices are the complete output, so an empty `told` demands silence and a notice
// given twice fails.
struct LineEndCase {
  const char* bytes;
  std::vector<std::string> titles;
  const char* told;
};

// Lists as editors on other systems save them: each title whole, the first
// without a byte order mark, Latin-1 read as Windows-1252 with one notice.
TEST(TextList, ReadsTheLineEndsAndEncodingsOfOtherSystems) {
  // The first literal is split after \xBF because the F of "First" is a hex digit and would be
  // drawn into the escape. A lone CR ends a line, so "one\r\rtwo" holds an empty line, which gives
  // no title. In the last case both lines have bytes that are not UTF-8, yet one notice covers the
  // whole list: \xE9 becomes C3 A9 and \x80 the euro sign, E2 82 AC.
  const std::vector<LineEndCase> cases = {
      {"\xEF\xBB\xBF"
       "First\nSecond\n",
       {"First", "Second"},
       ""},
      {"one\rtwo\rthree", {"one", "two", "three"}, ""},
      {"one\r\rtwo\r\n\r\nthree\r", {"one", "two", "three"}, ""},
      {"Caf\xE9\n\x93Quoted\x94 \x80\n",
       {"Caf\xC3\xA9", "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x82\xAC"},
       "cassette-label-make: list.txt: not UTF-8: read as Windows-1252 (Latin-1)\n"},
  };
  for (const LineEndCase& line_ends : cases) {
    const ListRead read = read_list(line_ends.bytes);
    std::vector<std::string> titles;
    for (const auto& track : read.tracks) {
      titles.push_back(track.first);
    }
    EXPECT_EQ(titles, line_ends.titles) << line_ends.bytes;
    EXPECT_EQ(read.told, line_ends.told) << line_ends.bytes;
  }
}

TEST(TextList, ALineItCannotReadIsOneLineNamingItsPlace) {
  const ListRead read = read_list("Good\nTitle\tsoon\nAlso good\n");
  EXPECT_EQ(read.tracks.size(), 2u);
  EXPECT_EQ(read.told,
            "cassette-label-make: list.txt:2: no duration (m:ss or h:mm:ss) before or after the "
            "tab\n");
}

TEST(TextList, BinaryOrControlCharactersAreNoList) {
  // The length 14 is given because the literal contains zero bytes; without it the string would
  // end after "ID3\x04". The last text is neither UTF-8 nor Windows-1252, so no encoding is left
  // to read it in.
  for (const std::string& bytes :
       {std::string("ID3\x04\0\0\0\0\0\x10TIT2", 14), std::string("red \x1B[31m title\n"),
        std::string("\x81\x8D undefined in Windows-1252\n")}) {
    Told told;
    std::istringstream in(bytes);
    EXPECT_FALSE(TextLines(in, "x", told.diagnostics).is_text()) << bytes;
  }
  // Past the first block, the first line with a control character ends the reading.
  std::string long_text;
  // 7000 lines of 10 bytes put the bell character some 70000 bytes in, out of reach of the check
  // made before reading starts.
  for (int i = 0; i < 7000; ++i) {
    long_text += "abcdefghi\n";
  }
  const ListRead read = read_list(long_text + "later \x07 bell\nnever read\n", 10000);
  EXPECT_EQ(read.tracks.size(), 7000u);
  EXPECT_EQ(read.told,
            "cassette-label-make: list.txt:7001: holds control characters, which no list has\n");
}

TEST(TextList, StopsOnceMoreTitlesAreFoundThanCanBeUsed) {
  std::string long_list;
  for (int i = 1; i <= 100000; ++i) {
    long_list += "Title " + std::to_string(i) + "\n";
  }
  const ListRead read = read_list(long_list, 30);
  EXPECT_EQ(read.tracks.size(), 30u);
  EXPECT_TRUE(read.more);
  // A list that is exactly full has no more: the flag needs a title beyond the limit, not just the
  // last place taken.
  EXPECT_FALSE(read_list("a\nb\n", 2).more);
}

TEST(Windows1252, GivesUtf8AndRefusesTheUndefinedBytes) {
  EXPECT_EQ(windows_1252_to_utf8("Na\xEFve \x85 \x9F"), "Na\xC3\xAFve \xE2\x80\xA6 \xC5\xB8");
  // These are the five byte values Windows-1252 leaves without a character. One of them is enough
  // to refuse the text; nothing is put in its place.
  for (const char* bytes : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"}) {
    EXPECT_FALSE(windows_1252_to_utf8(bytes).has_value()) << bytes;
  }
}

TEST(Utf8Characters, RefusesWhatIsNotUtf8) {
  // In order: a byte UTF-8 never uses, a lead byte without its continuation, an overlong form of
  // zero, the surrogate U+D800, and U+110000, one past the last code point.
  for (const char* bytes : {"\xFF", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_FALSE(utf8_characters(bytes).has_value()) << bytes;
  }
  EXPECT_EQ(utf8_characters("\xC5\x81"
                            "a"),
            std::u32string(U"\u0141a"));
}

// Lengths are in whole seconds, one for each FILE line and one for each TRACK line. A file without
// a length is one whose duration is not known.
struct CueCase {
  const char* what;
  std::vector<std::string> sheet;
  std::vector<std::optional<std::int64_t>> file_seconds;
  std::vector<std::optional<std::int64_t>> track_seconds;
};

// Sheets as EAC and foobar2000 write them: every gap counted in the track
// before it, so that the tracks add up to the files.
TEST(CueLayout, TheTracksAddUpToTheirFiles) {
  // A track ends where the next one's INDEX 01 stands, so in the first case track 1 gets 61
  // seconds, not 57, and track 2 the remaining 118 - 61 = 57. INDEX 00 counts as the start only
  // where there is no INDEX 01. In the third case track 2's gap begins at 250 seconds in a file of
  // 252, and those two seconds stay with track 1. Track 1's own pregap is its own, giving 30 and
  // not 28.
  const std::vector<CueCase> cases = {
      {"one file, a pregap before track 2",
       {"FILE \"a.flac\" WAVE", "TRACK 01 AUDIO", "INDEX 01 00:00:00", "TRACK 02 AUDIO",
        "INDEX 00 00:57:00", "INDEX 01 01:01:00"},
       {118},
       {61, 57}},
      {"a file a track, INDEX 00 only",
       {"FILE \"1.wav\" WAVE", "TRACK 01 AUDIO", "INDEX 00 00:00:00", "FILE \"2.wav\" WAVE",
        "TRACK 02 AUDIO", "INDEX 00 00:00:00", "FILE \"3.wav\" WAVE", "TRACK 03 AUDIO",
        "INDEX 00 00:00:00"},
       {290, 280, 270},
       {290, 280, 270}},
      {"gaps appended at the end of the file before",
       {"FILE \"1.wav\" WAVE", "  TRACK 01 AUDIO", "    INDEX 01 00:00:00", "  TRACK 02 AUDIO",
        "    INDEX 00 04:10:00", "FILE \"2.wav\" WAVE", "    INDEX 01 00:00:00"},
       {252, 200},
       {252, 200}},
      {"the first track's own pregap",
       {"FILE x.wav WAVE", "TRACK 01 AUDIO", "INDEX 00 00:00:00", "INDEX 01 00:02:00",
        "TRACK 02 AUDIO", "INDEX 01 00:30:00"},
       {100},
       {30, 70}},
      {"the last file unknown",
       {"FILE \"1.wav\" WAVE", "TRACK 01 AUDIO", "INDEX 01 00:00:00", "FILE \"2.wav\" WAVE",
        "TRACK 02 AUDIO", "INDEX 01 00:00:00"},
       {10, std::nullopt},
       {10, std::nullopt}},
  };
  for (const CueCase& sheet : cases) {
    const auto layout = cue_layout(sheet.sheet);
    ASSERT_TRUE(std::holds_alternative<CueLayout>(layout)) << sheet.what;
    std::vector<std::optional<std::int64_t>> file_frames;
    for (const auto& seconds : sheet.file_seconds) {
      // CUE times count 75 frames to the second. An unknown length must stay unknown rather than
      // become 0, which would be taken for a real length.
      file_frames.push_back(seconds ? std::optional(*seconds * 75) : std::nullopt);
    }
    const auto frames = cue_track_frames(std::get<CueLayout>(layout), file_frames);
    ASSERT_TRUE(frames.index() == 0) << sheet.what;
    std::vector<std::optional<std::int64_t>> seconds;
    for (const auto& length : std::get<0>(frames)) {
      // The division loses nothing, as all times and file lengths in the cases are whole seconds.
      seconds.push_back(length ? std::optional(*length / 75) : std::nullopt);
    }
    EXPECT_EQ(seconds, sheet.track_seconds) << sheet.what;
  }
}

TEST(CueLayout, ASheetItCannotPlaceIsItsLineAndWhy) {
  const std::vector<std::pair<std::vector<std::string>, std::pair<int, std::string>>> cases = {
      {{"TRACK 01 AUDIO"}, {1, "a TRACK before any FILE line"}},
      {{"FILE a.wav WAVE", "TRACK 01 AUDIO", "TRACK 02 AUDIO", "INDEX 01 00:00:00"},
       {2, "a TRACK without an INDEX line"}},
      {{"FILE a.wav WAVE", "TRACK 01 AUDIO", "INDEX 01 00:99:00"},
       {3, "an INDEX line without its number and time (mm:ss:ff)"}},
      {{"FILE a.wav WAVE", "BOGUS stuff"}, {2, "not a line of a CUE sheet"}},
  };
  for (const auto& [sheet, problem] : cases) {
    const auto layout = cue_layout(sheet);
    ASSERT_TRUE(std::holds_alternative<CueProblem>(layout)) << problem.second;
    EXPECT_EQ(std::get<CueProblem>(layout).line, problem.first);
    EXPECT_EQ(std::get<CueProblem>(layout).what, problem.second);
  }
  const auto backwards = cue_layout({"FILE a.wav WAVE", "TRACK 01 AUDIO", "INDEX 01 01:00:00",
                                     "TRACK 02 AUDIO", "INDEX 01 00:30:00"});
  const auto frames = cue_track_frames(std::get<CueLayout>(backwards), {7500});
  ASSERT_TRUE(std::holds_alternative<CueProblem>(frames));
  EXPECT_EQ(std::get<CueProblem>(frames).line, 4);
}

// No format means the head is of no known kind. That differs from `other`, which is a kind that
// was recognised.
struct HeadCase {
  std::string head;
  std::optional<AudioFormat> format;
};

// Pads a short head to `length` and never cuts a longer one, which a plain resize would do.
std::string with_zeros(std::string bytes, std::size_t length = 64) {
  bytes.resize(std::max(bytes.size(), length), '\0');
  return bytes;
}

// Puts the bytes at an offset, for magic that does not stand at the start. The fill decides the
// case: "M.K." at 1080 behind zeros is a module, behind letters it is text.
std::string at(std::size_t offset, const std::string& bytes, char fill = '\0') {
  return std::string(offset, fill) + bytes;
}

// A file is known by its first bytes, and text that starts like a kind's
// magic is still text.
TEST(AudioKind, KnowsEachKindByItsFirstBytes) {
  using enum AudioFormat;
  // Literals with zero bytes inside carry the s suffix, or they would end at the first one. In the
  // Ogg heads, 4 + 22 bytes lead to the segment count at 26 and the segment's length at 27, so the
  // codec's own name is looked for in the packet from 28 on.
  const std::vector<HeadCase> cases = {
      {with_zeros("fLaC"), flac},
      {with_zeros("wvpk\x60\x0c\0\0"s), wavpack},
      {with_zeros("MAC \x78\x0f"), monkeys_audio},
      {with_zeros("MPCKSH"), musepack},
      {with_zeros("MP+\x07"), musepack},
      {with_zeros("TTA1\x01\0"s), true_audio},
      {with_zeros("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\0\xAA\0\x62\xCE\x6C"s), asf},
      {with_zeros("\0\0\0\x18"
                  "ftypM4A "s),
       mp4},
      {with_zeros("RIFF\x24\0\0\0WAVEfmt "s), wav},
      {with_zeros("FORM\0\0\0\x20"
                  "AIFC"s),
       aiff},
      {with_zeros("OggS" + std::string(22, '\0') + "\x01\x1E\x01vorbis"), ogg_vorbis},
      {with_zeros("OggS" + std::string(22, '\0') + "\x01\x13OpusHead"), ogg_opus},
      {with_zeros("OggS" + std::string(22, '\0') + "\x01\x50Speex   "), ogg_speex},
      {with_zeros("OggS" + std::string(22, '\0') +
                  "\x01\x33\x7F"
                  "FLAC"),
       ogg_flac},
      {with_zeros("OggS" + std::string(22, '\0') + "\x01\x2A\x80theora"), other},
      {with_zeros("\xFF\xFB\x90\x64"), mpeg},
      {with_zeros("\xFF\xF1\x50\x80"), other},
      {with_zeros("DSD \x1C\0\0\0"s), other},
      {with_zeros("FRM8\0\0\0\0"s), other},
      {with_zeros("IMPMsong"), impulse_tracker},
      {with_zeros("Extended Module: title" + std::string(15, ' ') + "\x1A"), extended_module},
      {with_zeros(at(44, "SCRM").replace(28, 1, "\x1A")), s3m},
      {at(1080, "M.K."), mod},
      {"MAC and cheese\nMPCK\n", std::nullopt},
      {"Extended Module: a list of titles\n", std::nullopt},
      {at(1080, "M.K.", 'a'), std::nullopt},
      {"ID3 dsfdsfds MP+\n", std::nullopt},
      {"Title one\nTitle two\n", std::nullopt},
  };
  for (const HeadCase& head : cases) {
    const auto kind = kind_by_content(head.head, false);
    EXPECT_EQ(kind ? std::optional(kind->format) : std::nullopt, head.format) << head.head;
  }
}

TEST(AudioKind, LooksPastAnId3v2TagForTheKindBehindIt) {
  // The size is four bytes of 7 bits each, so 00 00 01 00 is 128, not 256, and the 10 bytes of the
  // header come on top. A size byte with its high bit set, like \x80 below, makes it no tag, and
  // the length is 0.
  const std::string tag = "ID3\x04\0\0\0\0\x01\x00"s;
  EXPECT_EQ(id3v2_length(tag + std::string(128, '\0')), 10u + 128u);
  EXPECT_EQ(id3v2_length("ID3 dsfdsfds MP+"), 0u);
  EXPECT_EQ(id3v2_length("ID3\x04\0\0\x80\0\0\0"s), 0u);
  EXPECT_EQ(kind_by_content(with_zeros("fLaC"), true)->format, AudioFormat::flac);
  EXPECT_EQ(kind_by_content(with_zeros("TTA1\x01\0"s), true)->format, AudioFormat::true_audio);
  // Behind a tag, a head without any magic still counts as MPEG audio, so padding after the tag
  // does not hide an MP3.
  EXPECT_EQ(kind_by_content(std::string(64, '\0'), true)->format, AudioFormat::mpeg);
  EXPECT_EQ(kind_by_name("Song.FLAC")->format, AudioFormat::flac);
  EXPECT_EQ(kind_by_name("book.m4b")->format, AudioFormat::mp4);
  EXPECT_EQ(kind_by_name("x.dsf")->format, AudioFormat::other);
  EXPECT_FALSE(kind_by_name("list.txt"));
}

TEST(EntryPath, ReadsWindowsNamesBesideTheList) {
  TempDirectory temp;
  std::filesystem::create_directories(temp.path() / "Music/Band");
  write_file(temp.file("Music/Band/x.flac"), "");
  const std::filesystem::path list = temp.path() / "list.m3u";
  // A drive letter means nothing here, so it goes together with the slash after it, and the rest
  // is taken from the list's own directory. A path that starts with a slash stays as it is. A file
  // URL loses its empty or localhost host and has %20 turned back into a space.
  const std::vector<std::pair<std::string, std::filesystem::path>> cases = {
      {"Music\\Band\\x.flac", temp.path() / "Music/Band/x.flac"},
      {"C:\\Music\\Band\\x.flac", temp.path() / "Music/Band/x.flac"},
      {"c:/Music/Band/x.flac", temp.path() / "Music/Band/x.flac"},
      {"/abs/y.mp3", "/abs/y.mp3"},
      {"file:///home/a%20b/y.mp3", "/home/a b/y.mp3"},
      {"file://localhost/y.mp3", "/y.mp3"},
  };
  for (const auto& [entry, path] : cases) {
    EXPECT_EQ(entry_path(entry, list), path) << entry;
  }
  EXPECT_TRUE(is_remote_url("http://radio.invalid/stream"));
  EXPECT_FALSE(is_remote_url("file:///x.mp3"));
  // The colon after a drive letter must not pass for the end of a URL scheme.
  EXPECT_FALSE(is_remote_url("C:\\x.mp3"));
}

}  // namespace
}  // namespace cassette::tracks
