// Runs the built cassette-label-preview as a user would and checks the files it makes.
#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "golden_files.h"
#include "label_stream.h"
#include "platform/codec/pc_charset.h"
#include "preview/layout/stock_layout.h"
#include "read_back.h"
#include "sheets/label_templates.h"
#include "sheets/sheet_guides.h"

namespace cassette::preview::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr double label_form = 11.0 / 6;  // the label program's form: 11 lines of 1/6 inch

// What pdfinfo and pdftotext make of a PDF.
struct PdfFacts {
  int pages = 0;
  double width = 0;  // of the first page, in points
  double height = 0;
  long mixtapes = 0;  // "MIXTAPE" in its text
};

PdfFacts pdf_facts(const fs::path& pdf) {
  PdfFacts facts;
  const std::string info = command_output("pdfinfo '" + pdf.string() + "'");
  std::smatch match;
  if (std::regex_search(info, match, std::regex(R"(Pages: +([0-9]+))"))) {
    facts.pages = std::stoi(match[1]);
  }
  if (std::regex_search(info, match, std::regex(R"(Page size: +([0-9.]+) x ([0-9.]+) pts)"))) {
    facts.width = std::stod(match[1]);
    facts.height = std::stod(match[2]);
  }
  const std::string text = command_output("pdftotext '" + pdf.string() + "' -");
  const std::regex word("MIXTAPE");
  facts.mixtapes =
      std::distance(std::sregex_iterator(text.begin(), text.end(), word), std::sregex_iterator());
  return facts;
}

// The contents of the text elements of an SVG in their order, read with an XML parser; none if
// it is not well-formed.
std::vector<std::string> svg_texts(const fs::path& svg) {
  std::vector<std::string> texts;
  xmlDoc* document = xmlReadFile(svg.c_str(), nullptr, XML_PARSE_NONET);
  if (document == nullptr) {
    return texts;
  }
  // In document order: the children of a node are taken before its next sibling.
  std::vector<xmlNode*> pending{xmlDocGetRootElement(document)};
  while (!pending.empty()) {
    xmlNode* node = pending.back();
    pending.pop_back();
    for (xmlNode* child = xmlGetLastChild(node); child != nullptr; child = child->prev) {
      if (child->type == XML_ELEMENT_NODE) {
        pending.push_back(child);
      }
    }
    if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST "text") != 0) {
      xmlChar* content = xmlNodeGetContent(node);
      texts.emplace_back(reinterpret_cast<const char*>(content));
      xmlFree(content);
    }
  }
  xmlFreeDoc(document);
  return texts;
}

long lines(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

class PreviewToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("preview-tool-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    write_stream("lpt1.prn", mixtape_stream(2));
  }
  void TearDown() override { fs::remove_all(directory_); }

  // The tool's exit status, run in the test's directory; -1 if a signal ended it. The time
  // limit only guards against a hang.
  int run_tool(const std::string& arguments, int seconds = 60) {
    const std::string command = "cd '" + directory_.string() + "' && timeout -s KILL " +
                                std::to_string(seconds) + " '" PREVIEW_TOOL "' " + arguments +
                                " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) < 128 ? WEXITSTATUS(status) : -1;
  }
  void write_stream(const char* name, const std::vector<std::uint8_t>& stream) const {
    std::ofstream(directory_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(stream.data()),
               static_cast<std::streamsize>(stream.size()));
  }
  // Starts the tool in the test's directory, its standard input from input unless that is -1,
  // its outputs into stdout.txt and stderr.txt.
  pid_t start_tool(const std::vector<std::string>& arguments, int input = -1) const {
    // A sanitizer's quarantine keeps freed memory from being used again: without it, what is
    // measured is the tool's own memory, sanitized or not.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string sanitizer_options =
        (sanitizer != nullptr ? std::string(sanitizer) + ":" : "") + "quarantine_size_mb=0";
    const pid_t tool = fork();
    if (tool == 0) {
      if (setenv("ASAN_OPTIONS", sanitizer_options.c_str(), 1) != 0 ||
          chdir(directory_.c_str()) != 0) {
        _exit(127);
      }
      if (input >= 0) {
        dup2(input, STDIN_FILENO);
      }
      dup2(open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
      dup2(open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
      std::vector<char*> argv{const_cast<char*>(PREVIEW_TOOL)};
      for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
      }
      argv.push_back(nullptr);
      execv(PREVIEW_TOOL, argv.data());
      _exit(127);
    }
    return tool;
  }
  // The peak resident memory of a run of the tool that ends with status 0, in KiB; -1 for
  // any other end.
  long peak_memory_of(const std::vector<std::string>& arguments) const {
    const pid_t tool = start_tool(arguments);
    int status = 0;
    rusage usage{};
    if (tool < 0 || wait4(tool, &status, 0, &usage) != tool || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      return -1;
    }
    return usage.ru_maxrss;
  }
  std::string output() const { return contents(directory_ / "stdout.txt"); }
  std::string errors() const { return contents(directory_ / "stderr.txt"); }
  fs::path file(const char* name) const { return directory_ / name; }

  // Names in the directory other than the input and the tool's own output.
  std::vector<std::string> strays() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) {
      const std::string name = entry.path().filename().string();
      if (name != "lpt1.prn" && name != "stdout.txt" && name != "stderr.txt") {
        names.push_back(name);
      }
    }
    return names;
  }

  fs::path directory_;
};

