// The label maker on the in-memory host, against the program itself: the
// same answers typed into the label entry give the same file, and the print
// request prints the same bytes.

#include "make/plan/label_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/label_entry.h"
#include "golden_files.h"
#include "hex_bytes.h"
#include "make/cli/command_line.h"
#include "make/writing/label_writing.h"
#include "output/tool_run.h"
#include "platform/codec/pc_charset.h"
#include "printing/print_dialogue.h"
#include "program_host.h"
#include "temp_directory.h"

namespace cassette::make {
namespace {

using cassette::testing::ConsoleHost;
using cassette::testing::golden_file;
using cassette::testing::MemoryDrives;
using cassette::testing::MemoryPrinterPorts;
using cassette::testing::ProgramHost;
using cassette::testing::StagedMemoryDrives;
using cassette::testing::TempDirectory;
using cassette::testing::write_file;

// One label's answers, in the PC character set.
struct Answers {
  // Also the last part of the test's name, so it holds letters and digits only and differs within
  // a suite.
  const char* case_name;
  Text name;
  std::vector<Text> titles;
  Text side;
  Text bottom_1;
  Text bottom_2;
};

void PrintTo(const Answers& answers, std::ostream* os) {
  *os << answers.case_name;
}

// An answer as the user types it: inside double quotes when it holds a comma.
Text typed(const Text& answer) {
  // A bare comma would end the answer and begin another, so "Best of, 1983" is typed with quotes
  // around it, which are not part of the answer.
  return answer.find(',') == Text::npos ? answer : "\"" + answer + "\"";
}

// The label file that the program writes for the answers.
Text program_file(const Answers& answers) {
  ProgramHost program;
  // The keys must follow the order of the program's questions: file name, label name, number of
  // titles, side, the titles, the two bottom lines. For the mixtape that is ORACLE, MIXTAPE, 2, A,
  // Alpha, Beta, LIVE and a bare Return for the empty second bottom line.
  Text keys = "ORACLE\r" + typed(answers.name) + "\r" + std::to_string(answers.titles.size()) +
              "\r" + typed(answers.side) + "\r";
  for (const Text& title : answers.titles) {
    keys += typed(title) + "\r";
  }
  keys += typed(answers.bottom_1) + "\r" + typed(answers.bottom_2) + "\r";
  program.keys().type(keys);
  // The whole dialogue is typed ahead, so the program finds each answer waiting when it asks.
  program.run([&] { create_label(program.state); });
  return program.drives.file_bytes("ORACLE.lbl");
}

// What the program prints for menu choice 2 on a file it holds.
Text program_print(const Text& file, int copies) {
  ProgramHost program;
  program.drives.put_file("ORACLE.lbl", file);
  // Here the number of copies is asked before the file name, and the file must be on the drive by
  // then.
  program.keys().type(std::to_string(copies) + "\rORACLE\r");
  program.run([&] { print_labels(program.state); });
  return program.printers.received(1);
}

// The tool's run as its entry makes it, on the in-memory host: the program
// wired on drives that write the labels as one set.
class LabelMakerTest : public ::testing::Test {
 protected:
  int make(const std::vector<std::string>& arguments, const std::string& input = "") {
    return make(arguments, program, staged, input);
  }
  // The same on the program wired on other drives.
  int make(const std::vector<std::string>& arguments, WiredProgram& wired, FileStaging& set,
           const std::string& input = "") {
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    const CommandLine command_line = parse_command_line(views);
    // A command line that does not parse is a mistake in the test, and the parser's answer says
    // which.
    EXPECT_TRUE(command_line.options) << command_line.answer;
    std::istringstream in(input);
    output::Diagnostics diagnostics(told, "cassette-label-make");
    MakeStreams streams{in, shown, diagnostics};
    const auto plan = plan_labels(*command_line.options, streams);
    // A refused plan ends the run before any file is touched; the reason is already in `told`.
    if (!plan) {
      return output::exit_failed;
    }
    // `set` has to be the one that `wired` was built on, as it is in both callers, since the
    // labels the program writes are staged there.
    LabelFiles files(wired, set, diagnostics);
    return write_labels(*plan, *command_line.options, files, shown);
  }

