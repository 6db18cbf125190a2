// Runs the built cassette-label-card on label files as a user would and measures the cards it
// draws.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "card_tool.h"
#include "preview/printer/page_model.h"
#include "preview/printer/print_head.h"

namespace cassette::card::testing {
namespace {

// Runs the card tool in a fresh directory for each test, then checks the exit status, the error
// line and the card it left behind. Geometry tests turn the PNG, or the PDF as poppler draws it,
// into a raster, take the edges and folds from the marks outside the card, and use those positions
// to find panels, words and dots. Marks are in inches and PDF words in points, so the two meet
// through a factor of 72. Later steps rely on files written by earlier ones: labels and layouts
// come before the run, and output is measured only after its status was asserted.
void expect_card_shape(const CardMarks& marks, const Layout& layout, const std::string& where) {
  ASSERT_EQ(marks.across.size(), layout.panels.size() + 1) << where;
  double edge = 0;
  for (std::size_t i = 0; i < layout.panels.size(); ++i) {
    edge += layout.panels[i];
    // Folds are compared as running sums from the left edge, so the card's place on the page does
    // not matter. For panels of 1, 0.5 and 2.5625 inches the marks must lie 1, 1.5 and 4.0625
    // inches from the first one.
    EXPECT_NEAR(marks.across[i + 1] - marks.across[0], edge, tolerance) << where << " fold " << i;
  }
  // A sheet with two cards has four marks down the side; the first two belong to the upper card,
  // the only one measured here.
  ASSERT_GE(marks.down.size(), 2u) << where;
  EXPECT_NEAR(marks.down[1] - marks.down[0], layout.height, tolerance) << where;
}

TEST_F(CardToolTest, FoldsAndCutsLieWhereEveryLayoutPutsThem) {
  const std::vector<Layout> shipped = layouts();
  ASSERT_GE(shipped.size(), 3u);
  ASSERT_EQ(shipped[0].name, "standard");
  // Exact comparison works because 1, 0.5 and 2.5625 (41/16) have exact binary values, so parsing
  // the listed text gives the very same doubles.
  EXPECT_EQ(shipped[0].panels, (std::vector<double>{1, 0.5, 2.5625}));
  for (const Layout& layout : shipped) {
    const std::string name = layout.name;
    ASSERT_EQ(run_card("mixtape.lbl mixtape.lbl --layout " + name + " -r " +
                       std::to_string(raster_dpi) + " -o " + name + ".png"),
              0)
        << errors();
    // At 200 dots per inch a pixel is 0.005 inch, half the tolerance, so a mark that is rounded to
    // the neighbouring pixel still passes.
    expect_card_shape(card_marks(Raster(file(name + ".png")), raster_dpi), layout, name + ".png");
    ASSERT_EQ(
        run_card("mixtape.lbl mixtape.lbl --paper A4 --layout " + name + " -o " + name + ".pdf"), 0)
        << errors();
    expect_card_shape(pdf_marks(name + ".pdf"), layout, name + ".pdf");
  }
}

// The background runs 1/8 inch past every cut and stops there, short of the marks.
TEST_F(CardToolTest, TheBleedRunsAnEighthPastTheCuts) {
  // The -r value has to equal raster_dpi, since both card_marks and grey_at convert between inches
  // and pixels with that constant.
  ASSERT_EQ(run_card("mixtape.lbl --bleed '#808080' -r 200 -o card.png"), 0) << errors();
  const Raster raster(file("card.png"));
  const CardMarks marks = card_marks(raster, raster_dpi);
  ASSERT_EQ(marks.across.size(), 4u);
  ASSERT_GE(marks.down.size(), 2u);
  // The probes start from the middle of the card's height and the middle of its first panel. Both
  // lie between two marks, so no tick can be hit instead of the background.
  const double middle_y = (marks.down[0] + marks.down[1]) / 2;
  const double middle_x = (marks.across[0] + marks.across[1]) / 2;
  const auto grey_at = [&](double x, double y) {
    return raster.grey(static_cast<int>(x * raster_dpi), static_cast<int>(y * raster_dpi));
  };
  // The bleed is 4/32 inch wide, so 1/32 and 3/32 fall inside it and 5/32 falls outside. At 200
  // dpi that is about 6, 19 and 31 pixels against a bleed of 25, which keeps each probe clear of
  // the blended edge. The grey #80 is 128, with 2 levels allowed for rounding.
  for (const double past : {1.0 / 32, 3.0 / 32}) {
    EXPECT_NEAR(grey_at(marks.across.front() - past, middle_y), 128, 2) << past;
    EXPECT_NEAR(grey_at(marks.across.back() + past, middle_y), 128, 2) << past;
    EXPECT_NEAR(grey_at(middle_x, marks.down[0] - past), 128, 2) << past;
    EXPECT_NEAR(grey_at(middle_x, marks.down[1] + past), 128, 2) << past;
  }
  const double beyond = 5.0 / 32;
  EXPECT_EQ(grey_at(marks.across.front() - beyond, middle_y), 255);
  EXPECT_EQ(grey_at(marks.across.back() + beyond, middle_y), 255);
  EXPECT_EQ(grey_at(middle_x, marks.down[0] - beyond), 255);
  EXPECT_EQ(grey_at(middle_x, marks.down[1] + beyond), 255);
}

TEST_F(CardToolTest, TwoCardsGoOnASheetOfLetterAndOfA4AndThePdfAsksNotToBeScaled) {
  const std::pair<const char*, const char*> papers[] = {{"letter", "612 x 792"},
                                                        {"A4", "595.276 x 841.89"}};
  for (const auto& [paper, size] : papers) {
    // Three copies at two to a sheet need a second page, which is the smallest count that shows
    // both a full sheet and a part-filled one.
    ASSERT_EQ(run_card(std::string("mixtape.lbl --copies 3 --paper ") + paper + " -o card.pdf"), 0)
        << errors();
    const std::string info = command_output("pdfinfo '" + file("card.pdf").string() + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +2\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex(std::string("Page size: +") + size))) << info;
    EXPECT_EQ(pdf_marks("card.pdf").down.size(), 4u) << paper;  // two cards on the first sheet
    // The search goes through the raw bytes of the PDF, so it finds the entry only while the
    // object that holds it is written uncompressed.
    EXPECT_NE(contents(file("card.pdf")).find("/PrintScaling /None"), std::string::npos);
  }
}

TEST_F(CardToolTest, TheSpineCarriesTheNameAlongIt) {
  ASSERT_EQ(run_card("mixtape.lbl -o card.pdf"), 0) << errors();
  const CardMarks marks = pdf_marks("card.pdf");
  ASSERT_EQ(marks.across.size(), 4u);
  const double spine_left = marks.across[1] * 72;
  const double spine_right = marks.across[2] * 72;
  int names = 0;
  for (const Word& word : pdf_words(file("card.pdf"))) {
    // The name is also on the front, so only a word lying wholly between the two folds of the
    // spine counts. More than one there, or none, fails the count below.
    if (word.text == "MIXTAPE" && word.left >= spine_left && word.right <= spine_right) {
      ++names;
      // A word turned by a quarter has a box taller than it is wide; upright, MIXTAPE would be
      // wider than tall.
      EXPECT_GT(word.bottom - word.top, word.right - word.left);
      EXPECT_GE(word.top, marks.down[0] * 72);
      EXPECT_LE(word.bottom, marks.down[1] * 72);
    }
  }
  EXPECT_EQ(names, 1);
}

// The front's lines for a name and the titles of sides A and B.
std::vector<std::string> front_lines(const std::string& name, const std::vector<std::string>& a,
                                     const std::vector<std::string>& b) {
  std::vector<std::string> lines{name};
  // The pairs hold pointers so that the title lists are not copied. Numbering starts again at 1
  // for each side: titles {Alpha} and {Beta} give SIDE A, 1. Alpha, SIDE B, 1. Beta after the
  // name.
  for (const auto& [heading, titles] : {std::pair{"SIDE A", &a}, std::pair{"SIDE B", &b}}) {
    lines.push_back(heading);
    for (std::size_t i = 0; i < titles->size(); ++i) {
      lines.push_back(std::to_string(i + 1) + ". " + (*titles)[i]);
    }
  }
  return lines;
}

TEST_F(CardToolTest, EveryTitleOnceInOrderAndNoWordAcrossAFold) {
  std::vector<std::string> short_a;
  std::vector<std::string> short_b;
  for (int i = 1; i <= 30; ++i) {
    // The zero before a single digit keeps all these titles at four characters, Tk01 to Tk30, so
    // that one case is many short lines and the other is few long ones.
    short_a.push_back("Tk" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    short_b.push_back("Sb" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  }
  std::vector<std::string> long_a;
  std::vector<std::string> long_b;
  const std::string filler = "with a great many words that run on past the fold";
  for (int i = 1; i <= 6; ++i) {
    const std::string a = "Aside" + std::to_string(i) + " " + filler;
    const std::string b = "Bside" + std::to_string(i) + " " + filler;
    // "Aside1 " is 7 characters and the filler 49, 56 together, so the cut to 53 takes the last
    // three letters and the title ends in "the f". Each long title therefore has the same length,
    // which the assertion below confirms for the first.
    long_a.push_back((a + " and more to come").substr(0, 53));
    long_b.push_back((b + " and more to come").substr(0, 53));
  }
  ASSERT_EQ(long_a[0].size(), 53u);
  const struct { std::vector<std::string> a, b; } labels[] = {{short_a, short_b}, {long_a, long_b}};
  for (const auto& [a, b] : labels) {
    write("a.lbl", label_bytes("MIXTAPE", a, "LIVE", "A"));
    write("b.lbl", label_bytes("MIXTAPE", b, "", "B"));
    ASSERT_EQ(run_card("a.lbl b.lbl -o card.pdf"), 0) << errors();
    const CardMarks marks = pdf_marks("card.pdf");
    ASSERT_EQ(marks.across.size(), 4u);
    const std::vector<Word> words = pdf_words(file("card.pdf"));
    // Comparing the whole list makes order, repetition and wrapping count at once: a title broken
    // over two rows would give an extra line, and side A's LIVE would show up as one if it were
    // drawn on the front.
    EXPECT_EQ(panel_lines(words, marks.across[2] * 72, marks.across[3] * 72),
              front_lines("MIXTAPE", a, b))
        << a.front();
    for (const Word& word : words) {
      for (const double edge : marks.across) {
        // Both comparisons are strict, so a word may touch a fold but not lie on both sides of it.
        // This covers the words of every panel, not just the front.
        EXPECT_FALSE(word.left < edge * 72 && word.right > edge * 72) << word.text;
      }
      EXPECT_GE(word.left, marks.across.front() * 72) << word.text;
      EXPECT_LE(word.right, marks.across.back() * 72) << word.text;
      EXPECT_GE(word.top, marks.down[0] * 72) << word.text;
      EXPECT_LE(word.bottom, marks.down[1] * 72) << word.text;
    }
  }
}

TEST_F(CardToolTest, APanelThatCannotFitIsNamedAndNothingIsWritten) {
  const struct {
    const char* options;
    const char* panel;
  } cases[] = {{"--min-size 30", "the spine panel overflows by 0.45 in at 30 pt"},
               {"--min-size 30 --spine name --layout four-panel", "the spine panel"}};
  // The first case pins the amount and the size in the message; the second asks only that the
  // spine is named, since its layout and spine text differ.
  for (const auto& [options, panel] : cases) {
    EXPECT_EQ(run_card(std::string("mixtape.lbl ") + options + " -o card.pdf"), 1) << options;
    const std::string said = errors();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(panel), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(file("card.pdf")));
  }
}

TEST_F(CardToolTest, BadInputGetsOneLineAndNoFile) {
  write("short.lbl", cassette::testing::label_file({"MIXTAPE", "1. Alpha"}));
  // Nothing ever opens the other end of this FIFO, so a tool that opened it for reading in the
  // ordinary way would wait until the time limit killed it, and run_card would then return -1
  // instead of 1.
  ASSERT_EQ(mkfifo(file("pipe.lbl").c_str(), 0600), 0);
  fs::create_directories(file("folder.lbl"));
  const Refusal cases[] = {
      {"short.lbl -o card.pdf", 1, "'short.lbl' is not a whole label file: Input past end"},
      {"missing.lbl -o card.pdf", 1, "cannot read 'missing.lbl': No such file or directory"},
      {"folder.lbl -o card.pdf", 1, "cannot read 'folder.lbl': it is not a file"},
      {"pipe.lbl -o card.pdf", 1, "cannot read 'pipe.lbl': it is not a file"},
      {"mixtape.lbl --font 'No Such Font Family' -o card.pdf", 1, "is not installed"},
      {"mixtape.lbl --layout nothing -o card.pdf", 1, "no card layout is called 'nothing'"},
      {"mixtape.lbl --titles inside -o card.pdf", 2, "has no inside panel"},
      {"mixtape.lbl -o card.txt", 2, "cannot tell the kind of 'card.txt'"},
      {"mixtape.lbl mixtape.lbl mixtape.lbl -o card.pdf", 2, "at most two label files"},
      {"-o card.pdf", 2, "no label file"},
      {"mixtape.lbl --min-size 0 -o card.pdf", 2, "is not a size from 1 to 72 points"},
      {"mixtape.lbl --copies 0 -o card.pdf", 2, "is not a count of cards"},
      {"mixtape.lbl --paper legal -o card.pdf", 2, "is not Letter or A4"},
      {"mixtape.lbl --bleed red -o card.pdf", 2, "is not a colour"},
      {"mixtape.lbl --font dot-matrix --charset latin1 -o card.pdf", 2, "is not mx80 or pc437"},
  };
  expect_refusals(cases);
}

TEST_F(CardToolTest, TheUsersLayoutsAddToTheShippedOnes) {
  fs::create_directories(directory_ / "home/.config/cassette-label");
  // An entry with a shipped name replaces that layout in its place, so standard stays first with
  // its back now 0.75 inch. A new name goes to the end, which is why slim is looked for at back().
  // Three shipped layouts and slim make at least four.
  write("home/.config/cassette-label/card-layouts",
        "standard 4 back=0.75 spine=0.5 front=2.5625 -- my own\nslim 3.9 spine=0.4 front=2.5\n");
  const std::vector<Layout> found = layouts();
  ASSERT_GE(found.size(), 4u);
  EXPECT_EQ(found[0].panels, (std::vector<double>{0.75, 0.5, 2.5625}));
  EXPECT_EQ(found.back().name, "slim");
  ASSERT_EQ(run_card("mixtape.lbl --layout slim -r 200 -o slim.png"), 0) << errors();
  expect_card_shape(card_marks(Raster(file("slim.png")), raster_dpi), found.back(), "slim");

  write("home/.config/cassette-label/card-layouts", "broken 4 front=2\n");
  EXPECT_EQ(run_card("mixtape.lbl -o card.pdf"), 1);
  EXPECT_NE(errors().find("card-layouts:1: a card needs a front and a spine"), std::string::npos)
      << errors();
}

std::string without_blanks(std::string text) {
  // The parameter is unsigned char because isspace is undefined for negative values, which the
  // bytes of UTF-8 letters are wherever char is signed.
  std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
  return text;
}

// Real text in either font, the PC characters of the file as their Unicode characters: 82 is
// e with an acute accent, E1 the sharp s, 9C the pound sign.
TEST_F(CardToolTest, RealTextInThePdfAndTheSvg) {
  // Some literals are split because a hex escape takes in every hex digit that follows: \xE1
  // directly before the e of "Strae", or \x9C before the 5, would be read as one longer escape.
  // After \x90 the space ends it, so the name needs no split.
  write("cafe.lbl", label_bytes("CAF\x90 MIXTAPE",
                                {"Caf\x82",
                                 "Stra\xE1"
                                 "e",
                                 "\x9C"
                                 "5 Song"},
                                "LIVE", "A"));
  const std::vector<std::string> words = {"CAFÉ MIXTAPE", "SIDE A",     "1. Café",
                                          "2. Straße",    "3. £5 Song", "LIVE"};
  for (const char* font : {"'DejaVu Sans'", "dot-matrix"}) {
    ASSERT_EQ(run_card(std::string("cafe.lbl --font ") + font + " -o card.pdf"), 0) << errors();
    // In the order drawn, and the characters alone: pdftotext gives each character turned
    // along the spine a line of its own.
    const std::string text =
        without_blanks(command_output("pdftotext -raw '" + file("card.pdf").string() + "' -"));
    for (const std::string& word : words) {
      EXPECT_NE(text.find(without_blanks(word)), std::string::npos)
          << font << ": " << word << " in " << text;
    }
    // Each character in a box of its line, which no box of another line overlaps.
    EXPECT_EQ(preview::testing::overlapping_words(pdf_words(file("card.pdf"))),
              std::vector<std::string>{})
        << font;
    ASSERT_EQ(run_card(std::string("cafe.lbl --font ") + font + " -o card.svg"), 0) << errors();
    const std::string svg = contents(file("card.svg"));
    for (const std::string& word : {words[1], words[2], words[4]}) {
      EXPECT_NE(svg.find(">" + word + "<"), std::string::npos) << font << ": " << word;
    }
    // The name on the front, and turned along the spine.
    const std::regex name(R"re(<text [^>]*?(transform="rotate\(90 [^>]*)?>CAFÉ MIXTAPE</text>)re");
    // Group 1 matches only when the text element has the rotation, so each hit records whether
    // that copy is turned. Sorting makes the drawing order irrelevant: one upright and one turned
    // copy give {false, true}, while two upright ones, a third copy or a missing one differ.
    std::vector<bool> turned;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), name); it != std::sregex_iterator();
         ++it) {
      turned.push_back((*it)[1].matched);
    }
    std::sort(turned.begin(), turned.end());
    EXPECT_EQ(turned, (std::vector<bool>{false, true})) << font;
  }
}

