// Joins PDF documents, each a run of pages as cairo writes it, into one PDF written as they
// come. A cairo PDF surface keeps a little of every page and object until it is finished, so a
// long drawing is made of many short documents; the joiner keeps only what one of them holds.
// Everything the writers assume of the PDF cairo writes is here: the surface is made here, pinned
// to the PDF version whose form the joiner reads.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "output/byte_sink.h"
#include "output/cairo_handles.h"

namespace cassette::output {

// A cairo PDF surface writing one run's document into sink, its first page of the size given
// in points, in the form the joiner takes: PDF 1.4, with a classic cross-reference table and no
// object streams, whatever this cairo writes by default.
Surface pdf_run_surface(ByteSink& sink, double width, double height, const std::string& creator);

class PdfJoiner {
 public:
  // Throws ToolError when its temporary file cannot be made.
  explicit PdfJoiner(ByteSink& sink);
  ~PdfJoiner();
  PdfJoiner(const PdfJoiner&) = delete;
  PdfJoiner& operator=(const PdfJoiner&) = delete;

  // Copies the document's objects but its catalog, information and cross-reference table,
  // renumbered, and but its images that an earlier document held; its page tree becomes a
  // branch of the output's. The first document's header
  // and information are the output's. Throws ToolError when pdf is not a document of the
  // form cairo writes.
  void add_document(std::string_view pdf);
  // Ends the output with its page tree, catalog and cross-reference table; at least one
  // document must have been added.
  void finish();

 private:
  void write(std::string_view bytes);
  // The cross-reference line of an object that starts where the output now is.
  std::string here() const;
  void flush_cross_references();

  ByteSink& sink_;
  std::uint64_t written_ = 0;
  // The cross-reference lines of the objects written, in their order, which is that of their
  // numbers: all but the last few go to a temporary file.
  int lines_file_ = -1;
  std::string lines_;
  std::uint32_t next_number_ = 2;  // 1 is the root of the page tree, written at the end
  std::vector<std::uint32_t> branches_;
  std::uint64_t pages_ = 0;
  std::string information_;  // the first document's, from its dictionary to endobj
  // The output's number of each image written, by what makes it the same as another.
  std::map<std::string, std::uint32_t, std::less<>> images_;
};

}  // namespace cassette::output