  // A source file of these lines, in UTF-8.
  std::string list(const std::vector<std::string>& lines, const std::string& name = "list.txt") {
    // Every line gets its line end, the last one too, so item n of the vector is line n in the
    // messages. Two lists in one test need two names, or the second replaces the first.
    std::string content;
    for (const std::string& line : lines) {
      content += line + "\n";
    }
    write_file(temp.file(name), content);
    return temp.file(name);
  }

  // The tool's label for the answers, from a list of their titles.
  int make_from(const Answers& answers, std::vector<std::string> extra = {}) {
    // The answers are in the PC character set and the tool reads UTF-8, so each text is converted
    // on the way in. The comparison with the program's file thus also checks that the tool
    // converts it back to the same bytes.
    std::vector<std::string> titles;
    for (const Text& title : answers.titles) {
      titles.push_back(pc_to_utf8(title));
    }
    std::vector<std::string> arguments = {
        "--name", pc_to_utf8(answers.name), "--side", pc_to_utf8(answers.side), "-o", "@:ORACLE"};
    // Both bottom lines are passed even when empty, so that the second can never move up into the
    // first one's place.
    for (const Text* bottom : {&answers.bottom_1, &answers.bottom_2}) {
      arguments.insert(arguments.end(), {"--bottom", pc_to_utf8(*bottom)});
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    arguments.push_back(list(titles));
    return make(arguments);
  }

  ConsoleHost host;
  MemoryDrives drives;
  StagedMemoryDrives staged{drives};
  MemoryPrinterPorts printers;
  // Built from the members above it, which are initialized in the order of declaration: the drives
  // before the staged set, and the set and the printers before the program.
  WiredProgram program{host.parts(staged, printers)};
  TempDirectory temp;
  // `told` and `shown` gather the text of every run in a test, so a test that runs the tool again
  // clears them before it compares.
  std::ostringstream told;
  std::ostringstream shown;
};

std::vector<Text> numbered_words(int count) {
  std::vector<Text> titles;
  for (int i = 1; i <= count; ++i) {
    titles.push_back("T" + std::to_string(i));
  }
  return titles;
}

// Eight short titles come first so that the long ones get the numbers 9 and 10. The second digit
// costs the tenth one character: "9. " with 53 letters and "10. " with 52 both take 56.
std::vector<Text> longest_titles() {
  std::vector<Text> titles(8, "x");
  titles.push_back(std::string(53, 'n'));
  titles.push_back(std::string(52, 't'));
  return titles;
}

// The golden files mixtape.lbl and mixtape.prn hold these very answers, so a change here needs new
// golden files.
const Answers mixtape{"Mixtape", "MIXTAPE", {"Alpha", "Beta"}, "A", "LIVE", ""};

class OracleTest : public LabelMakerTest, public ::testing::WithParamInterface<Answers> {};

TEST_P(OracleTest, TheToolWritesTheFileThatTheProgramWritesForTheSameAnswers) {
  ASSERT_EQ(make_from(GetParam()), output::exit_done) << told.str();
  // The expected bytes come from running the program's own dialogue, not from a stored file, so
  // the tool and the program are bound to change together.
  EXPECT_EQ(drives.file_bytes("ORACLE.lbl"), program_file(GetParam()));
}

// The cases sit at the limits and the odd spots: 30 titles, a name of 35 characters, a bottom line
// of 58, bytes above 7F, and commas, which the program needs quoted and the tool does not.
INSTANTIATE_TEST_SUITE_P(
    Labels, OracleTest,
    ::testing::Values(
        mixtape,
        Answers{"LongestNameAndThirtyTitles", std::string(35, 'N'), numbered_words(30), "", "", ""},
        Answers{"LongestTitlesAtNineAndTen", "EDGES", longest_titles(), "B", std::string(58, 'b'),
                "x"},
        Answers{"PcCharacters",
                "Caf\x82 M\x81ller \x9C",
                {"na\x8Bve", "\xE1\xE0\xA4"},
                "\x94",
                "\xAB \xAC",
                ""},
        Answers{"Commas", "Best of, 1983", {"Hello, Goodbye", "Help"}, "A, B", "LIVE, LOUD", ""}),
    [](const auto& info) { return std::string(info.param.case_name); });

TEST_F(LabelMakerTest, MakesTheMixtapeGoldenFile) {
  ASSERT_EQ(make_from(mixtape), output::exit_done) << told.str();
  EXPECT_EQ(drives.file_bytes("ORACLE.lbl"), golden_file("mixtape.lbl"));
  // Nothing in these answers is cut, replaced or hard to print, so the run has to be silent.
  EXPECT_EQ(told.str(), "");
}

class PrintTest : public LabelMakerTest, public ::testing::WithParamInterface<Answers> {};

TEST_P(PrintTest, PrintsTheCopiesAsMenuChoiceTwoDoesInOneJob) {
  ASSERT_EQ(make_from(GetParam(), {"--print", "2"}), output::exit_done) << told.str();
  EXPECT_EQ(printers.received(1), program_print(program_file(GetParam()), 2));
  // A single job that holds all the bytes received: the copies are not sent as jobs of their own.
  EXPECT_EQ(printers.jobs(1), std::vector<std::string>{printers.received(1)});
}

INSTANTIATE_TEST_SUITE_P(
    Labels, PrintTest,
    ::testing::Values(mixtape,
                      Answers{"Commas", "Best of, 1983", {"Hello, Goodbye"}, "A", "LIVE", ""}),
    [](const auto& info) { return std::string(info.param.case_name); });

TEST_F(LabelMakerTest, TwoCopiesOfTheMixtapeAreThePrefixAndTwiceTheGoldenCopy) {
  ASSERT_EQ(make_from(mixtape, {"--print", "2"}), output::exit_done) << told.str();
  const Text golden = golden_file("mixtape.prn");
  const Text prefix = cassette::testing::hex_bytes("1B 43 0B");
  // The golden print is one copy with its prefix. The prefix is sent once for the job, so the
  // second copy is the golden one from its fourth byte on.
  EXPECT_EQ(printers.received(1), golden + golden.substr(prefix.size()));
}

// The two sides of a C60, six songs each.
std::vector<std::string> road_trip() {
  std::vector<std::string> lines;
  // The first six songs take 28:00 and the last six 24:00. A side of a C60 holds 30:00, and the
  // seventh song's 3:00 would bring side A to 31:00, so side B has to begin there.
  for (const int seconds : {240, 300, 210, 360, 270, 300, 180, 240, 390, 150, 300, 180}) {
    // The seconds are written digit by digit to keep the leading zero: 300 gives "5:00" and 210
    // gives "3:30". The song's number is the count of lines before this one is added, plus one.
    lines.push_back(std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60 / 10) +
                    std::to_string(seconds % 10) + "\tSong " + std::to_string(lines.size() + 1));
  }
  return lines;
}

TEST_F(LabelMakerTest, ATapeSplitsTheTracksIntoTwoLabelsWithTheirSides) {
  ASSERT_EQ(make({"--tape", "C60", "--name", "Road Trip", list(road_trip())}), output::exit_done)
      << told.str();
  const std::vector<Text> songs_a = {"Song 1", "Song 2", "Song 3", "Song 4", "Song 5", "Song 6"};
  const std::vector<Text> songs_b = {"Song 7", "Song 8", "Song 9", "Song 10", "Song 11", "Song 12"};
  // The file name is the label's name without its blank, cut to seven letters to leave room for
  // the side: "Road Trip" gives RoadTriA and RoadTriB. The label itself keeps the full name.
  EXPECT_EQ(drives.file_bytes("RoadTriA.lbl"),
            program_file({"A", "Road Trip", songs_a, "A", "", ""}));
  EXPECT_EQ(drives.file_bytes("RoadTriB.lbl"),
            program_file({"B", "Road Trip", songs_b, "B", "", ""}));
}

// A fault at any step of writing the two sides, the last step included, leaves both names
// as they were: the old labels whole, no new one, one line for the side that failed.
TEST_F(LabelMakerTest, AFailureAtAnyStepOfTheSetLeavesEveryNameAsItWas) {
  const struct {
    const char* what;
    // Takes both the drives and the staged set, because the first three faults hit an operation on
    // the drives and the last one hits the commit.
    std::function<void(MemoryDrives&, StagedMemoryDrives&)> fault;
    const char* said;
  } cases[] = {
      {"side B made",
       [](auto& drives, auto&) {
         // In each case the count of 2 lets side A's step pass and fails side B's, so there is
         // already something of side A to undo.
         drives.fail_at(DriveOperation::create, 2, DriveStatus::too_many_files);
       },
       "Too many files"},
      {"side B written",
       [](auto& drives, auto&) {
         drives.fail_at(DriveOperation::write, 2, DriveStatus::disk_full);
       },
       "Disk full"},
      {"side B closed",
       [](auto& drives, auto&) { drives.fail_at(DriveOperation::close, 2, DriveStatus::io_error); },
       "Device I/O Error"},
      {"side B put in place",
       [](auto&, auto& staged) { staged.fail_commit_at(2, DriveStatus::write_protected); },
       "Disk Write Protect"},
  };
  const std::string source = list(road_trip());
  // With old labels a failure must bring the old bytes back; without them it must leave no file
  // behind. `--force` is given both times, so that the old labels are no reason to refuse.
  for (const bool old_labels : {true, false}) {
    for (const auto& [what, fault, said] : cases) {
      SCOPED_TRACE(std::string(what) + (old_labels ? ", over old labels" : ""));
      // Each case gets its own drives, set and program, so that no fault or file is carried over
      // to the next.
      MemoryDrives on_drive;
      StagedMemoryDrives set{on_drive};
      WiredProgram wired{host.parts(set, printers)};
      if (old_labels) {
        on_drive.put_file("RoadTriA.lbl", "old A");
        on_drive.put_file("RoadTriB.lbl", "old B");
      }
      // Taken before the fault is set and the tool runs, as the state that the failure has to
      // leave.
      const auto names = on_drive.file_names();
      fault(on_drive, set);
      // The stream belongs to the fixture and still holds the line of the case before.
      told.str("");
      EXPECT_EQ(make({"--tape", "C60", "--name", "Road Trip", "--force", source}, wired, set),
                output::exit_failed);
      EXPECT_EQ(told.str(), "cassette-label-make: RoadTriB.lbl: " + std::string(said) + "\n");
      EXPECT_EQ(on_drive.file_names(), names);
      if (old_labels) {
        EXPECT_EQ(on_drive.file_bytes("RoadTriA.lbl"), "old A");
        EXPECT_EQ(on_drive.file_bytes("RoadTriB.lbl"), "old B");
      }
    }
  }
}

TEST_F(LabelMakerTest, TheSummaryNamesTheFilesOnlyWhenTheyAreWritten) {
  const std::string source = list({"3:45\tYesterday", "2:20\tHelp"});
  drives.put_file("Mix.lbl", "mine");
  // The run fails on the existing Mix.lbl, yet the plan was good, so the summary is shown, with
  // the bare "Label" because no file came of it. The total is 3:45 + 2:20 = 6:05.
  EXPECT_EQ(make({"--summary", "--name", "Mix", source}), output::exit_failed);
  EXPECT_EQ(shown.str(), "Label: 2 tracks, 6:05\n  1. Yesterday  3:45\n  2. Help  2:20\n");
  shown.str("");
  EXPECT_EQ(make({"--summary", "--name", "Mix", "--force", source}), output::exit_done);
  EXPECT_EQ(shown.str(),
            "Label (Mix.lbl): 2 tracks, 6:05\n  1. Yesterday  3:45\n  2. Help  2:20\n");
  shown.str("");
  // A label that does not fit has nothing to show.
  EXPECT_EQ(make({"--summary", "--name", "Mix", "--bottom", std::string(60, 'x'), source}),
            output::exit_failed);
  EXPECT_EQ(shown.str(), "");
}

TEST_F(LabelMakerTest, MusicTooLongForTheTapeWritesNothingAndSaysByHowMuch) {
  const std::string source = list({"3:00\tIntro", "31:00\tSuite", "3:20\tOutro"});
  // The second track alone exceeds the 30:00 of a side, so no way of dividing the tracks could
  // help.
  EXPECT_EQ(make({"--tape", "C60", source}), output::exit_failed);
  EXPECT_EQ(told.str(),
            "cassette-label-make: track 2 (31:00) is longer than a side of the C60 (30:00)\n");
  EXPECT_TRUE(drives.file_names().empty());
}

TEST_F(LabelMakerTest, AnExistingFileIsReplacedOnlyWithForce) {
  // Without `--name` the label takes the name of its source: list.txt gives list.lbl.
  drives.put_file("list.lbl", "kept");
  const std::string source = list({"Alpha"});
  EXPECT_EQ(make({source}), output::exit_failed);
  EXPECT_EQ(told.str(), "cassette-label-make: list.lbl: the file exists (--force replaces it)\n");
  EXPECT_EQ(drives.file_bytes("list.lbl"), "kept");
  EXPECT_EQ(make({"--force", source}), output::exit_done);
  EXPECT_NE(drives.file_bytes("list.lbl"), "kept");
}

TEST_F(LabelMakerTest, ASideThatDoesNotFitWritesNoLabelAtAll) {
  std::vector<std::string> lines;
  for (int i = 0; i < 12; ++i) {
    // Each title is one letter repeated in four words of nine, 39 characters with the blanks, so
    // two of them cannot share a line and the seventh is the first without room. Twelve minutes of
    // music leave them all on side A.
    const std::string word(9, static_cast<char>('a' + i));
    lines.push_back("1:00\t" + word + " " + word + " " + word + " " + word);
  }
  EXPECT_EQ(make({"--tape", "C120", "--name", "Long", list(lines)}), output::exit_failed);
  EXPECT_NE(told.str().find("list.txt:7: title 7"), std::string::npos) << told.str();
  EXPECT_TRUE(told.str().ends_with("; try --shorten or --split N (side B from track N+1)\n"));
  EXPECT_TRUE(drives.file_names().empty());
  told.str("");
  EXPECT_EQ(make({"--tape", "C120", "--name", "Long", "--shorten", list(lines)}),
            output::exit_done);
  EXPECT_TRUE(drives.has_file("LongA.lbl"));
  EXPECT_NE(told.str().find("shortened to fit the label"), std::string::npos);
}

TEST_F(LabelMakerTest, ASideBTooFullOfTitlesMayHaveFewerOnALongerTape) {
  // The first track fills side A of a C90 to the second, which pushes the seven long titles to
  // side B. A longer tape would have room for some of them on side A, and so the advice names one.
  std::vector<std::string> lines = {"45:00\tSide A alone"};
  for (int i = 1; i <= 7; ++i) {
    lines.push_back("1:00\tA title long enough for a line of its own, number " + std::to_string(i));
  }
  EXPECT_EQ(make({"--tape", "C90", "--name", "Long", list(lines)}), output::exit_failed);
  EXPECT_TRUE(told.str().ends_with(
      ": its titles need 7 lines, 1 more than the label's 6; try --shorten or a longer tape "
      "than the C90\n"))
      << told.str();
}

TEST_F(LabelMakerTest, OneLabelTooFullOfTitlesMayBeTwoSides) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 7; ++i) {
    lines.push_back("A title long enough for a line of its own, number " + std::to_string(i));
  }
  // Without a tape there is only one label, so the advice here is to make two sides of it.
  EXPECT_EQ(make({"--name", "Long", list(lines)}), output::exit_failed);
  EXPECT_TRUE(told.str().ends_with(
      " on the label: its titles need 7 lines, 1 more than the label's 6; try --shorten or "
      "--tape LENGTH (or --split N) for sides A and B\n"))
      << told.str();
}

