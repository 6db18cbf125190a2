// A PDF drawn in runs of pages, each on a cairo surface of its own, comes out as one document.
#include <cairo-pdf.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "command_output.h"
#include "preview/atomic_file.h"
#include "preview/cairo_handles.h"
#include "preview/ink_drawing.h"
#include "preview/page_writers.h"
#include "preview/pdf_joiner.h"
#include "preview/preview_error.h"

namespace cassette::preview::testing {
namespace {

namespace fs = std::filesystem;

// Page n: "PAGE n" on a page of one of three sizes, in inches.
OutputPage numbered_page(int number) {
  Page page;
  page.runs.push_back({0, 0, "PAGE " + std::to_string(number), {}});
  const double width = 3 + number % 3;
  const double height = 2 + number % 3 * 0.5;
  return {width, height, [page, height](cairo_t* cairo) { draw_ink(cairo, page, 0, height); },
          page.marks()};
}

class StringSink : public ByteSink {
 public:
  bool write(std::span<const unsigned char> bytes) override {
    text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
  }
  void check() const override {}
  std::string text;
};

TEST(PdfRunsTest, PagesDrawnInRunsMakeOneDocumentWithEveryPageItsSizeAndText) {
  constexpr int pages = 11;  // three runs of four, the last one short
  const fs::path pdf =
      fs::temp_directory_path() / ("pdf-runs-" + std::to_string(getpid()) + ".pdf");
  {
    AtomicFile file(pdf.string());
    const auto writer = pdf_writer(file, 4);
    for (int number = 1; number <= pages; ++number) {
      writer->add_page(numbered_page(number));
    }
    writer->finish();
    file.commit();
  }
  const std::string quoted = "'" + pdf.string() + "'";
  // Poppler says nothing on standard error unless it had to mend the file.
  const std::string info =
      command_output("pdfinfo -f 1 -l " + std::to_string(pages) + " " + quoted + " 2>&1");
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +" + std::to_string(pages) + "\n")))
      << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("Creator: +cassette-label-preview\n"))) << info;
  EXPECT_EQ(info.find("rror"), std::string::npos) << info;
  const std::regex page_size(R"(Page +([0-9]+) size: +([0-9.]+) x ([0-9.]+) pts)");
  int number = 0;
  for (auto size = std::sregex_iterator(info.begin(), info.end(), page_size);
       size != std::sregex_iterator(); ++size) {
    const OutputPage page = numbered_page(++number);
    EXPECT_EQ(std::stoi((*size)[1]), number);
    EXPECT_NEAR(std::stod((*size)[2]), page.width * 72, 0.01) << number;
    EXPECT_NEAR(std::stod((*size)[3]), page.height * 72, 0.01) << number;
  }
  EXPECT_EQ(number, pages);
  const std::string text = command_output("pdftotext " + quoted + " - 2>&1");
  std::vector<std::string> page_texts(1);
  for (const char c : text) {
    if (c == '\f') {
      page_texts.emplace_back();
    } else if (c != '\n') {
      page_texts.back() += c;
    }
  }
  ASSERT_GE(page_texts.size(), static_cast<std::size_t>(pages)) << text;
  for (number = 1; number <= pages; ++number) {
    EXPECT_EQ(page_texts[number - 1], "PAGE " + std::to_string(number));
  }
  EXPECT_EQ(command_output("gs -q -dPDFSTOPONERROR -dNOPAUSE -o /dev/null -sDEVICE=nullpage " +
                           quoted + " 2>&1 && echo read"),
            "read\n");
  fs::remove(pdf);
}

TEST(PdfRunsTest, ADocumentCutShortIsRefusedNotCopied) {
  StringSink document;
  {
    const Surface surface(cairo_pdf_surface_create_for_stream(write_to_sink, &document, 100, 100));
    const Context cairo(cairo_create(surface.get()));
    for (int number = 1; number <= 2; ++number) {
      cairo_save(cairo.get());
      cairo_scale(cairo.get(), 72, 72);
      numbered_page(number).draw(cairo.get());
      cairo_restore(cairo.get());
      cairo_show_page(cairo.get());
    }
    finish_surface(surface.get(), cairo.get(), document);
  }
  const std::string& whole = document.text;
  // Cut anywhere, in its objects, its table or its trailer.
  for (std::size_t length = 0; length < whole.size(); length += 1 + length / 8) {
    StringSink output;
    PdfJoiner joiner(output);
    EXPECT_THROW(joiner.add_document(std::string_view(whole).substr(0, length)), PreviewError)
        << length;
  }
  StringSink output;
  PdfJoiner joiner(output);
  joiner.add_document(whole);
  joiner.finish();
  EXPECT_TRUE(output.text.starts_with("%PDF-"));
}

}  // namespace
}  // namespace cassette::preview::testing