// The dot-matrix card draws every letter the label holds, each in its cell as a reader finds
// it: the PC character set's, as an ordinary printer prints them; with --charset mx80 the
// MX-80's, which prints nothing for them.
TEST_F(CardToolTest, TheDotMatrixCardDrawsEveryLetter) {
  write("accents.lbl", label_bytes("\x90T\x90", {"Caf\x82", "M\x81ller", "Ni\xA4o"}, "", "A"));
  constexpr int dpi = 300;
  for (const char* charset : {"", "--charset pc437", "--charset mx80"}) {
    SCOPED_TRACE(charset);
    ASSERT_EQ(run_card("accents.lbl --font dot-matrix " + std::string(charset) + " -o card.pdf"), 0)
        << errors();
    ASSERT_EQ(std::system(("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" +
                           file("card.pdf").string() + "' '" + file("card").string() + "'")
                              .c_str()),
              0);
    const Raster raster(file("card.png"));
    const bool mx80 = std::string(charset).ends_with("mx80");
    std::string found;
    for (const preview::testing::CharacterBox& cell :
         preview::testing::character_boxes(pdf_words(file("card.pdf")))) {
      // Characters are joined without separators, so a whole word can be searched for even though
      // each letter has a cell of its own.
      found += cell.character;
      // A blank cell has nothing to strike, so only the others must show ink. The box is turned
      // into pixels with dpi, which must be the resolution given to pdftoppm above.
      if (cell.character != " ") {
        EXPECT_GT(preview::testing::ink_within(raster, cell.box, dpi), 0) << cell.character;
      }
    }
    // The name twice, on the front and along the spine; the 'ñ' the MX-80's italic '$'.
    for (const char* letters : {"ÉTÉ", "Café", "Müller", "Niño"}) {
      // Comparing two truth values tests both directions: the accented words must be there with
      // the PC set and must be absent with the MX-80's.
      EXPECT_EQ(found.find(letters) != std::string::npos, !mx80) << letters << " in " << found;
    }
    // The ñ is byte A4, which is 80 hex above 24, the code of '$'; so Niño is found as Ni$o.
    if (mx80) {
      EXPECT_NE(found.find("Ni$o"), std::string::npos) << found;
    }
  }
}