TEST_F(LabelMakerTest, TransliteratedCharactersAreToldOnce) {
  ASSERT_EQ(make({"--name", "Polish", list({"\xC5\x81\xC3\xB3\x64\xC5\xBA na\xC3\xAFve"})}),
            output::exit_done);
  // Only the first and the fourth letter are missing from the PC set and are replaced; the two
  // accented letters that stay in it are what the second notice is about. That notice comes once
  // for the label, not for each title.
  EXPECT_EQ(told.str(),
            "cassette-label-make: " + temp.file("list.txt") +
                ":1: \"\xC5\x81\xC3\xB3\x64\xC5\xBA na\xC3\xAFve\" has characters the PC character "
                "set lacks: written as \"L\xC3\xB3"
                "dz na\xC3\xAFve\"\n"
                "cassette-label-make: the label holds characters that an MX-80 prints as nothing "
                "(\xC3\xAF) or in italics (\xC3\xB3): a printer set to the PC 437 character table "
                "prints them; --ascii stores plain letters for them\n");
  // The literal is split after \xA2 because the "d" that follows is a hex digit and would be read
  // as part of the escape.
  EXPECT_NE(drives.file_bytes("Polish.lbl")
                .find(" 1. L\xA2"
                      "dz na\x8Bve "),
            std::string::npos);
}

