/*
 * Runs printer streams through the interpreter and checks where the marks land: runs of text and
 * passes of bit images, on pages as long as the form. Most tests build a short stream, interpret
 * it whole and compare the position, style or page of what was printed; positions are whole units,
 * so they compare exactly. Others feed cut, random and endless streams and check that everything
 * stays on the paper and within the limits. The last test sends the same bytes in blocks through
 * StreamInterpreter, which hands over its pages one by one, and expects the result of a single
 * call.
 */
#include "preview/printer/interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "golden_files.h"
#include "label_stream.h"
#include "stream_builder.h"

namespace cassette::preview {

// Stands outside the testing namespace, because gtest finds it through the namespace of the type
// it prints.
void PrintTo(const TextRun& run, std::ostream* out) {
  *out << "{x " << run.x << ", y " << run.y << ", \"" << run.text << "\", "
       << (run.style.pitch == Pitch::pica ? "pica" : "condensed")
       << (run.style.expanded ? " expanded" : "") << (run.style.emphasised ? " emphasised" : "")
       << (run.style.double_strike ? " double-strike" : "") << (run.style.italic ? " italic" : "")
       << (run.style.underline ? " underline" : "")
       << (run.style.script == Script::superscript ? " superscript"
           : run.style.script == Script::subscript ? " subscript"
                                                   : "")
       << "}";
}

// Pins print as numbers with the top pin as bit 0, so 1 is the top pin and 256 the ninth.
void PrintTo(const BitImagePass& pass, std::ostream* out) {
  *out << "{x " << pass.x << ", y " << pass.y << ", every " << pass.column_width << ":";
  for (const std::uint16_t pins : pass.columns) {
    *out << " " << pins;
  }
  *out << "}";
}

namespace testing {
namespace {

constexpr int pica = horizontal_units_per_inch / 10;
// Two 33rds of an inch, so that 132 characters fill 8 inches. Multiplying before dividing keeps
// the whole-number division from dropping a part of the width.
constexpr int condensed = horizontal_units_per_inch * 2 / 33;
// With 216 units to the inch this is 36, and a line of 1/12 inch is 18.
constexpr int sixth = vertical_units_per_inch / 6;
constexpr int eleven_inches = 11 * vertical_units_per_inch;

constexpr Style plain{};
constexpr Style emphasised{.emphasised = true};
constexpr Style condensed_subscript{.pitch = Pitch::condensed, .script = Script::subscript};

PageModel run(const StreamBuilder& stream) {
  return interpret(stream.data());
}

// The run that holds the last character printed.
TextRun last_run(const PageModel& model) {
  EXPECT_FALSE(model.pages.empty());
  EXPECT_FALSE(model.pages.back().runs.empty());
  return model.pages.back().runs.back();
}

// The y values add up from the line feeds: 18 is one line of 1/12 inch, 126 is seven, 162 is one
// line of 1/6 inch more and 270 is three more after that. The x values are columns times the width
// of the pitch in which they were reached.
TEST(Interpreter, OneCopyOfTheMixtapeLabel) {
  const PageModel model = interpret(mixtape_stream(1));
  ASSERT_EQ(model.pages.size(), 1u);
  const Page& page = model.pages[0];
  // ESC C 0B arrives at the power-on spacing of 1/6 inch: 11 lines of it.
  EXPECT_EQ(page.length, 11 * sixth);
  // The name line and the label lines at 1/12 inch, the side lines and after at 1/6 inch.
  const std::vector<TextRun> expected = {
      {14 * pica, 0, "MIXTAPE", emphasised},
      {20 * condensed, 18, "1. Alpha  2. Beta", condensed_subscript},
      // Condensed and subscript are still on, but emphasis wins over both.
      {0, 126, "SIDE", emphasised},
      {2 * pica, 162, "A", emphasised},
      {27 * condensed, 270, "LIVE", condensed_subscript},
  };
  EXPECT_EQ(page.runs, expected);
  EXPECT_TRUE(page.graphics.empty());
  EXPECT_FALSE(model.cut_short);
}

// The second copy has the same y values as the first, so the feeds of one copy must add up to
// exactly one form; a unit too many or too few would shift page two.
TEST(Interpreter, TwoCopiesGiveTwoPagesAtTheFormLength) {
  const PageModel one = interpret(mixtape_stream(1));
  const PageModel two = interpret(mixtape_stream(2));
  ASSERT_EQ(two.pages.size(), 2u);
  for (const Page& page : two.pages) {
    EXPECT_EQ(page.length, 11 * sixth);
    EXPECT_EQ(page.runs, one.pages[0].runs);
  }
}

// before is sent first and then an X, whose style is compared.
struct StyleCase {
  const char* name;
  std::initializer_list<int> before;
  Style printed;
};

// Emphasis hides condensed and the scripts but does not clear them: after SI, ESC E and ESC F the
// condensed pitch is back. For ESC S the lowest bit of the parameter decides, so 0, "0" and 2 are
// superscript, while 1, "1" and CR, which is 0D, are subscript.
TEST(Interpreter, ModesAndTheirPriorities) {
  const StyleCase cases[] = {
      {"power-on", {}, plain},
      {"SI", {0x0F}, {.pitch = Pitch::condensed}},
      {"ESC SI", {ESC, 0x0F}, {.pitch = Pitch::condensed}},
      {"DC2 ends condensed", {0x0F, 0x12}, plain},
      {"emphasis wins over condensed", {ESC, 'E', 0x0F}, emphasised},
      {"condensed is back after emphasis", {0x0F, ESC, 'E', ESC, 'F'}, {.pitch = Pitch::condensed}},
      {"ESC S 0", {ESC, 'S', 0x00}, {.script = Script::superscript}},
      {"ESC S 1", {ESC, 'S', 0x01}, {.script = Script::subscript}},
      {"ESC S \"0\"", {ESC, 'S', '0'}, {.script = Script::superscript}},
      {"ESC S \"1\"", {ESC, 'S', '1'}, {.script = Script::subscript}},
      {"ESC S with an even other value", {ESC, 'S', 0x02}, {.script = Script::superscript}},
      {"ESC S with an odd other value", {ESC, 'S', CR}, {.script = Script::subscript}},
      {"ESC T", {ESC, 'S', 0x01, ESC, 'T'}, plain},
      {"emphasis wins over subscript", {ESC, 'S', 0x01, ESC, 'E'}, emphasised},
      {"ESC G", {ESC, 'G'}, {.double_strike = true}},
      {"ESC H", {ESC, 'G', ESC, 'H'}, plain},
      {"ESC 4", {ESC, '4'}, {.italic = true}},
      {"ESC 5", {ESC, '4', ESC, '5'}, plain},
      {"ESC - 1", {ESC, '-', 0x01}, {.underline = true}},
      {"ESC - 0", {ESC, '-', 0x01, ESC, '-', '0'}, plain},
      {"SO", {0x0E}, {.expanded = true}},
      {"DC4", {0x0E, 0x14}, plain},
      {"ESC W 1", {ESC, 'W', 0x01}, {.expanded = true}},
      {"ESC W 0", {ESC, 'W', '1', ESC, 'W', '0'}, plain},
      {"ESC ! condensed, italic, underline",
       {ESC, '!', 0x04 | 0x40 | 0x80},
       {.pitch = Pitch::condensed, .italic = true, .underline = true}},
      {"ESC @ resets", {0x0F, ESC, 'G', ESC, '4', ESC, 'S', 0x00, ESC, '@'}, plain},
  };
  for (const StyleCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    StreamBuilder stream;
    stream.bytes(entry.before).text("X");
    EXPECT_EQ(last_run(run(stream)).style, entry.printed);
  }
}

// Less 80 the codes are 41, 20 and 61, "A", a blank and "a". They share one style, so they form a
// single run.
TEST(Interpreter, HighCodesPrintInItalics) {
  StreamBuilder stream;
  stream.bytes({0xC1, 0xA0, 0xE1});
  const TextRun printed = last_run(run(stream));
  EXPECT_EQ(printed.text, "A a");
  EXPECT_TRUE(printed.style.italic);
}

// The character table is the printer's setting: the MX-80's takes 80 to 9F for the control
// codes and prints A0 to FE as the italics of 20 to 7E; the PC 437 table prints every byte from
// 80 to FE as the PC character it is, and FF as a blank.
TEST(Interpreter, TheCharacterTablePrintsTheUpperHalf) {
  // Flattens the pages to their texts and marks the italic ones, so that one comparison covers
  // both the characters and where the runs are split.
  const auto texts = [](const PageModel& model) {
    std::vector<std::string> found;
    for (const Page& page : model.pages) {
      for (const TextRun& printed : page.runs) {
        found.push_back(printed.text + (printed.style.italic ? " italic" : ""));
      }
    }
    return found;
  };
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(byte);
    StreamBuilder high;
    high.text("X").bytes({byte}).text("Y");
    StreamBuilder low;
    low.text("X").bytes({byte & 0x7F}).text("Y");
    // Between an upright X and Y, an italic character makes three runs because the style changes.
    // An italic blank leaves no mark and lets "X Y" stay one run, and FF, the DEL of the italics,
    // prints nothing and takes no room.
    const std::vector<std::string> mx80 = texts(interpret(high.data(), Charset::mx80));
    if (byte < 0xA0) {
      EXPECT_EQ(mx80, texts(interpret(low.data())));
    } else if (byte == 0xA0) {
      EXPECT_EQ(mx80, std::vector<std::string>{"X Y"});
    } else if (byte == 0xFF) {
      EXPECT_EQ(mx80, std::vector<std::string>{"XY"});  // DEL, in italics
    } else {
      EXPECT_EQ(mx80, (std::vector<std::string>{
                          "X", std::string(1, static_cast<char>(byte & 0x7F)) + " italic", "Y"}));
    }
    // In this table the byte is printed as it is and upright, so the three characters always form
    // one run.
    EXPECT_EQ(texts(interpret(high.data(), Charset::pc437)),
              std::vector<std::string>{
                  byte == 0xFF ? "X Y" : "X" + std::string(1, static_cast<char>(byte)) + "Y"});
  }
}

// SO holds for one line only: the line feed ends it without a DC4.
TEST(Interpreter, ExpandedLineEndsWithTheLine) {
  StreamBuilder stream;
  stream.bytes({0x0E}).text("A").bytes({LF}).text("B");
  const PageModel model = run(stream);
  ASSERT_EQ(model.pages[0].runs.size(), 2u);
  EXPECT_TRUE(model.pages[0].runs[0].style.expanded);
  EXPECT_FALSE(model.pages[0].runs[1].style.expanded);
}

struct PositionCase {
  const char* name;
  StreamBuilder stream;  // ends by printing the character looked for
  int x;
  int y;
};

StreamBuilder bytes(std::initializer_list<int> values) {
  return StreamBuilder().bytes(values);
}
StreamBuilder text(std::string_view characters) {
  return StreamBuilder().text(characters);
}

// The line is 8 inches: 80 pica, 132 condensed or 40 expanded characters, and the next one starts
// a new line. Feeds are in 1/216 inch: ESC 0 is 1/8 inch or 27, ESC 1 is 7/72 or 21, and ESC A 12
// is 12/72 or 36, while ESC 3 and ESC J give the units directly. Tab stops are fixed in the pitch
// in force when ESC D arrives.
TEST(Interpreter, HeadMovement) {
  const PositionCase cases[] = {
      {"CR returns to the margin", text("AB").bytes({CR}).text("X"), 0, 0},
      {"LF also returns to the margin", text("AB").bytes({LF}).text("X"), 0, sixth},
      {"BS goes back a character", text("AB").bytes({0x08}).text("X"), pica, 0},
      {"BS stops at the margin", bytes({0x08}).text("X"), 0, 0},
      {"BS in condensed", bytes({0x0F}).text("AB").bytes({0x08}).text("X"), condensed, 0},
      {"HT to the power-on stop", text("A").bytes({0x09}).text("X"), 8 * pica, 0},
      {"HT to an ESC D stop", bytes({ESC, 'D', 5, 0, 0x09}).text("X"), 5 * pica, 0},
      {"ESC D stops in the pitch in force", bytes({0x0F, ESC, 'D', 10, 0, 0x09}).text("X"),
       10 * condensed, 0},
      {"HT past the last stop stays", text("A").bytes({ESC, 'D', 0, 0x09}).text("X"), pica, 0},
      {"ESC 0", bytes({ESC, '0', LF}).text("X"), 0, 27},
      {"ESC 1", bytes({ESC, '1', LF}).text("X"), 0, 21},
      {"ESC 3 n", bytes({ESC, '3', 24, LF}).text("X"), 0, 24},
      {"ESC A n", bytes({ESC, 'A', 12, LF}).text("X"), 0, 36},
      {"ESC 2 after ESC 3", bytes({ESC, '3', 24, ESC, '2', LF}).text("X"), 0, sixth},
      {"ESC J feeds without a CR", text("AB").bytes({ESC, 'J', 16}).text("X"), 2 * pica, 16},
      {"ESC l sets the left margin", text("AB").bytes({ESC, 'l', 5, CR}).text("X"), 5 * pica, 0},
      {"79 characters and one more fit", StreamBuilder().repeat(79, 'A').text("X"), 79 * pica, 0},
      {"the 81st character starts a new line", StreamBuilder().repeat(80, 'A').text("X"), 0, sixth},
      {"132 condensed characters fill the line",
       StreamBuilder().bytes({0x0F}).repeat(132, 'A').text("X"), 0, sixth},
      {"40 expanded characters fill the line",
       StreamBuilder().bytes({0x0E}).repeat(40, 'A').text("X"), 0, sixth},
      {"ESC Q shortens the line", StreamBuilder().bytes({ESC, 'Q', 10}).repeat(10, 'A').text("X"),
       0, sixth},
      {"blanks count on the line", StreamBuilder().blanks(80).text("X"), 0, sixth},
      {"VT without stops is a line feed", bytes({0x0B}).text("X"), 0, sixth},
      {"VT to the ESC B stops", bytes({ESC, 'B', 2, 5, 0, 0x0B, 0x0B}).text("X"), 0, 5 * sixth},
      {"unknown and truncated-looking commands keep the text", bytes({ESC, 'z'}).text("X"), 0, 0},
  };
  for (const PositionCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    const TextRun printed = last_run(run(entry.stream));
    EXPECT_EQ(printed.text.back(), 'X');
    // A run stores the x of its first character only. The X is its last, so the widths of the
    // characters before it are added: 79 of them for an 80-character run that starts at the
    // margin.
    EXPECT_EQ(
        printed.x + static_cast<int>(printed.text.size() - 1) * character_width(printed.style),
        entry.x);
    EXPECT_EQ(printed.y, entry.y);
  }
}

TEST(Interpreter, RunsHoldTheBlanksBetweenTheirCharactersButNotAroundThem) {
  StreamBuilder stream;
  // The 3 blanks only move the start of the run. "A  B" fills columns 3 to 6, two blanks and the
  // tab lead to 16, and C ends the run there, so 9 blanks stand between B and C. The underlined
  // blank before D is kept at the start of its run, since its underline is a mark on the paper.
  stream.blanks(3).text("A  B").blanks(2).bytes({0x09}).text("C").bytes({ESC, '-', 1}).text(" D");
  const std::vector<TextRun> expected = {
      {3 * pica, 0, "A  B         C", plain},  // the tab from column 9 goes to 16
      {17 * pica, 0, " D", {.underline = true}},
  };
  EXPECT_EQ(run(stream).pages[0].runs, expected);
}

struct FormCase {
  const char* name;
  StreamBuilder stream;
  int length;
};

// ESC C multiplies its count by the line spacing at that moment, so 11 lines at 18 units make 198
// and a later change of spacing does not alter the form. A length out of range, or of zero, is
// ignored and the 11 inches stay.
TEST(Interpreter, FormLength) {
  const FormCase cases[] = {
      {"power-on: 11 inches", text("X"), eleven_inches},
      {"ESC C n at 1/6 inch", bytes({ESC, 'C', 11}).text("X"), 11 * sixth},
      {"ESC C n at the spacing in force", bytes({ESC, '3', 18, ESC, 'C', 11}).text("X"), 11 * 18},
      {"ESC C 0 n in inches", bytes({ESC, 'C', 0, 2}).text("X"), 2 * vertical_units_per_inch},
      {"no form of 0 inches", bytes({ESC, 'C', 0, 0}).text("X"), eleven_inches},
      {"no form over 22 inches", bytes({ESC, 'C', 0, 23}).text("X"), eleven_inches},
      {"no form over 127 lines", bytes({ESC, 'C', 128}).text("X"), eleven_inches},
      {"no form of lines without spacing", bytes({ESC, '3', 0, ESC, 'C', 11}).text("X"),
       eleven_inches},
      {"ESC @ gives 11 inches again", bytes({ESC, 'C', 11, ESC, '@'}).text("X"), eleven_inches},
  };
  for (const FormCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    const PageModel model = run(entry.stream);
    ASSERT_EQ(model.pages.size(), 1u);
    EXPECT_EQ(model.pages[0].length, entry.length);
  }
}

// Where each printed character landed: page index, y and the character.
std::vector<std::tuple<std::size_t, int, char>> landings(const PageModel& model) {
  std::vector<std::tuple<std::size_t, int, char>> result;
  for (std::size_t page = 0; page < model.pages.size(); ++page) {
    for (const TextRun& printed : model.pages[page].runs) {
      // Takes only the first character of each run, so the streams that use this print single
      // letters.
      result.emplace_back(page, printed.y, printed.text[0]);
    }
  }
  return result;
}

// A form of 2 lines is 72 units long. The second line feed reaches 72, which is y 0 of the next
// page, since a position equal to the length no longer belongs to the form.
TEST(Interpreter, LinesRunOnIntoTheNextForm) {
  StreamBuilder stream;
  stream.bytes({ESC, 'C', 2}).text("A").bytes({LF}).text("B").bytes({LF}).text("C");
  const PageModel model = run(stream);
  const std::vector<std::tuple<std::size_t, int, char>> expected = {
      {0, 0, 'A'}, {0, sixth, 'B'}, {1, 0, 'C'}};
  EXPECT_EQ(landings(model), expected);
}

// The form feed also returns the head to the margin: C lands at x 0, although two characters stood
// before the feed.
TEST(Interpreter, FormFeedGoesToTheNextTopOfForm) {
  StreamBuilder stream;
  stream.text("A").bytes({LF}).text("AB").bytes({0x0C}).text("C");
  const PageModel model = run(stream);
  ASSERT_EQ(model.pages.size(), 2u);
  EXPECT_EQ(last_run(model).x, 0);
  EXPECT_EQ(last_run(model).y, 0);
}

// A form counts once something is printed on it or a form feed leaves it, even blank: "A" and two
// form feeds make 2 pages. Line feeds within a form that stays empty make none.
TEST(Interpreter, PagesAreTheFormsFedOrPrintedOn) {
  const std::pair<StreamBuilder, std::size_t> cases[] = {
      {StreamBuilder(), 0},         {bytes({CR, LF, LF}), 0},
      {text("A").bytes({0x0C}), 1}, {text("A").bytes({0x0C, 0x0C}), 2},
      {bytes({0x0C}).text("A"), 2},
  };
  for (const auto& [stream, pages] : cases) {
    EXPECT_EQ(run(stream).pages.size(), pages) << stream.data().size() << " bytes";
  }
}

// The old form ends where the head stands, so page one is only one line long. B was printed on
// that line before ESC C arrived, yet it belongs to the new form at y 0 with C, because both are
// on the same line of paper.
TEST(Interpreter, FormLengthSetMidFormStartsTheFormAtTheHead) {
  StreamBuilder stream;
  stream.text("A").bytes({LF}).text("B").bytes({CR, ESC, 'C', 2}).text("C");
  const PageModel model = run(stream);
  ASSERT_EQ(model.pages.size(), 2u);
  EXPECT_EQ(model.pages[0].length, sixth);
  EXPECT_EQ(model.pages[1].length, 2 * sixth);
  const std::vector<std::tuple<std::size_t, int, char>> expected = {
      {0, 0, 'A'}, {1, 0, 'B'}, {1, 0, 'C'}};
  EXPECT_EQ(landings(model), expected);
}

// Of the 4 lines the last is skipped, so three letters fit and the feed after C goes straight to
// the next form.
TEST(Interpreter, SkipOverPerforation) {
  StreamBuilder stream;
  stream.bytes({ESC, 'C', 4, ESC, 'N', 1});
  for (const char character : std::string("ABCD")) {
    stream.text(std::string(1, character)).bytes({LF});
  }
  const std::vector<std::tuple<std::size_t, int, char>> expected = {
      {0, 0, 'A'}, {0, sixth, 'B'}, {0, 2 * sixth, 'C'}, {1, 0, 'D'}};
  EXPECT_EQ(landings(run(stream)), expected);
}

// The top bit of a data byte is the top pin: 80 becomes bit 0 and 01 becomes bit 7. ESC ^ sends
// two bytes a column, and the 80 in the second one is the ninth pin, bit 8. The data of the
// unknown density is consumed without moving the head, so X stands after 3 + 1 columns.
TEST(Interpreter, BitImages) {
  StreamBuilder stream;
  stream.bytes({ESC, 'K', 3, 0, 0x80, 0x00, 0x01});
  stream.bytes({ESC, '^', 0, 1, 0, 0x00, 0x80});
  stream.bytes({ESC, '*', 9, 2, 0, 0xFF, 0xFF});  // no such density: skipped whole
  stream.text("X");
  const PageModel model = run(stream);
  constexpr int k60 = horizontal_units_per_inch / 60;
  // Side by side at one height and density: one pass of the head.
  const std::vector<BitImagePass> expected = {{0, 0, k60, {1 << 0, 0, 1 << 7, 1 << 8}}};
  EXPECT_EQ(model.pages[0].graphics, expected);
  EXPECT_EQ(last_run(model).x, 4 * k60);
}

// Bit images printed over one another on the same columns are kept once, their pins joined,
// however often they are printed; on other columns or at another height they are passes of
// their own.
TEST(Interpreter, OverprintedBitImagesAreOnePass) {
  constexpr int k240 = horizontal_units_per_inch / 240;
  StreamBuilder stream;
  for (int pass = 0; pass < 1000; ++pass) {
    stream.bytes({ESC, 'Z', 3, 0, 0x80, 0x00, 0x80, CR});
  }
  // The first 1000 passes leave columns 1, 0, 1; this one adds pin 7 to the middle column. Each CR
  // brings the head back, so that the passes lie on the same columns.
  stream.bytes({ESC, 'Z', 2, 0, 0x00, 0x01, CR});     // the blank column struck too
  stream.bytes({ESC, 'K', 1, 0, 0x40, CR});           // another density
  stream.bytes({ESC, 'J', 1, ESC, 'Z', 1, 0, 0x20});  // another height
  const PageModel model = run(stream);
  const std::vector<BitImagePass> expected = {
      {0, 0, k240, {1, 1 << 7, 1}},
      {0, 0, horizontal_units_per_inch / 60, {1 << 1}},
      {0, 1, k240, {1 << 2}},
  };
  EXPECT_EQ(model.pages[0].graphics, expected);
  // The count follows what is kept and not what was sent: 3 + 1 + 1 columns, although the first
  // pass was printed 1000 times.
  EXPECT_EQ(model.pages[0].marks(), 5u);
}

TEST(Interpreter, BitImageColumnsBeyondTheLineAreLost) {
  StreamBuilder stream;
  // E2 03 is 226 + 3 x 256 = 994 columns, 34 more than the line holds. They are read and dropped:
  // they neither wrap to a new line nor print as text, so X is just one line down.
  stream.bytes({ESC, 'L', 0xE2, 0x03}).repeat(994, 0xFF).bytes({LF}).text("X");
  const PageModel model = run(stream);
  ASSERT_EQ(model.pages[0].graphics.size(), 1u);
  EXPECT_EQ(model.pages[0].graphics[0].columns.size(), 960u);  // 8 inches at 120 an inch
  EXPECT_EQ(last_run(model).y, sixth);
}

TEST(Interpreter, FeedingEndlessFormsStopsAtThePageLimit) {
  StreamBuilder stream;
  stream.bytes({ESC, '3', 1, ESC, 'C', 1});  // forms of 1/216 inch
  // Each ESC J 255 passes 255 forms of one unit. The bound goes at least 255 forms beyond the
  // limit, so the stop is reached whatever max_pages is.
  for (std::size_t feed = 0; feed * 255 < max_pages + 255; ++feed) {
    stream.bytes({ESC, 'J', 255});
  }
  const PageModel model = run(stream);
  EXPECT_TRUE(model.cut_short);
  EXPECT_EQ(model.pages.size(), max_pages);
}

// Holds for whatever the bytes say, with the default character table. A failed ASSERT leaves only
// this function, not the test that called it. A character must start before the end of the line,
// while a bit image may end exactly on it.
void expect_on_paper(const PageModel& model) {
  ASSERT_LE(model.pages.size(), max_pages);
  for (const Page& page : model.pages) {
    ASSERT_GT(page.length, 0);
    for (const TextRun& printed : page.runs) {
      ASSERT_FALSE(printed.text.empty());
      ASSERT_GE(printed.x, 0);
      ASSERT_LT(printed.x, line_length);
      ASSERT_GE(printed.y, 0);
      ASSERT_LT(printed.y, page.length);
      ASSERT_TRUE(std::all_of(printed.text.begin(), printed.text.end(),
                              [](char c) { return c >= 0x20 && c < 0x7F; }));
    }
    for (const BitImagePass& pass : page.graphics) {
      ASSERT_FALSE(pass.columns.empty());
      ASSERT_GE(pass.x, 0);
      ASSERT_LE(pass.x + static_cast<int>(pass.columns.size()) * pass.column_width, line_length);
      ASSERT_GE(pass.y, 0);
      ASSERT_LT(pass.y, page.length);
    }
  }
}

// Cuts the stream at each byte, from nothing to the whole, and so also inside commands. A command
// cut short must not feed paper that the whole stream would not have fed.
TEST(Interpreter, EveryCutOfTheLabelStream) {
  const std::vector<std::uint8_t> whole = mixtape_stream(2);
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    const PageModel model = interpret(std::span(whole).first(length));
    expect_on_paper(model);
    EXPECT_LE(model.pages.size(), 2u);
  }
}

TEST(Interpreter, RandomStreams) {
  // Biased towards escape sequences and their command bytes, so that most of them are
  // commands, many cut off or with odd parameters.
  const std::string command_bytes = "0123ABCDEFGHJKLNOQSTWYZ*^&!@-lbj45";
  // The fixed seed repeats the same streams on every run with the same library, so the trial
  // number is enough to find a failure again.
  std::mt19937 random(20240917);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> any_byte(0, 255);
  std::uniform_int_distribution<std::size_t> length(0, 400);
  std::uniform_int_distribution<std::size_t> command_index(0, command_bytes.size() - 1);
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<std::uint8_t> stream(length(random));
    for (std::uint8_t& byte : stream) {
      // Of ten values three give ESC, three a command byte and four any byte at all.
      const int choice = kind(random);
      byte = choice < 3   ? ESC
             : choice < 6 ? static_cast<std::uint8_t>(command_bytes[command_index(random)])
                          : static_cast<std::uint8_t>(any_byte(random));
    }
    SCOPED_TRACE(trial);
    expect_on_paper(interpret(stream));
  }
}