// The dots of the name's letters on the card, at a scale and place found from their ink, are
// the dots the preview strikes for them: ink at each, paper where there is none.
TEST_F(CardToolTest, TheDotMatrixFontStrikesThePreviewsDots) {
  constexpr int dpi = 600;
  ASSERT_EQ(run_card("mixtape.lbl --font dot-matrix -r 600 -o card.png"), 0) << errors();
  const Raster raster(file("card.png"));
  const CardMarks marks = card_marks(raster, dpi);
  ASSERT_EQ(marks.across.size(), 4u);
  // The name is the first ink on the front, below its top edge.
  const int left = static_cast<int>((marks.across[2] + 0.03) * dpi);
  // The insets, 18 pixels at the fold and 6 at the cut, keep ink lying on the edges themselves out
  // of the search for the name.
  const int right = static_cast<int>((marks.across[3] - 0.01) * dpi);
  const auto row_has_ink = [&](int y) {
    for (int x = left; x < right; ++x) {
      if (raster.ink(x, y)) {
        return true;
      }
    }
    return false;
  };
  int top = static_cast<int>((marks.down[0] + 0.01) * dpi);
  while (!row_has_ink(top)) {
    ++top;
  }
  int bottom = top;
  // Rows of dots may be parted by a little paper, so up to two blank rows are bridged. With ink in
  // row 100 and next in row 103 the walk goes on; with rows 101 to 103 blank it stops at 100,
  // which is itself an inked row.
  while (row_has_ink(bottom + 1) || row_has_ink(bottom + 2) || row_has_ink(bottom + 3)) {
    ++bottom;
  }
  // The bounds start reversed, so the first inked pixel sets both of them.
  int ink_left = right;
  int ink_right = left;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (raster.ink(x, y)) {
        ink_left = std::min(ink_left, x);
        ink_right = std::max(ink_right, x);
      }
    }
  }

  preview::Style bold;
  bold.emphasised = true;
  const double advance =
      static_cast<double>(preview::character_width(bold)) / preview::horizontal_units_per_inch;
  std::vector<preview::Dot> dots;
  const std::string name = "MIXTAPE";
  for (std::size_t i = 0; i < name.size(); ++i) {
    for (const preview::Dot& dot : preview::character_dots(name[i], bold)) {
      // Each letter's dots are moved right by whole advances, in inches, which puts all seven
      // letters in one coordinate system starting at the first cell.
      dots.push_back({dot.x + static_cast<double>(i) * advance, dot.y});
    }
  }
  double min_x = dots[0].x, max_x = dots[0].x, min_y = dots[0].y, max_y = dots[0].y;
  for (const preview::Dot& dot : dots) {
    min_x = std::min(min_x, dot.x);
    max_x = std::max(max_x, dot.x);
    min_y = std::min(min_y, dot.y);
    max_y = std::max(max_y, dot.y);
  }
  const double diameter = preview::dot_diameter;
  // Dot positions are centres, so the ink reaches half a diameter past the outermost ones on
  // either side, one diameter in all. The 1 counts both end pixels. The result is pixels per inch
  // of the printer's own type size, and the height must give the same scale within 3%, or the
  // letters are stretched.
  const double scale = (ink_right - ink_left + 1) / (max_x - min_x + diameter);
  EXPECT_NEAR((bottom - top + 1) / (max_y - min_y + diameter), scale, scale * 0.03);
  const auto pixel = [&](double x, double y) {
    // The ink starts at the outer edge of the first dot, so half a diameter is added to land on
    // its centre.
    return std::pair{static_cast<int>(ink_left + (x - min_x + diameter / 2) * scale),
                     static_cast<int>(top + (y - min_y + diameter / 2) * scale)};
  };
  for (const preview::Dot& dot : dots) {
    const auto [x, y] = pixel(dot.x, dot.y);
    EXPECT_TRUE(raster.ink(x, y)) << "no dot at " << dot.x << ", " << dot.y;
  }
  // Every place of the cells' grid that no dot reaches is paper.
  const double half_dot = advance / 12;
  int blanks = 0;
  // The small allowance keeps the last row and column in the loop when repeated adding has drifted
  // slightly past the maximum.
  for (double y = min_y; y <= max_y + 1e-9; y += 1.0 / 72) {
    for (double x = min_x; x <= max_x + 1e-9; x += half_dot) {
      // A dot covers only half a diameter around its centre. Leaving out a full diameter gives a
      // margin for blended edges and for the rounding to whole pixels.
      const bool near_a_dot = std::any_of(dots.begin(), dots.end(), [&](const preview::Dot& dot) {
        return std::hypot(dot.x - x, dot.y - y) < diameter;
      });
      if (!near_a_dot) {
        const auto [px, py] = pixel(x, y);
        EXPECT_FALSE(raster.ink(px, py)) << "ink at " << x << ", " << y;
        ++blanks;
      }
    }
  }
  // Without this count the paper check would pass even if every place had been skipped as too near
  // a dot.
  EXPECT_GT(blanks, 50);
}