// The PC set's accented letters and symbols are stored as the program stores them typed, and an
// MX-80 prints them as nothing or in italics: the tool says so once for all the labels it
// writes. With --ascii it stores their plain letters, as the program stores them typed so.
TEST_F(LabelMakerTest, TheMx80sBlanksAndItalicsAreToldOnceAndAsciiStoresPlainLetters) {
  // At 8:00 each, three tracks fill side A to 24:00 and the fourth would make 32:00, so the
  // accented characters are spread over both labels. The notice covers both at once and lists
  // \xC3\xA9 a single time, though each side has it.
  ASSERT_EQ(make({"--tape", "C60", "--name", "Sides",
                  list({"8:00\tCaf\xC3\xA9", "8:00\tM\xC3\xBCller", "8:00\tNi\xC3\xB1o",
                        "8:00\tStra\xC3\x9F"
                        "e",
                        "8:00\tCaf\xC3\xA9 Noir"})}),
            output::exit_done);
  EXPECT_EQ(told.str(),
            "cassette-label-make: the labels hold characters that an MX-80 prints as nothing "
            "(\xC3\xA9 \xC3\xBC) or in italics (\xC3\xB1 \xC3\x9F): a printer set to the PC 437 "
            "character table prints them; --ascii stores plain letters for them\n");

  const Answers accented{"Accented",
                         "\x90T\x90 CAF\x90",
                         {"Caf\x82", "M\x81ller", "Ni\xA4o",
                          "Stra\xE1"
                          "e"},
                         "\x8E",
                         "\xA3 la \x85",
                         ""};
  // What the accented answers must become, letter for letter, except that the sharp s turns into
  // two letters: "Strasse" is one character longer than the title it comes from.
  const Answers plain{"Plain", "ETE CAFE", {"Cafe", "Muller", "Nino", "Strasse"},
                      "A",     "u la a",   ""};
  told.str("");
  ASSERT_EQ(make_from(accented, {"--ascii"}), output::exit_done) << told.str();
  EXPECT_EQ(drives.file_bytes("ORACLE.lbl"), program_file(plain));
  // Once the plain letters are stored, there is nothing left that an MX-80 prints wrongly, so no
  // notice is due.
  EXPECT_EQ(told.str(), "");
}