// Both streams finish one page and overfill the next, by marks or by strokes. overfull_page counts
// from 1 while only the finished page is kept, so it is 2 with one page in the model, and the B
// after it is never reached.
TEST(Interpreter, APageOfMoreThanAnyPrintStopsThePrinter) {
  StreamBuilder marks;
  marks.text("A").bytes({0x0C});
  for (std::size_t mark = 0; mark <= max_marks_per_page; ++mark) {
    marks.text("A").bytes({CR});  // each over the one before, so no two join up
  }
  marks.text("B").bytes({0x0C});
  // Dots apart at 60 an inch, every pin, each pass 1/216 inch below the one before.
  StreamBuilder strokes;
  strokes.text("A").bytes({0x0C});
  // Each pass strikes 8 pins in 480 columns, 3840 strokes, and the loop runs until their sum is
  // above the limit. The feed of one unit keeps the passes apart, since passes on the same spot
  // would be joined and counted once.
  for (std::size_t stroke = 0; stroke <= max_strokes_per_page; stroke += 8 * 480) {
    strokes.bytes({ESC, 'K', 480 % 256, 480 / 256}).repeat(480, 0xFF).bytes({CR, ESC, 'J', 1});
  }
  strokes.text("B").bytes({0x0C});
  for (const StreamBuilder* stream : {&marks, &strokes}) {
    const PageModel model = run(*stream);
    EXPECT_EQ(model.overfull_page, 2u);
    EXPECT_EQ(model.pages.size(), 1u);
  }
}