// From a playlist to the card: the label maker splits twelve tracks of seven minutes over the
// sides of a C90, six and six, and the card shows both sides' titles as the labels hold them.
TEST_F(CardToolTest, TheLabelsOfTheLabelMakerMakeTheirCard) {
  std::string list;
  std::vector<std::string> side_a;
  std::vector<std::string> side_b;
  for (int i = 1; i <= 12; ++i) {
    const std::string title = "Track " + std::to_string(i);
    // A C90 has 45 minutes a side: six tracks take 42 and a seventh would make 49, so the split
    // after Track 6 is forced by the lengths.
    list += "7:00\t" + title + "\n";
    (i <= 6 ? side_a : side_b).push_back(title);
  }
  write("road.txt", list);
  ASSERT_EQ(std::system(("cd '" + directory_.string() +
                         "' && '" MAKE_TOOL "' --tape C90 --name 'ROAD TRIP' road.txt 2>make.txt")
                            .c_str()),
            0)
      << contents(file("make.txt"));
  ASSERT_EQ(run_card("ROADTRIA.lbl ROADTRIB.lbl -o card.pdf"), 0) << errors();

  const CardMarks marks = pdf_marks("card.pdf");
  ASSERT_EQ(marks.across.size(), 4u);
  const std::vector<Word> words = pdf_words(file("card.pdf"));
  // Side B is numbered from 1 again, so Track 7 is expected as "1. Track 7".
  EXPECT_EQ(panel_lines(words, marks.across[2] * 72, marks.across[3] * 72),
            front_lines("ROAD TRIP", side_a, side_b));
  // Along the spine, each word is a line of its own for poppler.
  EXPECT_EQ(panel_lines(words, marks.across[1] * 72, marks.across[2] * 72),
            (std::vector<std::string>{"ROAD", "TRIP"}));
}