bool is_ink(const unsigned char* pixel) {
  // Darker than anything on the stock: the platen behind the holes is 89 of 255.
  return pixel[0] < 80 && pixel[1] < 80 && pixel[2] < 80;
}

TEST_F(PreviewToolTest, PngShowsTheLabelsAtTrueSize) {
  constexpr int dpi = 200;
  ASSERT_EQ(run_tool("lpt1.prn -o label.png --dpi 200"), 0) << errors();
  cairo_surface_t* image = cairo_image_surface_create_from_png(file("label.png").c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const StockLayout layout = lay_out_stock({}, label_form);
  EXPECT_EQ(cairo_image_surface_get_width(image), std::ceil(layout.width * dpi));
  EXPECT_EQ(cairo_image_surface_get_height(image), std::ceil(2 * label_form * dpi));

  const unsigned char* pixels = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // Ink pixels in a box given in inches from the first print position of a form.
  const auto ink_in = [&](int form, double left, double right, double top, double bottom) {
    int count = 0;
    const double y0 = form * label_form + layout.origin_y;
    for (int y = static_cast<int>((y0 + top) * dpi); y < (y0 + bottom) * dpi; ++y) {
      for (int x = static_cast<int>((layout.origin_x + left) * dpi);
           x < (layout.origin_x + right) * dpi; ++x) {
        const unsigned char* pixel = pixels + y * stride + 4 * x;
        const unsigned char rgb[] = {pixel[2], pixel[1], pixel[0]};
        count += is_ink(rgb) ? 1 : 0;
      }
    }
    return count;
  };
  for (const int form : {0, 1}) {
    // "MIXTAPE" in columns 15 to 21 of the first line, nothing in the blanks before it.
    EXPECT_GT(ink_in(form, 1.4, 2.1, 0, 7.0 / 72), 100) << form;
    EXPECT_EQ(ink_in(form, 0, 1.38, 0, 7.0 / 72), 0) << form;
    // "SIDE" at the left margin, 126/216 inch down.
    EXPECT_GT(ink_in(form, 0, 0.4, 126.0 / 216, 126.0 / 216 + 7.0 / 72), 50) << form;
  }
  cairo_surface_destroy(image);

  const std::string png = contents(file("label.png"));
  const std::size_t chunk = png.find("pHYs");
  ASSERT_NE(chunk, std::string::npos);
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(png[at]); };
  const unsigned long per_metre =
      byte(chunk + 4) << 24 | byte(chunk + 5) << 16 | byte(chunk + 6) << 8 | byte(chunk + 7);
  EXPECT_EQ(per_metre, std::lround(dpi / 0.0254));
}

TEST_F(PreviewToolTest, PdfHasAPageOfTrueSizeForEachFormAndItsText) {
  ASSERT_EQ(run_tool("lpt1.prn -o label.pdf"), 0) << errors();
  const StockLayout layout = lay_out_stock({}, label_form);
  const PdfFacts pdf = pdf_facts(file("label.pdf"));
  EXPECT_EQ(pdf.pages, 2);
  EXPECT_NEAR(pdf.width, layout.width * 72, 0.01);
  EXPECT_NEAR(pdf.height, label_form * 72, 0.01);
  EXPECT_EQ(pdf.mixtapes, 2);
  // The characters are glyphs of fonts of our own: Type 3, each glyph drawn once.
  const std::string fonts = command_output("pdffonts '" + file("label.pdf").string() + "'");
  EXPECT_NE(fonts.find("Type 3"), std::string::npos) << fonts;
}

// The lines of a text that hold anything, their ends trimmed.
std::vector<std::string> printed_lines(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = std::regex_replace(line, std::regex("^[ \f]+|[ \f]+$"), "");
    if (!line.empty()) {
      found.push_back(line);
    }
  }
  return found;
}

// A label, and the lines a reader gives back from its print, top to bottom. (The SIDE line
// prints over the start of a sixth line that reaches the label's left edge, on paper as in the
// drawing; the sixth line here is shorter.)
struct PrintedLabel {
  std::vector<std::uint8_t> stream;
  std::vector<std::string> lines;
};

std::vector<PrintedLabel> printed_labels() {
  const std::string golden = cassette::testing::golden_file("mixtape.prn");
  const std::array<Text, label_line_count> six = {
      "1. Harder Better Faster Stronger  2. One More Time Again",
      "3. Around the World  4. Digital Love  5. Something About",
      "6. Veridis Quo  7. High Life  8. Voyager  9. Superheroes",
      "10. Crescendolls  11. Nightvision  12. Short Circuit Mix",
      "13. Face to Face  14. Too Long  15. Da Funk  16. Revolver",
      "17. Rollin and Scratchin  18. Phoenix"};
  std::vector<std::string> six_lines{"DISCOVERY"};
  six_lines.insert(six_lines.end(), six.begin(), six.end());
  six_lines.insert(six_lines.end(), {"SIDE", "B", "LIVE 1997", "DOLBY B"});
  return {
      {{golden.begin(), golden.end()}, {"MIXTAPE", "1. Alpha  2. Beta", "SIDE", "A", "LIVE"}},
      {label_stream(
           "TWOLINES",
           {"1. Highway Sunrise  2. Lodz Nights", "3. Cafe del Mar Drive  4. Radio Static"}, "A",
           {}, 1),
       {"TWOLINES", "1. Highway Sunrise  2. Lodz Nights", "3. Cafe del Mar Drive  4. Radio Static",
        "SIDE", "A"}},
      {label_stream("DISCOVERY", six, "B", {"LIVE 1997", "DOLBY B"}, 1), six_lines},
  };
}

