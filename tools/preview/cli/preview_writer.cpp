/*
 * Turns a stream into a finished drawing by chaining input, interpreter, composer and page writer:
 * each block read is fed to the interpreter, whose forms go through the composer to the writer. A
 * PDF takes one such pass; a PNG or SVG takes a measuring pass first, because its size must be
 * known before the writer is made. Both passes run the same code and differ only in the writer
 * they are given. The output file is committed last, after the checks have passed and the writer
 * has finished, so an exception on the way leaves it uncommitted.
 */
#include "preview/cli/preview_writer.h"

#include <memory>

#include "output/page_writers.h"
#include "output/tool_error.h"
#include "preview/cli/stream_input.h"
#include "preview/layout/calibration_sheet.h"
#include "preview/layout/page_composer.h"
#include "preview/printer/interpreter.h"

namespace cassette::preview {
namespace {

// The options and the template they name, if any.
struct Choices {
  // Both members are borrowed from write_preview's caller; a null sheet means pin-feed stock.
  const PreviewOptions& options;
  const sheets::LabelTemplate* sheet;
};

std::unique_ptr<output::PageWriter> writer_for(const Choices& choices, output::ByteSink& sink,
                                               const output::StripSize& size) {
  return output::format_writer(choices.options.format, sink, program_name, size,
                               choices.options.dots_per_inch,
                               "choose fewer pages with --pages, or a lower --dpi");
}

// forms counts every form, also those outside the chosen pages. overfull_page counts from 1, which
// leaves 0 to mean that no page overflowed.
struct PassResult {
  std::size_t forms = 0;
  bool cut_short = false;
  std::size_t overfull_page = 0;
};

// Reads the whole stream once, its forms going to writer as pages.
PassResult draw_pass(const Choices& choices, StreamInput& input, output::PageWriter& writer) {
  const auto composer = choices.sheet != nullptr
                            ? label_sheet_composer(*choices.sheet, choices.options.printing, writer)
                            : stock_composer(choices.options.stock, writer);
  PassResult result;
  StreamInterpreter interpreter(
      [&](Page&& page) {
        // Counted before the test because page ranges start at 1: for "2-5" the first form is
        // number 1 and is not held. It still goes to the composer, marked as not to be drawn.
        ++result.forms;
        composer->add_form(std::move(page), choices.options.pages.holds(result.forms));
      },
      choices.options.charset);
  // Returning false ends the reading early, so an endless stream stops once either limit is hit.
  input.read([&](std::span<const std::uint8_t> bytes) {
    interpreter.feed(bytes);
    return !interpreter.cut_short() && interpreter.overfull_page() == 0;
  });
  // The interpreter finishes first, so that a form it still hands over reaches the composer before
  // that is finished too.
  interpreter.finish();
  composer->finish();
  result.cut_short = interpreter.cut_short();
  result.overfull_page = interpreter.overfull_page();
  return result;
}

// Throws when nothing of the range is printed; notes what is left out.
void check_pages(const Choices& choices, const StreamInput& input, const PassResult& result,
                 const std::function<void(const std::string&)>& note) {
  // Tested first because reading stopped at this page, which makes the count of forms incomplete
  // for the checks below.
  if (result.overfull_page != 0) {
    throw output::ToolError(
        input.source() + " prints more than " + std::to_string(max_marks_per_page) +
        " characters and dot columns on page " + std::to_string(result.overfull_page) +
        ", more than any print: it is not drawn");
  }
  if (result.forms == 0) {
    throw output::ToolError("nothing is printed by " + input.source() +
                            ": there is no page to draw");
  }
  // Throws before any note is given if the range lies wholly past the end. Its result counts from
  // 0: "4-9" of 6 pages gives 3 to 5, noted as pages 4 to 6.
  const PageSelection pages = select_pages(choices.options.pages, result.forms);
  if (result.cut_short) {
    note("warning: " + input.source() + " feeds more than " + std::to_string(max_pages) +
         " forms; only those are drawn");
  }
  if (pages.clipped) {
    note("note: the stream prints " + std::to_string(result.forms) + " pages; drawing pages " +
         std::to_string(pages.first + 1) + " to " + std::to_string(pages.last + 1));
  }
}

void write_calibration(const Choices& choices) {
  const sheets::LabelTemplate& sheet = *choices.sheet;
  output::DrawingFile output(choices.options.output);
  const auto writer = writer_for(choices, output.sink(), {sheet.page_width, sheet.page_height});
  // About a number and a guide for each label, and a tick every 1/8 inch and every millimetre.
  const std::size_t weight =
      2 * sheet.labels.size() +
      static_cast<std::size_t>(sheet.page_width * 8 + sheet.page_height * 25.4);
  // The weight for 30 labels on 8.5 x 11 inches is 60 + 347 = 407, the sum of the ticks being cut
  // to a whole number.
  writer->add_page(
      {sheet.page_width, sheet.page_height,
       [&](cairo_t* cairo) { draw_calibration_sheet(cairo, sheet, choices.options.printing); },
       weight});
  writer->finish();
  output.commit();
}

}  // namespace

void write_preview(const PreviewOptions& options, const sheets::LabelTemplate* sheet,
                   const std::function<void(const std::string&)>& note) {
  const Choices choices{options, sheet};
  if (choices.options.calibrate) {
    write_calibration(choices);
    return;
  }
  // A PDF is written as the stream comes; a strip's size heads its file, so the stream is
  // read once to measure it and again to draw it.
  const bool strip = choices.options.format != OutputFormat::pdf;
  StreamInput input(choices.options.input, strip);
  output::StripSize size;
  if (strip) {
    output::StripMeasure measure;
    // Notes are dropped here because the drawing pass makes the same checks and would give each of
    // them twice. Errors still throw, before the output is opened.
    check_pages(choices, input, draw_pass(choices, input, measure), [](const std::string&) {});
    size = measure.size();
    input.rewind();
  }
  output::DrawingFile output(choices.options.output);
  // For a PDF size is still as default-constructed, since nothing was measured.
  const auto writer = writer_for(choices, output.sink(), size);
  const PassResult result = draw_pass(choices, input, *writer);
  // For a PDF this is the first check, made when pages have already gone to the writer; a throw
  // here skips the commit.
  check_pages(choices, input, result, note);
  writer->finish();
  output.commit();
}

}  // namespace cassette::preview
