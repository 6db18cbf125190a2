// A PDF drawn in runs of pages, each on a cairo surface of its own, comes out as one document.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "output/atomic_file.h"
#include "output/cairo_handles.h"
#include "output/page_writers.h"
#include "output/pdf_joiner.h"
#include "output/tool_error.h"
#include "preview/layout/ink_drawing.h"
#include "read_back.h"

namespace cassette::preview::testing {
namespace {

namespace fs = std::filesystem;

// Page n: "PAGE n" on a page of one of three sizes, in inches.
output::OutputPage numbered_page(int number) {
  Page page;
  page.runs.push_back({0, 0, "PAGE " + std::to_string(number), {}});
  // The remainder of number by 3 picks the size: page 1 is 4 by 2.5 inches, page 2 is 5 by 3, page
  // 3 is 3 by 2, and page 4 is like page 1 again. Neighbouring pages thus differ, so two of them
  // swapped would show in their sizes.
  const double width = 3 + number % 3;
  const double height = 2 + number % 3 * 0.5;
  // The drawing function holds its own copy of the page, since it may be called after this
  // function has returned.
  return {width, height, [page, height](cairo_t* cairo) { draw_ink(cairo, page, 0, height); },
          page.marks()};
}

// The references of a list of them, "N 0 R N 0 R ...", by their numbers.
std::vector<std::string> referred(const std::string& list) {
  std::vector<std::string> numbers;
  const std::regex reference(R"((\d+) 0 R)");
  for (auto found = std::sregex_iterator(list.begin(), list.end(), reference);
       found != std::sregex_iterator(); ++found) {
    numbers.push_back((*found)[1]);
  }
  return numbers;
}

// The object number after /Parent, or an empty string if there is none, which is how
// expect_one_page_tree knows the root.
std::string parent_in(const std::string& dictionary) {
  std::smatch parent;
  return std::regex_search(dictionary, parent, std::regex(R"(/Parent (\d+) 0 R)")) ? parent[1].str()
                                                                                   : std::string();
}

// One page tree: each page is a kid of its parent, each branch a kid of the root, and the
// counts add up. Readers rely on it; poppler and ghostscript do not check it.
void expect_one_page_tree(const std::string& pdf, int pages) {
  // A /Pages object of the file, kept in the map under its object number; an empty parent marks
  // the root.
  struct Node {
    std::string parent;
    std::vector<std::string> kids;
    int count = 0;
  };
  std::map<std::string, Node> nodes;
  // The search is over the raw bytes, so it needs these dictionaries written as plain text. As
  // [^>]* stops at the first ">", a match cannot run on into the next object.
  const std::regex node(R"((\d+) 0 obj\n<<([^>]*/Type /Pages\b[^>]*)>>)");
  for (auto found = std::sregex_iterator(pdf.begin(), pdf.end(), node);
       found != std::sregex_iterator(); ++found) {
    const std::string dictionary = (*found)[2];
    std::smatch kids;
    std::smatch count;
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(std::regex_search(dictionary, kids, std::regex(R"(/Kids \[([^\]]*)\])")));
    ASSERT_TRUE(std::regex_search(dictionary, count, std::regex(R"(/Count (\d+))")));
    nodes[(*found)[1]] = {parent_in(dictionary), referred(kids[1]), std::stoi(count[1])};
  }
  // Exactly one mention counts: a kid listed twice fails like one left out. The lookup uses find
  // because operator[] would add an empty node for an unknown parent and upset the counts of nodes
  // below.
  const auto is_kid = [&](const std::string& parent, const std::string& kid) {
    const auto found = nodes.find(parent);
    return found != nodes.end() &&
           std::count(found->second.kids.begin(), found->second.kids.end(), kid) == 1;
  };
  int page_objects = 0;
  // The \b keeps /Pages out, and the lazy [\s\S]*? crosses line ends but stops at the object's own
  // endobj.
  const std::regex page(R"((\d+) 0 obj\n<< /Type /Page\b([\s\S]*?)\nendobj)");
  for (auto found = std::sregex_iterator(pdf.begin(), pdf.end(), page);
       found != std::sregex_iterator(); ++found) {
    ++page_objects;
    EXPECT_TRUE(is_kid(parent_in((*found)[2]), (*found)[1])) << "page object " << (*found)[1];
  }
  EXPECT_EQ(page_objects, pages);
  ASSERT_EQ(std::count_if(nodes.begin(), nodes.end(),
                          [](const auto& entry) { return entry.second.parent.empty(); }),
            1);
  int branch_pages = 0;
  for (const auto& [number, branch] : nodes) {
    if (branch.parent.empty()) {
      EXPECT_EQ(branch.count, pages);
      // The nodes other than the root must be as many as the root's kids: a root with three
      // branches makes 3 + 1 = 4 nodes.
      EXPECT_EQ(branch.kids.size() + 1, nodes.size());
    } else {
      EXPECT_TRUE(is_kid(branch.parent, number)) << "branch " << number;
      // Pages are expected directly under a branch, so its count is the number of its kids.
      EXPECT_EQ(branch.count, static_cast<int>(branch.kids.size())) << "branch " << number;
      branch_pages += branch.count;
    }
  }
  // For 11 pages in branches of 4, 4 and 3, the sum is 11 again.
  EXPECT_EQ(branch_pages, pages);
}

TEST(PdfRunsTest, PagesDrawnInRunsMakeOneDocumentWithEveryPageItsSizeAndText) {
  constexpr int pages = 11;  // three runs of four, the last one short
  // The process id keeps test processes that run at the same time off one another's file.
  const fs::path pdf =
      fs::temp_directory_path() / ("pdf-runs-" + std::to_string(getpid()) + ".pdf");
  {
    output::AtomicFile file(pdf.string());
    // Only the first limit is lowered, to make short runs; the other two keep their usual values.
    const auto writer =
        output::pdf_writer(file, "cassette-label-preview",
                           {4, output::pdf_run_limits.weight, output::pdf_run_limits.bytes});
    for (int number = 1; number <= pages; ++number) {
      writer->add_page(numbered_page(number));
    }
    // The document has to be finished before the file is committed, and both before the tools
    // below read it by its path.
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
  // "rror" finds both "Error" and "error".
  EXPECT_EQ(info.find("rror"), std::string::npos) << info;
  // One line of pdfinfo for a page, in points: page 1, of 4 by 2.5 inches, is 288 x 180.
  const std::regex page_size(R"(Page +([0-9]+) size: +([0-9.]+) x ([0-9.]+) pts)");
  int number = 0;
  for (auto size = std::sregex_iterator(info.begin(), info.end(), page_size);
       size != std::sregex_iterator(); ++size) {
    const output::OutputPage page = numbered_page(++number);
    EXPECT_EQ(std::stoi((*size)[1]), number);
    EXPECT_NEAR(std::stod((*size)[2]), page.width * 72, 0.01) << number;
    EXPECT_NEAR(std::stod((*size)[3]), page.height * 72, 0.01) << number;
  }
  // Without this, a pattern that matched nothing would pass, as the loop would not run.
  EXPECT_EQ(number, pages);
  const std::string text = command_output("pdftotext " + quoted + " - 2>&1");
  // pdftotext ends a page with a form feed, so 11 pages leave 12 entries, the last one empty;
  // hence "at least" in the check below, which also guards the indexing.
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
  // The echo runs only if ghostscript ends with status 0, so exactly "read" means that it
  // succeeded and printed no complaint.
  EXPECT_EQ(command_output("gs -q -dPDFSTOPONERROR -dNOPAUSE -o /dev/null -sDEVICE=nullpage " +
                           quoted + " 2>&1 && echo read"),
            "read\n");
  expect_one_page_tree(contents(pdf), pages);
  fs::remove(pdf);
}

// A picture that every run's pages paint is one image of the document, and a second picture is
// another; ghostscript draws every page from them.
TEST(PdfRunsTest, AnImageThatEveryRunHoldsIsWrittenOnce) {
  const auto picture = [](double red) {
    output::Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8));
    output::Context cairo(cairo_create(surface.get()));
    cairo_set_source_rgb(cairo.get(), red, 0.5, 0.5);
    cairo_paint(cairo.get());
    return surface;
  };
  // The pages hold bare pointers to these surfaces, so both must outlive the writer.
  const output::Surface first = picture(1);
  const output::Surface second = picture(0);
  const fs::path pdf =
      fs::temp_directory_path() / ("pdf-images-" + std::to_string(getpid()) + ".pdf");
  {
    output::AtomicFile file(pdf.string());
    const auto writer = output::pdf_writer(
        file, "test", {2, output::pdf_run_limits.weight, output::pdf_run_limits.bytes});
    // With two pages to a run, number 3 shares its run with number 2, so the first picture is
    // still in all four runs: 0-1, 2-3, 4-5 and 6.
    for (int number = 0; number < 7; ++number) {
      cairo_surface_t* image = number == 3 ? second.get() : first.get();
      writer->add_page({1, 1,
                        [image](cairo_t* cairo) {
                          cairo_set_source_surface(cairo, image, 0, 0);
                          cairo_paint(cairo);
                        },
                        1});
    }
    writer->finish();
    file.commit();
  }
  const std::string quoted = "'" + pdf.string() + "'";
  const std::string list = command_output("pdfimages -list " + quoted + " 2>&1");
  std::map<std::string, int> uses;
  // Group 1 is the page and group 2 the object number of the image. Both pictures are 8 by 8 in
  // RGB, so the object number is what tells them apart here.
  const std::regex image(R"(\n +([0-9]+) +[0-9]+ +image +8 +8 +rgb +3 +8 +\S+ +\S+ +([0-9]+) )");
  std::vector<std::string> by_page;
  for (auto found = std::sregex_iterator(list.begin(), list.end(), image);
       found != std::sregex_iterator(); ++found) {
    ++uses[(*found)[2]];
    by_page.push_back((*found)[2]);
  }
  ASSERT_EQ(by_page.size(), 7u) << list;
  EXPECT_EQ(uses.size(), 2u) << list;
  // Six of the seven pages share one object; the page at index 3 has the other.
  EXPECT_EQ(uses[by_page[0]], 6) << list;
  EXPECT_NE(by_page[3], by_page[0]) << list;
  EXPECT_EQ(command_output("gs -q -dPDFSTOPONERROR -dNOPAUSE -o /dev/null -sDEVICE=nullpage " +
                           quoted + " 2>&1 && echo read"),
            "read\n");
  expect_one_page_tree(contents(pdf), 7);
  fs::remove(pdf);
}

// Tries many beginnings of a good document, then the whole of it, which shows that the refusals
// come from the cut.
TEST(PdfRunsTest, ADocumentCutShortIsRefusedNotCopied) {
  output::StringSink document;
  {
    const output::Surface surface = output::pdf_run_surface(document, 100, 100, "test");
    const output::Context cairo(cairo_create(surface.get()));
    for (int number = 1; number <= 2; ++number) {
      cairo_save(cairo.get());
      // Pages are drawn in inches and the surface measures in points. The save and restore around
      // it keep the second page from being scaled by 72 twice.
      cairo_scale(cairo.get(), 72, 72);
      numbered_page(number).draw(cairo.get());
      cairo_restore(cairo.get());
      cairo_show_page(cairo.get());
    }
    output::finish_surface(surface.get(), cairo.get(), document);
  }
  const std::string& whole = document.text;
  // Cut anywhere in its objects, its table or its trailer, up to the table's offset.
  const std::size_t last_cut = whole.rfind("startxref") + 10;
  // The step grows with the length, 0, 1, 2 up to 8, then 10, 12, 14, 16, 19, which tries the
  // start closely and still keeps the number of rounds small.
  for (std::size_t length = 0; length <= last_cut; length += 1 + length / 8) {
    output::StringSink output;
    output::PdfJoiner joiner(output);
    EXPECT_THROW(joiner.add_document(std::string_view(whole).substr(0, length)), output::ToolError)
        << length;
    // A refused document must not leave even a part of itself in the output.
    EXPECT_EQ(output.text, "") << length;
  }
  output::StringSink output;
  output::PdfJoiner joiner(output);
  joiner.add_document(whole);
  joiner.finish();
  EXPECT_TRUE(output.text.starts_with("%PDF-"));
}

}  // namespace
}  // namespace cassette::preview::testing