// A reader copies each printed line whole with its blanks, from top to bottom, in both of
// pdftotext's modes, from labels of one to six full lines on pin-feed stock and on sheets:
// it finds each character in a box of its line, which no box of another line overlaps. The
// page asks to be printed at 100 %.
TEST_F(PreviewToolTest, EveryPrintedLineReadsWholeAndInOrderAndAsksToBePrintedAtTrueSize) {
  for (const PrintedLabel& label : printed_labels()) {
    SCOPED_TRACE(label.lines.front());
    write_stream("label.prn", label.stream);
    for (const char* sheet : {"", "--sheet 'Begalabel M-1000'", "--sheet 'Avery 5160'"}) {
      SCOPED_TRACE(sheet);
      ASSERT_EQ(run_tool("label.prn -o label.pdf " + std::string(sheet)), 0) << errors();
      const std::string quoted = "'" + file("label.pdf").string() + "'";
      EXPECT_EQ(printed_lines(command_output("pdftotext " + quoted + " -")), label.lines);
      EXPECT_EQ(printed_lines(command_output("pdftotext -layout " + quoted + " -")), label.lines);
      EXPECT_EQ(overlapping_words(pdf_words(file("label.pdf"))), std::vector<std::string>{});
      EXPECT_NE(contents(file("label.pdf")).find("/ViewerPreferences << /PrintScaling /None >>"),
                std::string::npos);
      EXPECT_TRUE(std::regex_search(command_output("pdfinfo " + quoted),
                                    std::regex("PDF version: +1.6\n")));
      ASSERT_EQ(run_tool("label.prn -o label.svg " + std::string(sheet)), 0) << errors();
      EXPECT_EQ(svg_texts(file("label.svg")), label.lines);
    }
  }
}

// The blanks of a line as they are, whatever its style: a reader trims its ends.
TEST_F(PreviewToolTest, ALineKeepsItsBlanksInEveryStyle) {
  const std::string lines = "A B  C   D      E\r\n  lead  x  \r\n"s;
  for (const std::string& style :
       {""s, "\x1BW\x01"s, "\x0F\x1BS\x01"s, "\x1BS\x00"s, "\x1B-\x01"s, "\x1B\x34\x1BG"s}) {
    SCOPED_TRACE(::testing::PrintToString(style));
    const std::string stream = "\x1B@" + style + lines;
    write_stream("gaps.prn", {stream.begin(), stream.end()});
    ASSERT_EQ(run_tool("gaps.prn -o gaps.pdf"), 0) << errors();
    for (const char* mode : {"", "-layout "}) {
      EXPECT_EQ(printed_lines(command_output("pdftotext " + std::string(mode) + "'" +
                                             file("gaps.pdf").string() + "' -")),
                (std::vector<std::string>{"A B  C   D      E", "lead  x"}))
          << mode;
    }
  }
}

// Set to the PC 437 table, the printer prints every character of the PC set's upper half: a
// reader finds each in its cell, and ink there.
TEST_F(PreviewToolTest, EveryPcCharacterPrintsInItsCell) {
  std::string stream = "\x1B@";
  std::string characters;
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 16 && row * 16 + column < 0x7F; ++column) {
      const char code = static_cast<char>(0x80 + row * 16 + column);
      stream += std::string{code, ' '};
      characters += pc_to_utf8(std::string(1, code));
    }
    stream += "\r\n";
  }
  write_stream("chart.prn", {stream.begin(), stream.end()});
  ASSERT_EQ(run_tool("chart.prn --charset pc437 -o chart.pdf"), 0) << errors();
  constexpr int dpi = 300;
  ASSERT_EQ(std::system(("pdftoppm -r " + std::to_string(dpi) + " -png -singlefile '" +
                         file("chart.pdf").string() + "' '" + file("chart").string() + "'")
                            .c_str()),
            0);
  const Raster raster(file("chart.png"));
  std::string found;
  for (const CharacterBox& cell : character_boxes(pdf_words(file("chart.pdf")))) {
    if (cell.character != " ") {
      found += cell.character;
      EXPECT_GT(ink_within(raster, cell.box, dpi), 0) << cell.character;
    }
  }
  EXPECT_EQ(found, characters);
}

TEST_F(PreviewToolTest, SvgIsTheStripAtTrueSize) {
  ASSERT_EQ(run_tool("-o label.svg --pages 2 < lpt1.prn"), 0) << errors();
  const std::string svg = contents(file("label.svg"));
  const StockLayout layout = lay_out_stock({}, label_form);
  const std::regex size(R"(width="([0-9.]+)pt" height="([0-9.]+)pt")");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(svg, match, size));
  EXPECT_NEAR(std::stod(match[1]), layout.width * 72, 0.01);
  EXPECT_NEAR(std::stod(match[2]), label_form * 72, 0.01);
}