TEST_F(LabelMakerTest, ALineWithACommaAndADoubleQuoteIsStoredWithApostrophes) {
  // The quotes are in one title and the comma in the other, but both end up on the same label
  // line. The comma makes the file put that line in double quotes, so the quotes inside it have to
  // become apostrophes.
  ASSERT_EQ(make({"--name", "Quotes", list({"Say \"Hi\"", "Hello, Goodbye"})}), output::exit_done);
  EXPECT_NE(drives.file_bytes("Quotes.lbl").find("\" 1. Say 'Hi'  2. Hello, Goodbye \"\r\n"),
            std::string::npos);
  EXPECT_EQ(
      told.str(),
      "cassette-label-make: Quotes.lbl: \" 1. Say \"Hi\"  2. Hello, Goodbye \" is stored with "
      "apostrophes for its double quotes, since the line holds a comma or begins with one\n");
}

TEST_F(LabelMakerTest, SummaryShowsEachSidesTracksAndTimeLeft) {
  // The duration may stand before the title or after it. The three make 16:05, which leaves 6:55
  // of the 23:00 on a side of a C46. Side B has no track and still gets its label and its line.
  const std::string source = list({"3:45\tYesterday", "Help\t2:20", "10:00\tLong"});
  ASSERT_EQ(make({"--tape", "C46", "--summary", "--name", "Mix", source}), output::exit_done);
  EXPECT_EQ(shown.str(),
            "Side A (MixA.lbl): 3 tracks, 16:05 of 23:00, 6:55 left\n"
            "  1. Yesterday  3:45\n"
            "  2. Help  2:20\n"
            "  3. Long  10:00\n"
            "Side B (MixB.lbl): 0 tracks, 0:00 of 23:00, 23:00 left\n");
}

