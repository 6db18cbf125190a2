// The built cassette-label-card run as a user would, and what measures the cards it draws: the
// raster of a PNG and of the PDF, and the PDF's words as poppler finds them.
#pragma once

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <span>
#include <string>
#include <vector>

#include "../preview/read_back.h"
#include "authoring/title_lines.h"
#include "golden_files.h"

namespace cassette::card::testing {

namespace fs = std::filesystem;
using preview::testing::command_output;
using preview::testing::contents;

inline constexpr double tolerance = 0.01;  // inches
inline constexpr int raster_dpi = 200;
// What fontconfig keeps is no leak of the tool's, for a build that looks for leaks.
inline constexpr const char* leak_rules =
    "LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:"
    "suppressions=" CARD_LEAK_RULES "\"";

// A label file as the label entry writes it for these answers.
inline std::string label_bytes(const std::string& name, const std::vector<std::string>& titles,
                               const std::string& bottom, const std::string& side) {
  std::vector<Text> numbered;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    numbered.push_back(number_title(Number::exact(static_cast<double>(i + 1)), titles[i]));
  }
  std::vector<std::string> lines{name};
  for (const Text& line : pack_titles(numbered)) {
    lines.push_back(line);
  }
  lines.insert(lines.end(), {bottom, "", side});
  return cassette::testing::label_file(lines);
}

using preview::testing::Raster;

// The middles of the runs of ink along a row or a column, in pixels.
template <typename Ink>
inline std::vector<double> runs(int length, const Ink& ink) {
  std::vector<double> middles;
  for (int i = 0; i < length;) {
    if (!ink(i)) {
      ++i;
      continue;
    }
    const int start = i;
    while (i < length && ink(i)) {
      ++i;
    }
    middles.push_back((start + i - 1) / 2.0);
  }
  return middles;
}

// Where the marks outside the first card put its edges and folds, in inches from the page's
// top left corner: the ticks above it give the left edge, the folds and the right edge; the
// marks beside it the top and the bottom edges.
struct CardMarks {
  std::vector<double> across;
  std::vector<double> down;
};

inline CardMarks card_marks(const Raster& raster, int dpi) {
  int top = 0;
  while (top < raster.height() &&
         runs(raster.width(), [&](int x) { return raster.ink(x, top); }).empty()) {
    ++top;
  }
  int left = 0;
  while (left < raster.width() &&
         runs(raster.height(), [&](int y) { return raster.ink(left, y); }).empty()) {
    ++left;
  }
  const int middle = static_cast<int>(3.0 / 32 * dpi);  // half a mark
  CardMarks marks;
  for (const double x : runs(raster.width(), [&](int x) { return raster.ink(x, top + middle); })) {
    marks.across.push_back((x + 0.5) / dpi);
  }
  for (const double y :
       runs(raster.height(), [&](int y) { return raster.ink(left + middle, y); })) {
    marks.down.push_back((y + 0.5) / dpi);
  }
  return marks;
}

using Word = preview::testing::PdfWord;

// The words of the first page: the card's own, without a duplex page's.
inline std::vector<Word> pdf_words(const fs::path& pdf) {
  std::vector<Word> words = preview::testing::pdf_words(pdf);
  std::erase_if(words, [](const Word& word) { return word.page != 1; });
  return words;
}

// The lines of text between two x positions (points), column by column, each top to bottom:
// words on one row are one line unless a gap wider than a space parts them.
inline std::vector<std::string> panel_lines(const std::vector<Word>& words, double left,
                                            double right) {
  struct Line {
    int column;
    double top;
    double right;
    std::string text;
  };
  std::vector<Word> inside;
  std::copy_if(words.begin(), words.end(), std::back_inserter(inside),
               [&](const Word& word) { return word.left >= left && word.right <= right; });
  std::sort(inside.begin(), inside.end(), [](const Word& a, const Word& b) {
    return std::abs(a.top - b.top) > 0.5 ? a.top < b.top : a.left < b.left;
  });
  std::vector<Line> lines;
  const double middle = (left + right) / 2;
  for (const Word& word : inside) {
    if (!lines.empty() && std::abs(lines.back().top - word.top) <= 0.5 &&
        word.left - lines.back().right < (word.bottom - word.top) / 2) {
      lines.back().text += " " + word.text;
      lines.back().right = word.right;
    } else {
      lines.push_back({word.left < middle ? 0 : 1, word.top, word.right, word.text});
    }
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& a, const Line& b) { return a.column < b.column; });
  std::vector<std::string> texts;
  for (const Line& line : lines) {
    texts.push_back(line.text);
  }
  return texts;
}