TEST_F(PreviewToolTest, SvgCarriesTheTextOverItsDots) {
  const std::string golden = cassette::testing::golden_file("mixtape.prn");
  write_stream("golden.prn", {golden.begin(), golden.end()});
  ASSERT_EQ(run_tool("golden.prn -o label.svg"), 0) << errors();
  const std::vector<std::string> texts = svg_texts(file("label.svg"));
  for (const char* expected : {"MIXTAPE", "1. Alpha", "SIDE", "LIVE"}) {
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
      return text.find(expected) != std::string::npos;
    })) << expected;
  }
  // A line that runs past the end of its 1-inch form (ESC C 0 1; lines 50/216 inch apart, ESC 3
  // 50) shows on both pages of the stock, but is given once.
  const std::string straddling = "\033C\000\001\0333\062A\nA\nA\nA\nEDGE\nB\r\n\f"s;
  write_stream("straddling.prn", {straddling.begin(), straddling.end()});
  ASSERT_EQ(run_tool("straddling.prn -o straddling.svg"), 0) << errors();
  const std::vector<std::string> lines = svg_texts(file("straddling.svg"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "EDGE"), 1);

  // Printed out of order, the line read in order: "B" after a carriage return goes first.
  const std::string backwards = "\r    B\rA  \r\n"s;
  write_stream("backwards.prn", {backwards.begin(), backwards.end()});
  ASSERT_EQ(run_tool("backwards.prn -o backwards.svg"), 0) << errors();
  EXPECT_EQ(svg_texts(file("backwards.svg")), (std::vector<std::string>{"A", "B"}));

  const std::string reserved = "R&B <live> & \"more\"";
  write_stream("reserved.prn", {reserved.begin(), reserved.end()});
  ASSERT_EQ(run_tool("reserved.prn -o reserved.svg"), 0) << errors();
  EXPECT_EQ(svg_texts(file("reserved.svg")), std::vector<std::string>{reserved});
  EXPECT_NE(contents(file("reserved.svg")).find("R&amp;B &lt;live&gt;"), std::string::npos);
}

TEST_F(PreviewToolTest, HelpAndVersion) {
  EXPECT_EQ(run_tool("--help"), 0);
  EXPECT_TRUE(output().starts_with("Usage: cassette-label-preview"));
  EXPECT_EQ(run_tool("--version"), 0);
  EXPECT_TRUE(output().starts_with("cassette-label-preview "));
}

// Runs the tool on many copies of the label laid out on a sheet, and reads back where the
// text landed.
TEST_F(PreviewToolTest, FourteenCopiesMakeTwoLetterSheets) {
  write_stream("labels.prn", mixtape_stream(14));
  ASSERT_EQ(run_tool("labels.prn -o sheets.pdf --sheet 'Begalabel M-1000'"), 0) << errors();
  const PdfFacts pdf = pdf_facts(file("sheets.pdf"));
  EXPECT_EQ(pdf.pages, 2);
  EXPECT_NEAR(pdf.width, 612, 0.01);
  EXPECT_NEAR(pdf.height, 792, 0.01);
  EXPECT_EQ(pdf.mixtapes, 14);
}

// The label slots (counted from 1) that hold a "MIXTAPE" on each page, in their order: the slot
// whose rectangle holds the word's centre.
std::vector<std::vector<int>> slots_of_mixtapes(const fs::path& pdf) {
  const std::string boxes = command_output("pdftotext -bbox '" + pdf.string() + "' -");
  std::vector<std::vector<int>> pages;
  const std::regex item(
      R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">MIXTAPE<)re");
  for (auto match = std::sregex_iterator(boxes.begin(), boxes.end(), item);
       match != std::sregex_iterator(); ++match) {
    if ((*match)[1].length() == 0) {
      pages.emplace_back();
      continue;
    }
    // Begalabel M-1000: 2 x 6 labels of 3.5 x 1.66667 in, from 0.5 in, 4 in across.
    const double x = (std::stod((*match)[1]) + std::stod((*match)[3])) / 2 / 72;
    const double y = (std::stod((*match)[2]) + std::stod((*match)[4])) / 2 / 72;
    const int column = static_cast<int>((x - 0.5) / 4);
    const int row = static_cast<int>((y - 0.5) / (5.0 / 3));
    pages.back().push_back(1 + 2 * row + column);
  }
  for (std::vector<int>& slots : pages) {
    std::sort(slots.begin(), slots.end());
  }
  return pages;
}