TEST_F(CardToolTest, AnInterruptedRunLeavesNoFile) {
  for (const char* signal : {"TERM", "KILL"}) {
    // Starting over removes the home directory made by SetUp and whatever the previous signal
    // left, so that the listing at the end can be compared with exactly two names.
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    write("mixtape.lbl", cassette::testing::golden_file("mixtape.lbl"));
    // The old content shows whether the tool touches the target before its drawing is complete.
    write("card.pdf", "before");
    // The signal comes once the tool has its temporary file open in the directory, unnamed (as
    // #INODE) or under a hidden name, or not at all if the run has ended.
    const std::string command =
        "cd '" + directory_.string() +
        "' || exit; '" CARD_TOOL
        "' mixtape.lbl --copies 100000 -o card.pdf 2>/dev/null & tool=$!; "
        "while kill -0 $tool 2>/dev/null && ! ls -l /proc/$tool/fd 2>/dev/null | grep -Eq -- '-> " +
        directory_.string() + "/(#|\\.card\\.pdf\\.)'; do sleep 0.01; done; kill -" + signal +
        " $tool; wait $tool 2>/dev/null; echo $?";
    // The shell reports a process ended by a signal as 128 plus its number: 143 for TERM (15), 137
    // for KILL (9). The 100000 copies keep the tool busy long enough to be caught; a run that
    // finished first would give another status. KILL leaves no chance to tidy up, so a temporary
    // file that had a name by then would appear in the listing.
    EXPECT_EQ(command_output(command), std::string(signal) == "TERM" ? "143\n" : "137\n") << signal;
    EXPECT_EQ(contents(file("card.pdf")), "before") << signal;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"card.pdf", "mixtape.lbl"})) << signal;
  }
}

