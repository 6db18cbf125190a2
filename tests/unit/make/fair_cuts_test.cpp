// Fair cuts: the words that a cut title may not end on, the parts in brackets, and the sides of
// real records shortened step by step, as the summary and the notices show them.

#include "make/plan/fair_cuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "make/cli/command_line.h"
#include "make/plan/label_plan.h"
#include "make/plan/word_cuts.h"
#include "records.h"
#include "temp_directory.h"

namespace cassette::make {
namespace {

using cassette::testing::TempDirectory;
using cassette::testing::write_file;

// An empty `cut` says that nothing may be taken off, which is not the same as a cut that leaves an
// empty title.
struct LastWordCase {
  const char* title;
  std::optional<Text> cut;
};

class LastWordTest : public ::testing::TestWithParam<LastWordCase> {};

TEST_P(LastWordTest, GoesWithTheWordsThatWouldEndTheTitleNeedingIt) {
  // The optional is compared whole, so a title that must stay as it is has to give no value at
  // all; returning the title unchanged would fail.
  EXPECT_EQ(without_last_word(GetParam().title), GetParam().cut);
}

// "Once in a Lifetime" shows the chain: without "Lifetime" the title would end on "a", then on
// "in", so both go as well and "Once" is left. Punctuation that the cut lays bare goes too, such
// as the comma after "Frankly" and the dash after "Fears".
INSTANTIATE_TEST_SUITE_P(
    Titles, LastWordTest,
    ::testing::Values(
        LastWordCase{"Everybody Wants to Rule the World", "Everybody Wants to Rule"},
        LastWordCase{"Once in a Lifetime", "Once"},
        LastWordCase{"I Want to Hold Your Hand", "I Want to Hold"},
        LastWordCase{"Hello, Goodbye", "Hello"}, LastWordCase{"Frankly, Mr. Shankly", "Frankly"},
        LastWordCase{"Some Girls Are Bigger", "Some Girls"}, LastWordCase{"Rock & Roll", "Rock"},
        LastWordCase{"Tears for Fears - Everybody", "Tears for Fears"},
        LastWordCase{"THE FINAL COUNTDOWN", "THE FINAL"},
        // The first word always stays, and never alone when it needs the next.
        LastWordCase{"The Final", std::nullopt}, LastWordCase{"A Forest", std::nullopt},
        LastWordCase{"Heroes", std::nullopt}, LastWordCase{"", std::nullopt}));

struct BracketCase {
  const char* title;
  const char* kept;
};

class BracketTest : public ::testing::TestWithParam<BracketCase> {};

TEST_P(BracketTest, DropsEachPartInBracketsAfterTheFirstWord) {
  EXPECT_EQ(without_brackets(GetParam().title), GetParam().kept);
}

// Nested brackets go as one part: "Outer (a (b) c) end" loses everything up to the outer closing
// bracket. A bracket without its partner is plain text and stays, and so does a part that opens
// the title, since the first word is in it.
INSTANTIATE_TEST_SUITE_P(
    Titles, BracketTest,
    ::testing::Values(
        BracketCase{"Sweet Dreams (Are Made of This)", "Sweet Dreams"},
        BracketCase{"Relax [Remastered] (Live)", "Relax"},
        BracketCase{"Every (Little) Thing", "Every Thing"},
        BracketCase{"Outer (a (b) c) end", "Outer end"}, BracketCase{"Theme from [Shaft]", "Theme"},
        BracketCase{"(I Just) Died in Your Arms (Remix)", "(I Just) Died in Your Arms"},
        BracketCase{"(I Just) Died in Your Arms", "(I Just) Died in Your Arms"},
        BracketCase{"Song (unclosed", "Song (unclosed"}, BracketCase{"Song ) (x", "Song ) (x"},
        BracketCase{"Song (a) b ) c", "Song b ) c"}));

// A side's titles as the label maker's summary shows them, and what it told.
struct Made {
  // False when the plan was refused; the reason is then in `told`.
  bool planned = false;
  std::vector<std::vector<std::string>> sides;  // each side's titles as on its label
  std::string told;
};

// Runs the planning step alone, with no label written, and gets the titles back by parsing the
// summary it printed. The arguments must therefore hold `--summary` for `sides` to be filled. The
// sources follow the options, in the order given.
Made make(const std::vector<std::string>& arguments, const std::vector<std::string>& sources) {
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  views.insert(views.end(), sources.begin(), sources.end());
  const CommandLine command_line = parse_command_line(views);
  std::istringstream in;
  std::ostringstream shown;
  std::ostringstream told;
  output::Diagnostics diagnostics(told, "cassette-label-make");
  MakeStreams streams{in, shown, diagnostics};
  Made made;
  made.planned = plan_labels(*command_line.options, streams).has_value();
  made.told = told.str();
  std::istringstream summary(shown.str());
  // Both patterns must match a whole line. The title is what stands between the number and the
  // last two blanks before the time, so "  3. Help  2:20" gives "Help".
  const std::regex side_line("(Side .|Label) .*");
  const std::regex title_line("  [0-9]+\\. (.*)  [0-9:]+");
  std::smatch match;
  for (std::string line; std::getline(summary, line);) {
    if (std::regex_match(line, side_line)) {
      made.sides.emplace_back();
    } else if (std::regex_match(line, match, title_line)) {
      // A title belongs to the side whose heading came last, so the summary has to print the
      // heading before its titles.
      made.sides.back().push_back(match[1]);
    }
  }
  return made;
}

class RecordTest : public ::testing::Test {
 protected:
  // Returns the path of the written playlist. A second record in the same test needs another name,
  // or it would overwrite the first.
  std::string playlist(const records::Record& record, const std::string& name) {
    write_file(temp.file(name), records::playlist_of(record));
    return temp.file(name);
  }