// The lowest byte comes first: 8000 is 1F40 in hex, so two bytes of it are 40 1F.
std::string little_endian(std::uint32_t value, int bytes) {
  std::string text;
  for (int i = 0; i < bytes; ++i) {
    text += static_cast<char>(value >> (8 * i) & 0xFF);
  }
  return text;
}

// A second of 8 kHz silence as a WAV file whose INFO chunk names its title.
std::string wav_titled(const std::string& title) {
  // Sixteen bytes of format: PCM, one channel, 8000 samples a second, 16000 bytes a second, 2
  // bytes a sample, 16 bits. The 16000 bytes of data are therefore exactly one second.
  const std::string format = "fmt " + little_endian(16, 4) + little_endian(1, 2) +
                             little_endian(1, 2) + little_endian(8000, 4) +
                             little_endian(16000, 4) + little_endian(2, 2) + little_endian(16, 2);
  const std::string data = "data" + little_endian(16000, 4) + std::string(16000, '\0');
  std::string name = title + '\0';
  // RIFF chunks start at even offsets, so an odd text gets a padding byte, which the chunk's own
  // size does not count. The title used below has 16 characters: the size says 17 with its final
  // zero, and 18 bytes are written.
  if (name.size() % 2 != 0) {
    name += '\0';
  }
  const std::string info =
      "INFOINAM" + little_endian(static_cast<std::uint32_t>(title.size() + 1), 4) + name;
  const std::string list =
      "LIST" + little_endian(static_cast<std::uint32_t>(info.size()), 4) + info;
  const std::string body = "WAVE" + format + data + list;
  // The outer size counts everything after itself, from "WAVE" on.
  return "RIFF" + little_endian(static_cast<std::uint32_t>(body.size()), 4) + body;
}