// The user's layouts are read on every run: only a regular file of at most 1 MiB. Anything else
// is left out with a note, and the run goes on with the shipped layouts; none waits on it (a
// FIFO) or fills the memory with it (/dev/zero).
TEST_F(CardToolTest, AUsersLayoutsFileThatIsNoFileIsLeftOutWithANote) {
  const fs::path user_file = directory_ / "home/.config/cassette-label/card-layouts";
  fs::create_directories(user_file.parent_path());
  const struct {
    const char* what;
    std::function<void()> make;
    const char* why;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(user_file.c_str(), 0600), 0); }, "not a regular file"},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", user_file); },
       "not a regular file"},
      {"a directory", [&] { fs::create_directory(user_file); }, "not a regular file"},
      {"a file of 1 MiB and a byte",
       [&] { std::ofstream(user_file) << std::string((1 << 20) + 1, '#'); }, "larger than 1 MiB"},
  };
  for (const auto& [what, make, why] : cases) {
    // The previous case left a FIFO, a link or a directory here, and the next one cannot be made
    // over it. For the link this removes the link itself, not /dev/zero.
    fs::remove_all(user_file);
    make();
    const std::string note = "cassette-label-card: note: the card layouts '" + user_file.string() +
                             "' are not read: it is " + why + "\n";
    EXPECT_EQ(layouts().size(), 3u) << what;
    // Each run writes stderr.txt anew, so equality means the note appears once and nothing else
    // does, both when listing and when drawing.
    EXPECT_EQ(errors(), note) << what;
    EXPECT_EQ(run_card("mixtape.lbl -o card.pdf"), 0) << what;
    EXPECT_EQ(errors(), note) << what;
    EXPECT_TRUE(fs::exists(file("card.pdf"))) << what;
  }
}

