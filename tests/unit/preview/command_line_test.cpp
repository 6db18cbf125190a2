/*
 * Checks how the preview program reads its arguments, without starting it: each test hands a list
 * of words to parse_command_line and looks at the options, the task or the UsageError that comes
 * back. The first test ties the option table to the manual page and the help text, so that an
 * option cannot be added to the table alone. The last two follow a page range from its text,
 * counted from 1, to the page indexes it selects, counted from 0. No test leaves state for
 * another.
 */
#include "preview/cli/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "output/tool_error.h"
#include "preview/cli/page_range.h"

namespace cassette::preview::testing {
namespace {

// Takes a vector so that a test can write its arguments in braces; the program's own name is not
// among them.
CommandLine parse(std::vector<std::string_view> arguments) {
  return parse_command_line(arguments);
}

// The manual lists the options of the table that the parser and the help take, in its order:
// the long name of each entry of its OPTIONS section.
TEST(CommandLine, TheManualListsEveryOptionOfTheTable) {
  std::ifstream manual(PREVIEW_MANUAL);
  ASSERT_TRUE(manual);
  std::vector<std::string> listed;
  // in_options holds from ".SH OPTIONS" to the next heading. entry holds for the one line after
  // ".TP", where the manual puts the names of an option, so options mentioned in running text are
  // not picked up.
  bool in_options = false;
  bool entry = false;
  // The manual's source writes a hyphen as \-, so this finds \-\-list\-sheets and captures
  // list\-sheets; the replacement below turns that into --list-sheets.
  const std::regex long_name(R"(\\-\\-([a-z\\-]+))");
  for (std::string line; std::getline(manual, line);) {
    if (line.starts_with(".SH")) {
      in_options = line == ".SH OPTIONS";
    } else if (in_options && line == ".TP") {
      entry = true;
    } else if (entry) {
      entry = false;
      std::smatch match;
      if (std::regex_search(line, match, long_name)) {
        listed.push_back("--" + std::regex_replace(match[1].str(), std::regex(R"(\\-)"), "-"));
      }
    }
  }
  // The lists are compared as they stand, so a different order fails as well as a missing name.
  const std::vector<std::string_view> names = option_names();
  EXPECT_EQ(listed, std::vector<std::string>(names.begin(), names.end()));
  for (const std::string_view name : names) {
    EXPECT_NE(help_text().find(name), std::string_view::npos) << name;
  }
}

// The defaults that the manual page and the README promise.
TEST(CommandLine, DefaultsAreTheDocumentedOnes) {
  const PreviewOptions options = parse({"lpt1.prn", "-o", "label.pdf"}).options;
  EXPECT_EQ(options.input, "lpt1.prn");
  EXPECT_EQ(options.output, "label.pdf");
  // No --format is given, so the format comes from the ending of label.pdf.
  EXPECT_EQ(options.format, OutputFormat::pdf);
  EXPECT_EQ(options.pages, (PageRange{1, std::nullopt}));
  EXPECT_EQ(options.dots_per_inch, 300);
  EXPECT_EQ(options.charset, Charset::mx80);
  EXPECT_EQ(options.stock.kind, StockKind::labels);
  EXPECT_DOUBLE_EQ(options.stock.label.width, 3.7);
  EXPECT_DOUBLE_EQ(options.stock.label.height, 1.75);
  EXPECT_TRUE(options.sheet.empty());
  EXPECT_FALSE(options.calibrate);
}

// Mixes the ways to give a value: after "=", as the next word, and by a short name. The ending
// .PNG counts in capitals too, and "-" as input is stored as an empty name.
TEST(CommandLine, EveryOption) {
  const PreviewOptions options =
      parse({"--output=out.PNG", "--pages", "2-3", "-r", "150", "--charset", "pc437",
             "--stock=plain", "--label", "94x44.45mm", "-"})
          .options;
  EXPECT_EQ(options.input, "");
  EXPECT_EQ(options.format, OutputFormat::png);
  EXPECT_EQ(options.pages, (PageRange{2, 3}));
  EXPECT_EQ(options.dots_per_inch, 150);
  EXPECT_EQ(options.charset, Charset::pc437);
  EXPECT_EQ(options.stock.kind, StockKind::plain);
  // Sizes are kept in inches, and the unit at the end covers both numbers: 94 mm is about 3.70 and
  // 44.45 mm is 1.75. The tolerance allows for rounding in the division.
  EXPECT_NEAR(options.stock.label.width, 94 / 25.4, 1e-12);
  EXPECT_NEAR(options.stock.label.height, 1.75, 1e-12);
}

// Standard output has no ending to take a format from, so "-o -" needs --format. Label 11 becomes
// index 10, and the "mm" after the second offset holds for the first one too.
TEST(CommandLine, SheetOptions) {
  const PreviewOptions options = parse({"-o", "-", "--format", "pdf", "--sheet", "Begalabel M-1000",
                                        "--first", "11", "--offset=1.5,-2mm", "--outlines"})
                                     .options;
  EXPECT_EQ(options.output, "-");
  EXPECT_EQ(options.format, OutputFormat::pdf);
  EXPECT_EQ(options.sheet, "Begalabel M-1000");
  EXPECT_EQ(options.printing.first_label, 10u);
  EXPECT_NEAR(options.printing.offset_x, 1.5 / 25.4, 1e-12);
  EXPECT_NEAR(options.printing.offset_y, -2 / 25.4, 1e-12);
  EXPECT_TRUE(options.printing.outlines);
  // --format wins over the name's ending.
  EXPECT_EQ(parse({"-o", "out.pdf", "--format", "svg"}).options.format, OutputFormat::svg);
  EXPECT_TRUE(parse({"-o", "c.pdf", "--sheet", "Kingdom L", "--calibrate"}).options.calibrate);
}

TEST(CommandLine, ListSheetsTakesAnOptionalWord) {
  EXPECT_EQ(parse({"--list-sheets"}).task, Task::list_sheets);
  EXPECT_EQ(parse({"--list-sheets"}).list_word, "");
  EXPECT_EQ(parse({"--list-sheets", "cassette"}).list_word, "cassette");
  EXPECT_EQ(parse({"--list-sheets=tape"}).list_word, "tape");
}

// After "--" a word that starts with a hyphen is a file name and no longer an option.
TEST(CommandLine, StandardInputWhenNoInputIsNamed) {
  EXPECT_EQ(parse({"-o", "a.svg"}).options.input, "");
  EXPECT_EQ(parse({"-o", "a.svg", "--", "-odd-name.prn"}).options.input, "-odd-name.prn");
}

// Help comes before the rest is judged: neither the unknown --bogus nor the missing -o is an error
// here, though a missing -o is refused in other command lines.
TEST(CommandLine, HelpAndVersionNeedNothingElse) {
  EXPECT_EQ(parse({"--help"}).task, Task::help);
  EXPECT_EQ(parse({"-h", "--bogus"}).task, Task::help);
  EXPECT_EQ(parse({"-V"}).task, Task::version);
  EXPECT_TRUE(version_text().starts_with("cassette-label-preview "));
}

// Several cases sit at an edge: 49 and 1201 dots are refused, and so is a range that runs
// backwards. "nan" and "inf" are there because common number parsers accept them, and a comparison
// with nan is false, so a plain test against a limit can let it through. --first, --calibrate and
// --outlines are refused without --sheet, and --stock plain is refused with it.
TEST(CommandLine, RefusedCommandLines) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"in.prn"},
      {"in.prn", "-o", "out.jpg"},
      {"in.prn", "-o", "out"},
      {"in.prn", "-o"},
      {"in.prn", "-o", "a.pdf", "--pages", "0"},
      {"in.prn", "-o", "a.pdf", "--pages", "3-2"},
      {"in.prn", "-o", "a.pdf", "--dpi", "49"},
      {"in.prn", "-o", "a.pdf", "--dpi", "1201"},
      {"in.prn", "-o", "a.pdf", "--dpi", "300dpi"},
      {"in.prn", "-o", "a.pdf", "--stock", "paper"},
      {"in.prn", "-o", "a.pdf", "--charset", "PC437"},
      {"in.prn", "-o", "a.pdf", "--label", "3.7"},
      {"in.prn", "-o", "a.pdf", "--label", "0.1x1"},
      {"in.prn", "-o", "a.pdf", "--label", "3x1cm"},
      {"in.prn", "-o", "a.pdf", "--label", "nanxnan"},
      {"in.prn", "-o", "a.pdf", "--label", "infx1"},
      {"in.prn", "-o", "a.pdf", "--label", "-3.7x-1.75"},
      {"in.prn", "-o", "a.pdf", "--label", "0x0"},
      {"in.prn", "-o", "a.pdf", "--colour"},
      {"one.prn", "two.prn", "-o", "a.pdf"},
      {"in.prn", "-o", "-"},
      {"in.prn", "-o", "a.pdf", "--format", "jpg"},
      {"in.prn", "-o", "a.pdf", "--first", "2"},
      {"in.prn", "-o", "a.pdf", "--calibrate"},
      {"in.prn", "-o", "a.pdf", "--outlines"},
      {"in.prn", "-o", "a.pdf", "--sheet", "Kingdom L", "--first", "0"},
      {"in.prn", "-o", "a.pdf", "--sheet", "Kingdom L", "--offset", "1"},
      {"in.prn", "-o", "a.pdf", "--sheet", "Kingdom L", "--offset", "3,0"},
      {"in.prn", "-o", "a.pdf", "--sheet", "Kingdom L", "--offset", "nan,nan"},
      {"in.prn", "-o", "a.pdf", "--sheet", "Kingdom L", "--offset", "0,-infmm"},
      {"in.prn", "-o", "a.pdf", "--sheet", "Kingdom L", "--stock", "plain"},
  };
  for (const auto& arguments : cases) {
    std::string line;
    for (const std::string_view argument : arguments) {
      line += std::string(argument) + " ";
    }
    EXPECT_THROW(parse(arguments), UsageError) << line;
  }
}

