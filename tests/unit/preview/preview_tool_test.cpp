// Runs the built cassette-label-preview as a user would and checks the files it makes.
#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "preview/interpreter.h"
#include "preview/print_head.h"
#include "preview/sheet_layout.h"
#include "stream_builder.h"

namespace cassette::preview::testing {
namespace {

namespace fs = std::filesystem;

constexpr double label_form = 11.0 / 6;  // the label program's form: 11 lines of 1/6 inch

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PreviewToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() /
                 ("preview-tool-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    const std::vector<std::uint8_t> stream = mixtape_stream(2);
    std::ofstream(directory_ / "lpt1.prn", std::ios::binary)
        .write(reinterpret_cast<const char*>(stream.data()),
               static_cast<std::streamsize>(stream.size()));
  }
  void TearDown() override { fs::remove_all(directory_); }

  // The tool's exit status, run in the test's directory.
  int run_tool(const std::string& arguments) {
    const std::string command = "cd '" + directory_.string() + "' && '" PREVIEW_TOOL "' " +
                                arguments + " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
  const SheetLayout layout = lay_out_sheet({}, label_form);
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

std::string inflate(const std::string& compressed) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    return {};
  }
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string result;
  char block[65536];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(block);
    stream.avail_out = sizeof block;
    status = ::inflate(&stream, Z_NO_FLUSH);
    result.append(block, sizeof block - stream.avail_out);
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END ? result : std::string();
}

// The decompressed streams of a PDF.
std::vector<std::string> streams_of(const std::string& pdf) {
  std::vector<std::string> streams;
  for (std::size_t at = pdf.find("stream\n"); at != std::string::npos;
       at = pdf.find("stream\n", at + 1)) {
    if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0) {
      continue;
    }
    const std::size_t begin = at + 7;
    const std::size_t end = pdf.find("endstream", begin);
    if (end != std::string::npos) {
      streams.push_back(inflate(pdf.substr(begin, end - begin)));
    }
  }
  return streams;
}

// How often a one-letter PDF operator stands in a content stream, between white space.
std::size_t count_operator(const std::string& content, char name) {
  std::size_t count = 0;
  for (std::size_t at = 1; at + 1 < content.size(); ++at) {
    count += content[at] == name && std::isspace(static_cast<unsigned char>(content[at - 1])) &&
                     std::isspace(static_cast<unsigned char>(content[at + 1]))
                 ? 1
                 : 0;
  }
  return count;
}

TEST_F(PreviewToolTest, PdfHasAPageOfTrueSizeForEachForm) {
  ASSERT_EQ(run_tool("lpt1.prn -o label.pdf"), 0) << errors();
  const std::string pdf = contents(file("label.pdf"));
  ASSERT_TRUE(pdf.starts_with("%PDF-"));
  const SheetLayout layout = lay_out_sheet({}, label_form);
  const std::regex media_box(R"(/MediaBox \[ *0 +0 +([0-9.]+) +([0-9.]+) *\])");
  int pages = 0;
  for (auto match = std::sregex_iterator(pdf.begin(), pdf.end(), media_box);
       match != std::sregex_iterator(); ++match, ++pages) {
    EXPECT_NEAR(std::stod((*match)[1]), layout.width * 72, 0.01);
    EXPECT_NEAR(std::stod((*match)[2]), label_form * 72, 0.01);
  }
  EXPECT_EQ(pages, 2);
  // Each page draws every dot of its label as a circle of its own: a path that starts anew.
  const PageModel model = interpret(mixtape_stream(1));
  const std::size_t dots = page_dots(model.pages[0]).size();
  int inked_pages = 0;
  for (const std::string& content : streams_of(pdf)) {
    inked_pages += count_operator(content, 'm') >= dots ? 1 : 0;
  }
  EXPECT_EQ(inked_pages, 2);
}

TEST_F(PreviewToolTest, SvgIsTheStripAtTrueSize) {
  ASSERT_EQ(run_tool("-o label.svg --pages 2 < lpt1.prn"), 0) << errors();
  const std::string svg = contents(file("label.svg"));
  const SheetLayout layout = lay_out_sheet({}, label_form);
  const std::regex size(R"(width="([0-9.]+)pt" height="([0-9.]+)pt")");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(svg, match, size));
  EXPECT_NEAR(std::stod(match[1]), layout.width * 72, 0.01);
  EXPECT_NEAR(std::stod(match[2]), label_form * 72, 0.01);
}

TEST_F(PreviewToolTest, HelpAndVersion) {
  EXPECT_EQ(run_tool("--help"), 0);
  EXPECT_TRUE(output().starts_with("Usage: cassette-label-preview"));
  EXPECT_EQ(run_tool("--version"), 0);
  EXPECT_TRUE(output().starts_with("cassette-label-preview "));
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
  std::ofstream(file("letter.prn")) << "A\f";  // one form of 11 inches
  const FailureCase cases[] = {
      {"missing input", "missing.prn -o out.pdf", 1, "cannot read 'missing.prn'"},
      {"input that is a folder", "folder -o out.pdf", 1, "cannot read 'folder'"},
      {"input that prints nothing", "empty.prn -o out.pdf", 1, "nothing is printed"},
      {"no such page", "lpt1.prn -o kept.pdf --pages 3", 1, "there is no page 3"},
      {"output folder missing", "lpt1.prn -o nowhere/out.pdf", 1, "cannot write"},
      {"output over a folder", "lpt1.prn -o folder.png -o folder", 2, "cannot tell the kind"},
      {"unknown kind of output", "lpt1.prn -o out.jpg", 2, "cannot tell the kind"},
      {"unknown option", "lpt1.prn -o out.pdf --colour", 2, "unknown option --colour"},
      {"image too large", "letter.prn -o out.png --stock plain --dpi 1200", 1, "--pages"},
  };
  for (const FailureCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(run_tool(entry.arguments), entry.status);
    EXPECT_NE(errors().find(entry.message), std::string::npos) << errors();
    std::vector<std::string> names = strays();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"empty.prn", "folder", "kept.pdf", "letter.prn"}));
    EXPECT_EQ(contents(file("kept.pdf")), "old");
  }
}

}  // namespace
}  // namespace cassette::preview::testing