// Ties the stream built by the tests to the golden file byte for byte, so the expectations above
// hold for what the capture contains.
TEST(Interpreter, TheStreamOfTheTestsIsTheProgramsCapture) {
  const std::string golden = cassette::testing::golden_file("mixtape.prn");
  EXPECT_EQ(mixtape_stream(1), std::vector<std::uint8_t>(golden.begin(), golden.end()));
}

// A stream read in blocks, however they fall, prints what the whole stream prints: a command
// cut between two blocks runs when its last byte arrives.
TEST(StreamInterpreter, PiecesPrintWhatTheWholePrints) {
  StreamBuilder graphics;
  graphics.text("AB").bytes({ESC, 'K', 3, 0, 0xFF, 0x81, 0x7E, ESC, 'D', 4, 8, 0, 0x09});
  graphics.text("C").bytes({ESC, 'C', 2, 0x0C});
  graphics.text("D").bytes({ESC, '*'});  // cut off by the end
  for (const std::vector<std::uint8_t>& stream : {mixtape_stream(3), graphics.data()}) {
    const PageModel whole = interpret(stream);
    // Blocks of one byte cut each command at every point; the others put the cuts at different
    // places in the stream, with a shorter block at the end.
    for (const std::size_t piece : {1, 2, 7, 64}) {
      SCOPED_TRACE(piece);
      PageModel pieces;
      StreamInterpreter interpreter(
          [&pieces](Page&& page) { pieces.pages.push_back(std::move(page)); });
      for (std::size_t at = 0; at < stream.size(); at += piece) {
        interpreter.feed(std::span(stream).subspan(at, std::min(piece, stream.size() - at)));
      }
      // Tells the interpreter that no more bytes will come, which feed cannot know when a command
      // is still incomplete. It has to come before the pages are counted.
      interpreter.finish();
      ASSERT_EQ(pieces.pages.size(), whole.pages.size());
      for (std::size_t page = 0; page < whole.pages.size(); ++page) {
        EXPECT_EQ(pieces.pages[page].length, whole.pages[page].length);
        EXPECT_EQ(pieces.pages[page].runs, whole.pages[page].runs);
        EXPECT_EQ(pieces.pages[page].graphics, whole.pages[page].graphics);
      }
    }
  }
}

}  // namespace
}  // namespace testing
}  // namespace cassette::preview