TEST_F(LabelMakerTest, SummaryShowsOutsideTextWithItsControlCharactersVisible) {
  write_file(temp.file("radio.m3u"),
             "#EXTM3U\n#EXTINF:10,Red \xC2\x9B"
             "31m title\nx.mp3\n");
  // A control character in a playlist has the whole file refused, so none of its text reaches the
  // summary.
  EXPECT_EQ(make({"--summary", "--name", "Radio", temp.file("radio.m3u")}), output::exit_failed);
  EXPECT_EQ(shown.str(), "");
  EXPECT_EQ(told.str(), "cassette-label-make: " + temp.file("radio.m3u") +
                            ": not a track list or an audio file this tool reads\n");
  write_file(temp.file("red.wav"), wav_titled("Red \x1B[31m title\x07"));
  ASSERT_EQ(make({"--summary", "--name", "Tagged", temp.file("red.wav")}), output::exit_done);
  // The summary shows the title as the label holds it: the control characters are blanks there.
  EXPECT_EQ(shown.str(), "Label (Tagged.lbl): 1 track, 0:01\n  1. Red  [31m title   0:01\n");
}

TEST_F(LabelMakerTest, LengthsAreBoundedAndSummedWithoutOverflow) {
  // The length is the largest signed 32-bit number, and two of them would overflow such a sum.
  // Each is refused where it is read, with its own line.
  write_file(temp.file("huge.m3u"),
             "#EXTM3U\n#EXTINF:2147483647,One\na.mp3\n#EXTINF:2147483647,Two\nb.mp3\n");
  EXPECT_EQ(make({"--summary", "--name", "Huge", temp.file("huge.m3u")}), output::exit_failed);
  EXPECT_EQ(told.str(),
            "cassette-label-make: " + temp.file("huge.m3u") +
                ":2: an #EXTINF length longer than any track's (at most 99999:59:59)\n"
                "cassette-label-make: " +
                temp.file("huge.m3u") +
                ":4: an #EXTINF length longer than any track's (at most 99999:59:59)\n");
  told.str("");
  // The greatest length accepted, twice: 359,999,999 seconds each, and 719,999,998 together, which
  // is 199999:59:58.
  ASSERT_EQ(make({"--summary", "--name", "Long", list({"99999:59:59\tOne", "99999:59:59\tTwo"})}),
            output::exit_done)
      << told.str();
  EXPECT_EQ(shown.str(),
            "Label (Long.lbl): 2 tracks, 199999:59:58\n"
            "  1. One  99999:59:59\n"
            "  2. Two  99999:59:59\n");
}

TEST_F(LabelMakerTest, AListLongerThanTheLabelsCanHoldIsRefusedOnceThatManyAreRead) {
  std::vector<std::string> lines;
  // Far more titles than any label takes. The message says only "more than 30", not how many there
  // are, since the reading stops once the limit is passed.
  for (int i = 1; i <= 100000; ++i) {
    lines.push_back("3:00\tSong " + std::to_string(i));
  }
  const std::string source = list(lines);
  EXPECT_EQ(make({"--summary", source}), output::exit_failed);
  EXPECT_EQ(told.str(),
            "cassette-label-make: the sources hold more than 30 titles, and a label holds at most "
            "30\n");
  told.str("");
  // A tape has two labels, so the limit doubles from 30 to 60.
  EXPECT_EQ(make({"--tape", "C90", source}), output::exit_failed);
  EXPECT_EQ(told.str(),
            "cassette-label-make: the sources hold more than 60 titles, and the two labels of a "
            "tape hold at most 60\n");
  EXPECT_EQ(shown.str(), "");
}