TEST_F(PreviewToolTest, FirstLabelStartsAPartlyUsedSheet) {
  write_stream("labels.prn", mixtape_stream(14));
  ASSERT_EQ(run_tool("labels.prn -o sheets.pdf --sheet 'Begalabel M-1000' --first 11"), 0)
      << errors();
  const auto slots = slots_of_mixtapes(file("sheets.pdf"));
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0], (std::vector<int>{11, 12}));
  EXPECT_EQ(slots[1], (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// A PNG of white sheets: its ink, pixel by pixel.
class InkImage {
 public:
  explicit InkImage(const fs::path& png)
      : image_(cairo_image_surface_create_from_png(png.c_str())) {}
  ~InkImage() { cairo_surface_destroy(image_); }
  InkImage(const InkImage&) = delete;
  InkImage& operator=(const InkImage&) = delete;

  bool valid() const { return cairo_surface_status(image_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(image_); }
  int height() const { return cairo_image_surface_get_height(image_); }
  bool ink(int x, int y) const {
    const unsigned char* pixel =
        cairo_image_surface_get_data(image_) + y * cairo_image_surface_get_stride(image_) + 4 * x;
    // On a white sheet: at least half covered by ink, so that an edge is found where it lies.
    return pixel[0] < 128 && pixel[1] < 128 && pixel[2] < 128;
  }

 private:
  cairo_surface_t* image_;
};

// Pixels, in a PNG of 150 dots an inch.
constexpr int sheet_dpi = 150;
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = -1;  // last column, included
  int bottom = -1;
  bool empty() const { return right < left; }
};

// The ink inside a box of the image, and the band of ink rows at its top: the first printed
// line.
struct LabelInk {
  PixelBox all;
  PixelBox first_line;
};

LabelInk ink_within(const InkImage& image, const PixelBox& box) {
  LabelInk found;
  auto take = [](PixelBox& into, int x, int y) {
    if (into.empty()) {
      into = {x, y, x, y};
    }
    into = {std::min(into.left, x), std::min(into.top, y), std::max(into.right, x),
            std::max(into.bottom, y)};
  };
  bool line_over = false;
  for (int y = box.top; y <= box.bottom; ++y) {
    bool row_inked = false;
    for (int x = box.left; x <= box.right; ++x) {
      if (image.ink(x, y)) {
        row_inked = true;
        take(found.all, x, y);
        if (!line_over) {
          take(found.first_line, x, y);
        }
      }
    }
    line_over = line_over || (!row_inked && !found.first_line.empty());
  }
  return found;
}

PixelBox pixels_of(const output::Rect& inches, double top_of_page) {
  return {static_cast<int>(std::floor(inches.x * sheet_dpi)),
          static_cast<int>(std::floor((top_of_page + inches.y) * sheet_dpi)),
          static_cast<int>(std::ceil(inches.right() * sheet_dpi)) - 1,
          static_cast<int>(std::ceil((top_of_page + inches.bottom()) * sheet_dpi)) - 1};
}

const sheets::LabelTemplate& installed_sheet(const std::string& name) {
  static const sheets::TemplateCatalogue catalogue =
      sheets::read_templates({"/usr/share/libglabels-3.0/templates"});
  return sheets::find_template(catalogue, name);
}

// Two labels of different texts, each on a label of its own, placed by their frame: the same
// place on both (to a pixel, as the labels lie at fractions of one), the name centred on the
// label's centre line, nothing outside the label less its margin. The names are of odd length,
// which the label program centres to the exact column.
TEST_F(PreviewToolTest, EveryLabelOfABatchLandsAtTheSamePlaceWithItsNameCentred) {
  std::vector<std::uint8_t> stream = mixtape_stream(1);
  const std::vector<std::uint8_t> other =
      label_stream("SUMMER 84", {"1. Surf", "2. Sand  3. Sun"}, "B", {"", "HOME"}, 1);
  stream.insert(stream.end(), other.begin() + 3, other.end());  // one job prefix
  write_stream("batch.prn", stream);
  for (const char* name :
       {"Begalabel M-1000", "Kingdom L", "Avery 5160", "Avery 8165", "Hama 50460"}) {
    SCOPED_TRACE(name);
    const sheets::LabelTemplate& sheet = installed_sheet(name);
    ASSERT_EQ(run_tool("batch.prn -o batch.png -r 150 --sheet '" + std::string(name) + "'"), 0)
        << errors();
    const InkImage image(file("batch.png"));
    ASSERT_TRUE(image.valid());
    std::vector<LabelInk> labels;
    std::vector<PixelBox> areas;
    for (std::size_t form = 0; form < 2; ++form) {
      const std::size_t label = form % sheet.labels.size();
      const double top = static_cast<double>(form / sheet.labels.size()) * sheet.page_height;
      const PixelBox edge = pixels_of(sheets::label_rect(sheet, label), top);
      labels.push_back(ink_within(image, edge));
      areas.push_back(pixels_of(sheets::printable_area(sheet, label), top));
      ASSERT_FALSE(labels.back().all.empty());
      const PixelBox& ink = labels.back().all;
      EXPECT_GE(ink.left, areas.back().left - 1);
      EXPECT_GE(ink.top, areas.back().top - 1);
      EXPECT_LE(ink.right, areas.back().right + 1);
      EXPECT_LE(ink.bottom, areas.back().bottom + 1);
      const double centre_line = (sheets::label_rect(sheet, label).x + sheet.label_width / 2);
      const PixelBox& name_line = labels.back().first_line;
      EXPECT_NEAR((name_line.left + name_line.right + 1) / 2.0, centre_line * sheet_dpi, 1);
    }
    // "SIDE" at column 0 is the leftmost ink of both; the name line is at the frame's top.
    EXPECT_NEAR(labels[0].all.left - areas[0].left, labels[1].all.left - areas[1].left, 1);
    EXPECT_NEAR(labels[0].all.top - areas[0].top, labels[1].all.top - areas[1].top, 1);
  }
}

TEST_F(PreviewToolTest, TheCassetteWindowOfBegalabelStaysClear) {
  const sheets::LabelTemplate& sheet = installed_sheet("Begalabel M-1000");
  ASSERT_EQ(sheet.markup.circles.size(), 2u);
  ASSERT_EQ(run_tool("lpt1.prn -o window.png -r 150 --sheet 'Begalabel M-1000'"), 0) << errors();
  const InkImage image(file("window.png"));
  ASSERT_TRUE(image.valid());
  for (std::size_t label = 0; label < 2; ++label) {
    const output::Rect edge = sheets::label_rect(sheet, label);
    for (const sheets::MarkupCircle& circle : sheet.markup.circles) {
      int inked = 0;
      const double cx = (edge.x + circle.x) * sheet_dpi;
      const double cy = (edge.y + circle.y) * sheet_dpi;
      const double r = circle.radius * sheet_dpi;
      for (int y = static_cast<int>(cy - r); y <= cy + r; ++y) {
        for (int x = static_cast<int>(cx - r); x <= cx + r; ++x) {
          inked += std::hypot(x + 0.5 - cx, y + 0.5 - cy) < r && image.ink(x, y) ? 1 : 0;
        }
      }
      EXPECT_EQ(inked, 0) << "label " << label << ", circle at " << circle.x;
    }
  }
}

TEST_F(PreviewToolTest, CalibrationIsOneSheet) {
  ASSERT_EQ(run_tool("-o calibrate.pdf --sheet 'Kingdom L' --calibrate --offset 1,-1mm"), 0)
      << errors();
  EXPECT_EQ(pdf_facts(file("calibrate.pdf")).pages, 1);
}

// The words of a PDF and their boxes, as pdftotext finds them, in its order.
struct Word {
  output::Rect box;  // points
  std::string text;
};
std::vector<Word> words_of(const fs::path& pdf) {
  const std::string boxes = command_output("pdftotext -bbox '" + pdf.string() + "' -");
  const std::regex item(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)<)re");
  std::vector<Word> words;
  for (auto match = std::sregex_iterator(boxes.begin(), boxes.end(), item);
       match != std::sregex_iterator(); ++match) {
    const double left = std::stod((*match)[1]);
    const double top = std::stod((*match)[2]);
    words.push_back(
        {{left, top, std::stod((*match)[3]) - left, std::stod((*match)[4]) - top}, (*match)[5]});
  }
  return words;
}

// 100 pages each of a line of 960 dot columns of 240 dots an inch with every pin, or of a word.
TEST_F(PreviewToolTest, AnSvgOfDenseBitImagesTakesNoMoreMemoryThanALightOne) {
  std::vector<std::uint8_t> dense;
  std::vector<std::uint8_t> light;
  for (int page = 0; page < 100; ++page) {
    dense.insert(dense.end(), {0x1B, 'Z', 960 % 256, 960 / 256});
    dense.insert(dense.end(), 960, 0xFF);
    dense.insert(dense.end(), {'\r', '\n', '\f'});
    light.insert(light.end(), {'L', 'I', 'G', 'H', 'T', '\r', '\n', '\f'});
  }
  write_stream("dense.prn", dense);
  write_stream("light.prn", light);
  const long dense_peak = peak_memory_of({"dense.prn", "-o", "dense.svg"});
  const long light_peak = peak_memory_of({"light.prn", "-o", "light.svg"});
  ASSERT_GT(dense_peak, 0);
  ASSERT_GT(light_peak, 0);
  EXPECT_LT(static_cast<double>(dense_peak), 1.5 * static_cast<double>(light_peak))
      << dense_peak << " KiB against " << light_peak << " KiB";
  // Each page is a piece of its own: the weight of its dots ends the piece before it.
  const std::string svg = contents(file("dense.svg"));
  const std::regex piece("<svg x=\"0\" y=");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(svg.begin(), svg.end(), piece), std::sregex_iterator()),
      100);
}