struct Layout {
  std::string name;
  double height = 0;
  std::vector<double> panels;  // widths from the back flap's outer edge
};

class CardToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("card-tool-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_ / "home");
    write("mixtape.lbl", cassette::testing::golden_file("mixtape.lbl"));
  }
  void TearDown() override { fs::remove_all(directory_); }

  // The tool's exit status, run in the test's directory with a home of its own; -1 if a
  // signal ended it. The time limit only guards against a hang. runner goes before the tool;
  // its standard output goes to stdout.txt or the given file.
  int run_card(const std::string& arguments, const std::string& runner = "",
               const std::string& standard_output = "stdout.txt") {
    const std::string command =
        "cd '" + directory_.string() + "' && HOME='" + (directory_ / "home").string() +
        "' XDG_CONFIG_HOME= " + std::string(leak_rules) + " timeout -s KILL 60 " + runner + "'" +
        CARD_TOOL "' " + arguments + " >" + standard_output + " 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) < 128 ? WEXITSTATUS(status) : -1;
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(directory_ / name, std::ios::binary) << bytes;
  }
  std::string output() const { return contents(directory_ / "stdout.txt"); }
  std::string errors() const { return contents(directory_ / "stderr.txt"); }
  fs::path file(const std::string& name) const { return directory_ / name; }

  struct Refusal {
    const char* arguments;
    int status;
    const char* message;
  };
  // Each command line refused in one line (and the pointer to --help for a usage error), and
  // no drawing at card.pdf.
  void expect_refusals(std::span<const Refusal> cases) {
    for (const auto& [arguments, status, message] : cases) {
      EXPECT_EQ(run_card(arguments), status) << arguments;
      const std::string said = errors();
      EXPECT_NE(said.find(message), std::string::npos) << arguments << ": " << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      // A command line that cannot be run points to the help in its one line.
      EXPECT_EQ(said.ends_with("(see --help)\n"), status == 2) << said;
      EXPECT_FALSE(fs::exists(file("card.pdf"))) << arguments;
    }
  }

  // The shipped layouts, as the tool lists them.
  std::vector<Layout> layouts() {
    EXPECT_EQ(run_card("--list-layouts"), 0) << errors();
    std::vector<Layout> found;
    const std::string list = output();
    const std::regex line(R"((?:^|\n)(\S+)  \([0-9.]+ x ([0-9.]+) in: ([^)]*)\))");
    const std::regex panel(R"([a-z]+=([0-9.]+))");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), line);
         it != std::sregex_iterator(); ++it) {
      Layout layout{(*it)[1], std::stod((*it)[2]), {}};
      const std::string panels = (*it)[3];
      for (auto p = std::sregex_iterator(panels.begin(), panels.end(), panel);
           p != std::sregex_iterator(); ++p) {
        layout.panels.push_back(std::stod((*p)[1]));
      }
      found.push_back(layout);
    }
    return found;
  }

  // The marks of the first card of the PDF, drawn by poppler.
  CardMarks pdf_marks(const std::string& pdf) {
    EXPECT_EQ(std::system(("pdftoppm -r " + std::to_string(raster_dpi) + " -png -singlefile '" +
                           file(pdf).string() + "' '" + file("pdf-page").string() + "'")
                              .c_str()),
              0);
    return card_marks(Raster(file("pdf-page.png")), raster_dpi);
  }

  fs::path directory_;
};

}  // namespace cassette::card::testing