TEST_F(LabelMakerTest, SummaryWithShortenShowsTheTitlesAsTheLabelHoldsThem) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 7; ++i) {
    // Each of the seven titles fills a line as it stands, one line more than the label has.
    // Dropping the brackets of the first is enough to get down to six, so the other six titles
    // keep theirs.
    lines.push_back("3:00\tSong " + std::to_string(i) + " (Extended Twelve Inch Dance Remix)");
  }
  ASSERT_EQ(make({"--summary", "--shorten", "--name", "Remixes", list(lines)}), output::exit_done)
      << told.str();
  // Once the first title has lost its brackets, the second shares its line.
  const std::string remix = " (Extended Twelve Inch Dance Remix)  3:00\n";
  EXPECT_EQ(shown.str(), "Label (Remixes.lbl): 7 tracks, 21:00\n  1. Song 1  3:00\n  2. Song 2" +
                             remix + "  3. Song 3" + remix + "  4. Song 4" + remix + "  5. Song 5" +
                             remix + "  6. Song 6" + remix + "  7. Song 7" + remix);
  EXPECT_NE(drives.file_bytes("Remixes.lbl").find(" 1. Song 1  2. Song 2 (Extended"),
            std::string::npos);
}

TEST_F(LabelMakerTest, TwoRecordsOneASideMakeTheLabelsThatTheProgramMakesForEach) {
  const std::string first =
      list({"6:24\tThe Queen Is Dead", "2:17\tFrankly, Mr. Shankly"}, "queen.txt");
  const std::string second =
      list({"5:46\tBorn Under Punches", "4:45\tCrosseyed and Painless"}, "remain.txt");
  // `--split sources` gives each list its own side, although all four songs, 19:12 in all, would
  // go on one side of a C90. `{total}` is worked out for each side: 6:24 + 2:17 = 8:41 and 5:46 +
  // 4:45 = 10:31.
  ASSERT_EQ(make({"--tape", "C90", "--split", "sources", "--name", "Two", "--bottom",
                  "{tape} side, {total}", first, second}),
            output::exit_done)
      << told.str();
  EXPECT_EQ(
      drives.file_bytes("TwoA.lbl"),
      program_file(
          {"A", "Two", {"The Queen Is Dead", "Frankly, Mr. Shankly"}, "A", "C90 side, 8:41", ""}));
  EXPECT_EQ(drives.file_bytes("TwoB.lbl"),
            program_file({"B",
                          "Two",
                          {"Born Under Punches", "Crosseyed and Painless"},
                          "B",
                          "C90 side, 10:31",
                          ""}));
}

TEST_F(LabelMakerTest, ABottomLineThatIsTheSameOnBothSidesIsToldOnce) {
  // Two tracks of 40:00 cannot share the 45:00 of a side, so there are two labels with the same
  // bottom line.
  const std::string source = list({"40:00\tSide one", "40:00\tSide two"});
  ASSERT_EQ(make({"--tape", "C90", "--shorten", "--bottom", std::string(60, 'b') + " end", source}),
            output::exit_done);
  // The line begins with a word of 60 letters, longer than the 58 that fit, so the cut falls
  // inside the word. The notice names side A only.
  EXPECT_EQ(told.str(),
            "cassette-label-make: bottom line 1 of side A: shortened to fit the "
            "label: \"" +
                std::string(60, 'b') + " end\" is \"" + std::string(58, 'b') + "\"\n");
}

TEST_F(LabelMakerTest, TotalInABottomLineNeedsEveryDuration) {
  // The second track has no duration, and a total of the known ones would be wrong, so the label
  // is refused and the message points at the track's line.
  const std::string source = list({"3:00\tKnown", "Unknown"});
  EXPECT_EQ(make({"--bottom", "{total}", source}), output::exit_failed);
  EXPECT_EQ(told.str(),
            "cassette-label-make: bottom line 1: {total} needs every track's "
            "duration, and " +
                temp.file("list.txt") + ":2 has none\n");
  EXPECT_TRUE(drives.file_names().empty());
}

}  // namespace
}  // namespace cassette::make