  TempDirectory temp;
};

TEST_F(RecordTest, ACompilationOnAC90IsRefusedWithWhatToTry) {
  const Made made = make({"--tape", "C90"}, {playlist(records::eighties, "eighties.m3u")});
  EXPECT_FALSE(made.planned);
  EXPECT_EQ(made.told, "cassette-label-make: " + temp.file("eighties.m3u") +
                           ":15: title 7 \"a-ha - Take On Me\" is the first that does not fit on "
                           "side A: its titles need 9 lines, 3 more than the label's 6; try "
                           "--shorten, --title-format '{title}' or --split N (side B from track "
                           "N+1)\n");
  EXPECT_TRUE(made.sides.empty());
}

TEST_F(RecordTest, ACompilationOnAC90LosesItsBracketsAndThenItsArtistsButNoWord) {
  const std::string source = playlist(records::eighties, "eighties.m3u");
  const Made made = make({"--tape", "C90", "--shorten", "--summary"}, {source});
  ASSERT_TRUE(made.planned) << made.told;
  EXPECT_EQ(
      made.sides.at(0),
      (std::vector<std::string>{
          "Once in a Lifetime", "Sweet Dreams", "Don't You", "Everybody Wants to Rule the World",
          "There Is a Light That Never Goes Out", "Enjoy the Silence", "Take On Me", "Blue Monday",
          "Girls Just Want to Have Fun", "Just Like Heaven"}));
  // Side B fits as it is.
  EXPECT_EQ(made.sides.at(1), (std::vector<std::string>{
                                  "Duran Duran - Hungry Like the Wolf", "Soft Cell - Tainted Love",
                                  "Kate Bush - Running Up That Hill (A Deal with God)",
                                  "Dexys Midnight Runners - Come On Eileen"}));
  std::string told;
  // Each of side A's ten titles lost at least its artist, so each has its line, in track order.
  // The index starts at 0, which makes the line number 2i + 3: 3 for the first song and 21 for the
  // tenth.
  for (std::size_t i = 0; i < 10; ++i) {
    const records::Song& song = records::eighties[i];
    told += "cassette-label-make: " + source + ":" + std::to_string(2 * i + 3) +
            ": shortened to fit the label: \"" + song.artist + " - " + song.title + "\" is \"" +
            made.sides[0][i] + "\"\n";
  }
  // Comparing the whole text also proves that nothing was told about side B.
  EXPECT_EQ(made.told, told);
}

// A song's title without its parts in brackets, as a reader would strike them out.
std::string struck_out(const std::string& title) {
  // Takes the blanks before the bracket too, so that no double blank is left. It works apart from
  // `without_brackets`, and unlike it does not know nesting and would also strike a part that
  // opens the title.
  return std::regex_replace(title, std::regex(" *[\\(\\[][^\\)\\]]*[\\)\\]]"), "");
}

struct CutRecordCase {
  const char* case_name;
  std::vector<const records::Record*> records;
  std::vector<std::string> arguments;
};

// GoogleTest finds this by the argument's namespace and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const CutRecordCase& cut, std::ostream* os) {
  *os << cut.case_name;
}

// The fixture comes from `RecordTest`, so only the parameter interface is added; `TestWithParam`
// would bring in a second `Test` base.
class FairCutTest : public RecordTest, public ::testing::WithParamInterface<CutRecordCase> {};

// Whatever has to go, every title keeps its first words in their order: brackets go before
// any word of any title, artists before any word, no title ends on a word that needs the next,
// and each title that changed is told with what it was and is.
TEST_P(FairCutTest, EveryTitleKeepsItsFirstWordsAndEveryCutIsTold) {
  std::vector<std::string> sources;
  std::vector<records::Song> songs;
  for (const records::Record* record : GetParam().records) {
    // The number is taken before the path is added, so the files are record0.m3u, record1.m3u and
    // so on, in the order of `songs`.
    sources.push_back(playlist(*record, "record" + std::to_string(sources.size()) + ".m3u"));
    songs.insert(songs.end(), record->begin(), record->end());
  }
  std::vector<std::string> arguments = GetParam().arguments;
  arguments.insert(arguments.end(), {"--shorten", "--summary"});
  const Made made = make(arguments, sources);
  ASSERT_TRUE(made.planned) << made.told;
  std::size_t changed = 0;
  // Runs on across the sides, since the tracks keep the order of the sources from one side to the
  // next.
  std::size_t song = 0;
  for (const std::vector<std::string>& side : made.sides) {
    bool words_cut = false;
    for (const std::string& title : side) {
      ASSERT_LT(song, songs.size());
      const std::string whole = std::string(songs[song].artist) + " - " + songs[song].title;
      const std::string words = struck_out(songs[song++].title);
      // An untouched title keeps its artist and brackets; it is neither counted nor expected in
      // what was told.
      if (title == whole) {
        continue;
      }
      ++changed;
      // The cut must fall between words: of "Just Like Heaven", "Just Like" passes because a blank
      // follows it, and "Just Li" does not. A changed title that still had its artist would fail
      // here too.
      EXPECT_TRUE(words.starts_with(title) &&
                  (title.size() == words.size() || words[title.size()] == ' '))
          << title << " is not the first words of " << words;
      const std::size_t last_blank = title.rfind(' ');
      EXPECT_FALSE(
          needs_next_word(title.substr(last_blank == std::string::npos ? 0 : last_blank + 1)))
          << title;
      // Noted for the whole side, because a word lost from one title forbids brackets and artists
      // in the titles before it as well; hence the second loop over the side.
      words_cut = words_cut || title != words;
      EXPECT_NE(
          made.told.find("shortened to fit the label: \"" + whole + "\" is \"" + title + "\"\n"),
          std::string::npos)
          << whole;
    }
    for (const std::string& title : side) {
      EXPECT_FALSE(words_cut && title.find_first_of("([") != std::string::npos)
          << "brackets stay in " << title;
      // An untouched title holds " - " after its artist, so on a side that lost words every title
      // must have changed.
      EXPECT_FALSE(words_cut && title.find(" - ") != std::string::npos)
          << "an artist stays in " << title;
    }
  }
  EXPECT_EQ(song, songs.size());
  // One line for each changed title and none besides: together with the search above, no cut goes
  // untold and nothing else is said.
  EXPECT_EQ(static_cast<std::size_t>(std::ranges::count(made.told, '\n')), changed);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FairCutTest,
    ::testing::Values(CutRecordCase{"CompilationOnAC90", {&records::eighties}, {"--tape", "C90"}},
                      // All fourteen on one side: words go too.
                      CutRecordCase{"CompilationOnAC120", {&records::eighties}, {"--tape", "C120"}},
                      CutRecordCase{"CompilationOnOneLabel", {&records::eighties}, {}},
                      CutRecordCase{"TwoRecordsOnAC120",
                                    {&records::the_queen_is_dead, &records::hounds_of_love},
                                    {"--tape", "C120"}}),
    [](const auto& info) { return std::string(info.param.case_name); });

}  // namespace
}  // namespace cassette::make