TEST_F(CardToolTest, TheUsersLayoutNamesAreListedWithTheirControlCharactersVisible) {
  fs::create_directories(directory_ / "home/.config/cassette-label");
  write("home/.config/cassette-label/card-layouts",
        "red\x1b[31m 4 spine=0.5 front=2.5 -- rings \x07 the bell\n");
  EXPECT_EQ(run_card("--list-layouts"), 0) << errors();
  // A control character is shown as a caret and the character 40 hex above it: 1B becomes ^[ and
  // 07 becomes ^G. The [31m after the escape was ordinary text already, hence the two brackets in
  // a row. The width of 3 is 0.5 plus 2.5.
  EXPECT_NE(output().find("\nred^[[31m  (3 x 4 in: spine=0.5 front=2.5)  rings ^G the bell\n"),
            std::string::npos)
      << output();
  // Neither raw byte may appear anywhere in the list, not just in the line checked above.
  EXPECT_EQ(output().find_first_of("\x1b\x07"), std::string::npos);
}

// Whoever may not enter the directory of the user's layouts (HOME of another user) has none:
// the run goes on without a word. The superuser enters every directory, so it runs the tool
// as nobody.
TEST_F(CardToolTest, ALayoutsDirectoryThatCannotBeEnteredIsPassedOver) {
  const fs::path config = directory_ / "home/.config";
  fs::create_directories(config / "cassette-label");
  write("home/.config/cassette-label/card-layouts", "mine 4 spine=0.5 front=2.5\n");
  fs::permissions(config, fs::perms::none);
  const std::string someone_else =
      ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  EXPECT_EQ(run_card("--list-layouts", someone_else), 0) << errors();
  EXPECT_EQ(errors(), "");
  EXPECT_NE(output().find("standard  ("), std::string::npos) << output();
  EXPECT_EQ(output().find("mine"), std::string::npos) << output();
  // The access has to come back before TearDown, which otherwise could not empty the directory as
  // an ordinary user. The checks above are EXPECTs, which do not leave the test early, so a
  // failure still reaches this line.
  fs::permissions(config, fs::perms::owner_all);
}