// The sheets on which the rulers' numbers once ran into the labels' numbers.
TEST_F(PreviewToolTest, NoTextOfACalibrationSheetOverlapsAnotherAsAReaderFindsThem) {
  for (const char* name : {"Begalabel M-1000", "Kingdom L", "Avery 5160", "Avery L7160"}) {
    for (const char* offset : {"0,0", "-0.1,2mm"}) {
      SCOPED_TRACE(std::string(name) + " " + offset);
      ASSERT_EQ(run_tool("-o calibrate.pdf --calibrate --sheet '" + std::string(name) +
                         "' --offset " + offset),
                0)
          << errors();
      const std::vector<Word> words = words_of(file("calibrate.pdf"));
      EXPECT_GE(words.size(), installed_sheet(name).labels.size());
      for (std::size_t i = 0; i < words.size(); ++i) {
        for (std::size_t j = i + 1; j < words.size(); ++j) {
          const output::Rect& a = words[i].box;
          const output::Rect& b = words[j].box;
          EXPECT_FALSE(a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom())
              << words[i].text << " and " << words[j].text;
        }
      }
    }
  }
}

// As a print queue runs it: the stream from a pipe, the drawing into a pipe.
TEST_F(PreviewToolTest, PipeInAndOutForAPrintQueue) {
  const auto piped = [&](const std::string& arguments) {
    const std::string command = "cd '" + directory_.string() +
                                "' && cat lpt1.prn | '" PREVIEW_TOOL "' " + arguments +
                                " -o - 2>stderr.txt | cat >piped";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(errors(), "");
    return file("piped");
  };
  EXPECT_EQ(pdf_facts(piped("--sheet 'Begalabel M-1000' --format pdf")).mixtapes, 2);
  cairo_surface_t* image = cairo_image_surface_create_from_png(piped("--format png").c_str());
  EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(image);
  EXPECT_TRUE(contents(piped("--format svg")).ends_with("</svg>\n"));
}

TEST_F(PreviewToolTest, SheetsAreFoundByNameOrRefusedInOneLine) {
  EXPECT_EQ(run_tool("--list-sheets cassette"), 0);
  EXPECT_NE(output().find("Begalabel M-1000"), std::string::npos) << output();
  EXPECT_NE(output().find("Kingdom L"), std::string::npos) << output();
  const struct {
    const char* sheet;
    const char* message;
  } cases[] = {
      {"Begalabel M1000", "the nearest are \"Begalabel M-1000\""},
      {"Avery 3274.2", "round"},
      {"Kingdom\x1B]0;X\x07", "there is no sheet \"Kingdom^[]0;X^G\""},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.sheet);
    EXPECT_EQ(run_tool(std::string("lpt1.prn -o out.pdf --sheet '") + entry.sheet + "'"), 1);
    EXPECT_NE(errors().find(entry.message), std::string::npos) << errors();
    EXPECT_EQ(lines(errors()), 1) << errors();
    EXPECT_EQ(strays(), std::vector<std::string>{});
    EXPECT_EQ(errors().find('\x1B'), std::string::npos);
  }
  EXPECT_EQ(run_tool("--list-sheets '\x1B[2J'"), 1);
  EXPECT_NE(errors().find("no sheet of labels has \"^[[2J\""), std::string::npos) << errors();
}