// "4-" leaves the end open, while "2-2" is a range of one page. A number too large for its type is
// refused, not wrapped round to some other page.
TEST(PageRange, Parsing) {
  const std::pair<std::string_view, std::optional<PageRange>> cases[] = {
      {"3", PageRange{3, 3}},
      {"2-5", PageRange{2, 5}},
      {"4-", PageRange{4, std::nullopt}},
      {"2-2", PageRange{2, 2}},
      {"", std::nullopt},
      {"-3", std::nullopt},
      {"0-2", std::nullopt},
      {"5-4", std::nullopt},
      {"1-2-3", std::nullopt},
      {"x", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& [text, range] : cases) {
    EXPECT_EQ(parse_page_range(text), range) << text;
  }
}

// Pages 3 to 9 of 4 give indexes 2 to 3, and true says that the range asked for more than there
// is; an open end does not set it. A range that starts past the last page selects nothing and
// throws.
TEST(PageRange, Selection) {
  EXPECT_EQ(select_pages({1, std::nullopt}, 4), (PageSelection{0, 3, false}));
  EXPECT_EQ(select_pages({2, 3}, 4), (PageSelection{1, 2, false}));
  EXPECT_EQ(select_pages({3, 9}, 4), (PageSelection{2, 3, true}));
  EXPECT_THROW(select_pages({5, 5}, 4), output::ToolError);
}

}  // namespace
}  // namespace cassette::preview::testing