TEST_F(CardToolTest, StandardOutputOnAFullDeviceFailsTheRun) {
  for (const char* arguments : {"--list-layouts", "--help", "mixtape.lbl -o - --format pdf",
                                "mixtape.lbl -o - --format png", "mixtape.lbl -o - --format svg"}) {
    // Opening /dev/full succeeds and each write to it fails for lack of space. Short output such
    // as the list can sit in a buffer until the end, so the tool has to notice a failure of the
    // last flush as well.
    EXPECT_EQ(run_card(arguments, "", "/dev/full"), 1) << arguments;
    EXPECT_EQ(errors(),
              "cassette-label-card: cannot write to standard output: No space left on device\n")
        << arguments;
  }
}

TEST_F(CardToolTest, APngTooLargeToDrawNamesTheCardsOwnOptions) {
  // The sheets are stacked in one image: 8.5 inches at 1200 dpi is 10200 pixels across, and 50000
  // sheets of two cards, each 11 x 1200 = 13200 pixels high, make 660000000 down.
  EXPECT_EQ(run_card("mixtape.lbl --copies 100000 --dpi 1200 -o card.png"), 1);
  EXPECT_EQ(errors(),
            "cassette-label-card: the PNG would be 10200 x 660000000 pixels, more than can be "
            "drawn: choose fewer --copies, or a lower --dpi\n");
  EXPECT_FALSE(fs::exists(file("card.png")));
}

}  // namespace
}  // namespace cassette::card::testing