// Among the user's own templates, a FIFO, which would never end, and a template of 100
// layouts of 1000 x 1000 labels: both are skipped, each saying so in one line, and every other
// sheet is found and drawn as always, in little memory.
TEST_F(PreviewToolTest, TemplatesThatCannotBeReadAreSkipped) {
  const fs::path templates = directory_ / ".config/libglabels/templates";
  fs::create_directories(templates);
  ASSERT_EQ(mkfifo((templates / "fifo.xml").c_str(), 0644), 0);
  std::string layouts;
  for (int layout = 0; layout < 100; ++layout) {
    layouts += R"(<Layout nx="1000" ny="1000" x0="0" y0="0" dx="1pt" dy="1pt"/>)";
  }
  std::ofstream(templates / "huge.xml")
      << R"(<Glabels-templates><Template brand="Huge" part="H" size="Other" width="8in" )"
      << R"(height="11in"><Label-rectangle id="0" width="1in" height="1in">)" << layouts
      << "</Label-rectangle></Template></Glabels-templates>";
  const char* home = std::getenv("HOME");
  const std::string saved_home = home != nullptr ? home : "";
  setenv("HOME", directory_.c_str(), 1);
  const std::vector<std::vector<std::string>> runs = {
      {"--list-sheets", "cassette"},
      {"lpt1.prn", "--sheet", "Begalabel M-1000", "-o", "sheets.pdf"},
      {"--calibrate", "--sheet", "Kingdom L", "-o", "calibrate.pdf"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments[0]);
    const long peak = peak_memory_of(arguments);
    EXPECT_GT(peak, 0) << errors();
    EXPECT_LT(peak, 64 * 1024);  // KiB
    EXPECT_EQ(lines(errors()), 2) << errors();
    EXPECT_NE(errors().find("fifo.xml' is not read: it is not a regular file"), std::string::npos);
    EXPECT_NE(errors().find("\"Huge H\""), std::string::npos);
    EXPECT_TRUE(arguments[0] != "--list-sheets" ||
                output().find("Begalabel M-1000") != std::string::npos);
  }
  if (home != nullptr) {
    setenv("HOME", saved_home.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

// An X and 10,592 form feeds: 10,593 letter-sized pages, a strip of paper longer than
// vector drawing libraries take in one piece.
TEST_F(PreviewToolTest, TheLongStripNeverEndsOnASignal) {
  std::vector<std::uint8_t> stream{'X'};
  stream.insert(stream.end(), 10592, 0x0C);
  write_stream("long.prn", stream);
  for (const char* format : {"svg", "pdf", "png"}) {
    SCOPED_TRACE(format);
    const std::string name = std::string("long.") + format;
    const int status = run_tool("long.prn -o " + name, 600);
    ASSERT_TRUE(status == 0 || status == 1) << status;
    std::vector<std::string> expected{"long.prn"};
    if (status == 0) {
      expected.push_back(name);
    } else {
      EXPECT_EQ(lines(errors()), 1) << errors();
    }
    std::vector<std::string> names = strays();
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    fs::remove(file(name.c_str()));
  }
}

// Full-width bit images at 240 dots an inch, 260 of them over one another: the memory a page
// takes is bounded by what it shows, not by how often it was struck.
TEST_F(PreviewToolTest, ADensePageTakesLittleMemoryInEveryFormat) {
  std::vector<std::uint8_t> line{0x1B, 'Z', 1920 % 256, 1920 / 256};
  line.insert(line.end(), 1920, 0xFF);
  line.push_back('\r');
  std::vector<std::uint8_t> stream;
  for (int pass = 0; pass < 260; ++pass) {
    stream.insert(stream.end(), line.begin(), line.end());
  }
  write_stream("dense.prn", stream);
  for (const char* format : {"pdf", "svg", "png"}) {
    SCOPED_TRACE(format);
    const long peak =
        peak_memory_of({"dense.prn", "-o", std::string("dense.") + format, "--dpi", "50"});
    EXPECT_GT(peak, 0) << errors();
    EXPECT_LT(peak, 64 * 1024);  // KiB
  }
}

// A file that is there keeps its permissions; a FIFO is written into, never replaced.
TEST_F(PreviewToolTest, TheOutputKeepsWhatItIs) {
  std::ofstream(file("private.pdf")) << "old";
  fs::permissions(file("private.pdf"), fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(run_tool("lpt1.prn -o private.pdf"), 0) << errors();
  EXPECT_EQ(fs::status(file("private.pdf")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(pdf_facts(file("private.pdf")).mixtapes, 2);

  ASSERT_EQ(mkfifo(file("fifo.svg").c_str(), 0644), 0);
  // Read without waiting for a writer, so that a tool that never writes into it ends the test.
  const int reader = open(file("fifo.svg").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const pid_t tool = start_tool({"lpt1.prn", "-o", "fifo.svg"});
  std::string drawing;
  int status = 0;
  for (bool ended = false;;) {
    char block[4096];
    const ssize_t count = read(reader, block, sizeof block);
    if (count > 0) {
      drawing.append(block, static_cast<std::size_t>(count));
    } else if (ended) {
      break;
    } else {
      ended = waitpid(tool, &status, WNOHANG) == tool;
      usleep(1000);
    }
  }
  close(reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors();
  EXPECT_TRUE(drawing.ends_with("</svg>\n"));
  EXPECT_TRUE(fs::is_fifo(file("fifo.svg")));
  std::vector<std::string> names = strays();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fifo.svg", "private.pdf"}));
}

// Whatever the tool writes on standard output, a full device there fails the run with one line
// (libpng adds none of its own).
TEST_F(PreviewToolTest, StandardOutputOnAFullDeviceFailsTheRun) {
  for (const char* arguments :
       {"lpt1.prn -o - --format pdf", "lpt1.prn -o - --format png", "lpt1.prn -o - --format svg",
        "--list-sheets", "--help", "--version"}) {
    SCOPED_TRACE(arguments);
    const std::string command = "cd '" + directory_.string() + "' && '" PREVIEW_TOOL "' " +
                                arguments + " >/dev/full 2>stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(errors(),
              "cassette-label-preview: cannot write to standard output: No space left on device\n");
  }
}

// A drawing that grows past the limit of a file's size fails as a write, leaving nothing.
TEST_F(PreviewToolTest, AFilePastTheLimitOfSizeIsAWriteError) {
  write_stream("lpt1.prn", mixtape_stream(50));
  const std::string command = "cd '" + directory_.string() +
                              "' && ulimit -f 8 && '" PREVIEW_TOOL
                              "' lpt1.prn -o big.pdf 2>stderr.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(errors().find(": File too large"), std::string::npos) << errors();
  EXPECT_EQ(strays(), std::vector<std::string>{});
}

// The tool reading a pipe that has not ended, writing its file, and any signal that ends it.
TEST_F(PreviewToolTest, ASignalRemovesTheUnfinishedFile) {
  const std::pair<int, int> cases[] = {{SIGINT, 130},
                                       {SIGTERM, 143},
                                       {SIGHUP, 129},
                                       {SIGQUIT, 131},
                                       {SIGUSR1, 138},
                                       {SIGALRM, 142},
                                       {SIGIO, 157},
                                       {SIGSEGV, 139},
                                       {SIGPWR, 158},
                                       {SIGRTMIN, 128 + SIGRTMIN},
                                       {SIGRTMAX, 128 + SIGRTMAX}};
  for (const auto& [signal_number, status] : cases) {
    SCOPED_TRACE(signal_number);
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    const pid_t tool = fork();
    if (tool == 0) {
      dup2(input[0], STDIN_FILENO);
      close(input[1]);
      const std::string output = file("signalled.pdf").string();
      execl(PREVIEW_TOOL, PREVIEW_TOOL, "-o", output.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(input[0]);
    const std::vector<std::uint8_t> stream = mixtape_stream(3);
    ASSERT_EQ(write(input[1], stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
    // The first pages are drawn into the temporary file as they come.
    for (int wait = 0; wait < 1000 && !has_file_open_in(tool, directory_); ++wait) {
      usleep(10000);
    }
    EXPECT_TRUE(has_file_open_in(tool, directory_));
    kill(tool, signal_number);
    int wait_status = 0;
    waitpid(tool, &wait_status, 0);
    close(input[1]);
    ASSERT_TRUE(WIFEXITED(wait_status));
    EXPECT_EQ(WEXITSTATUS(wait_status), status);
    EXPECT_EQ(strays(), std::vector<std::string>{});
  }
}

struct FailureCase {
  const char* name;
  const char* arguments;
  int status;
  const char* message;
};

TEST_F(PreviewToolTest, FailuresSayWhyAndLeaveNothingBehind) {
  fs::create_directory(file("folder"));
  std::ofstream(file("empty.prn"));
  std::ofstream(file("kept.pdf")) << "old";
  std::ofstream(file("long.prn")) << "A" << std::string(5000, '\f');
  const FailureCase cases[] = {
      {"missing input", "missing.prn -o out.pdf", 1, "cannot read 'missing.prn'"},
      {"input that is a folder", "folder -o out.pdf", 1, "cannot read 'folder'"},
      {"input that prints nothing", "empty.prn -o out.pdf", 1, "nothing is printed"},
      {"no such page", "lpt1.prn -o kept.pdf --pages 3", 1, "there is no page 3"},
      {"output folder missing", "lpt1.prn -o nowhere/out.pdf", 1, "cannot write"},
      {"output over a folder", "lpt1.prn -o folder.png -o folder", 2, "cannot tell the kind"},
      {"unknown kind of output", "lpt1.prn -o out.jpg", 2, "cannot tell the kind"},
      {"unknown option", "lpt1.prn -o out.pdf --colour", 2, "unknown option --colour"},
      {"image too large", "long.prn -o out.png", 1, "--pages"},
  };
  for (const FailureCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(run_tool(entry.arguments), entry.status);
    EXPECT_NE(errors().find(entry.message), std::string::npos) << errors();
    std::vector<std::string> names = strays();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"empty.prn", "folder", "kept.pdf", "long.prn"}));
    EXPECT_EQ(contents(file("kept.pdf")), "old");
  }
}

}  // namespace
}  // namespace cassette::preview::testing
