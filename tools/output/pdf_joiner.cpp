#include "output/pdf_joiner.h"

#include <cairo-pdf.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "output/anonymous_file.h"
#include "output/tool_error.h"

namespace cassette::output {
namespace {

constexpr std::size_t npos = std::string_view::npos;

[[noreturn]] void malformed() {
  throw ToolError("the PDF drawing of the pages came out malformed");
}

[[noreturn]] void temporary_file_failed(int error) {
  throw ToolError(std::string("cannot keep the PDF's cross-references in a temporary file: ") +
                  std::strerror(error));
}

// The six white-space characters of PDF, the null byte among them.
bool is_white(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// strchr also finds the terminating null of its list, so a null byte has to be ruled out
// separately: it is white space here.
bool is_delimiter(char c) {
  return std::strchr("()<>[]{}/%", c) != nullptr && c != '\0';
}

bool is_regular(char c) {
  return !is_white(c) && !is_delimiter(c);
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t skip_white(std::string_view text, std::size_t at) {
  while (at < text.size() && is_white(text[at])) {
    ++at;
  }
  return at;
}

// The unsigned number at `at`, which is moved past it.
std::optional<std::uint64_t> number_at(std::string_view text, std::size_t& at) {
  // Works on a copy, so that `at` stays where it was when there is no number.
  std::size_t end = at;
  std::uint64_t value = 0;
  // At most 12 digits are taken, which cannot overflow 64 bits. A thirteenth digit is then a
  // regular character after the number, and the whole is refused below, as "12ab" is.
  while (end < text.size() && is_digit(text[end]) && end - at < 12) {
    value = value * 10 + static_cast<std::uint64_t>(text[end] - '0');
    ++end;
  }
  if (end == at || (end < text.size() && is_regular(text[end]))) {
    return std::nullopt;
  }
  at = end;
  return value;
}

// The object number of the reference "N G R" at `at`, which is moved past it.
std::optional<std::uint64_t> reference_at(std::string_view text, std::size_t& at) {
  std::size_t end = at;
  const auto number = number_at(text, end);
  end = skip_white(text, end);
  // The generation has to be there, but its value is dropped: the output gives every object
  // generation 0.
  if (!number || !number_at(text, end)) {
    return std::nullopt;
  }
  end = skip_white(text, end);
  // The R must be a word of its own: "5 0 R" before a space, "/" or ">" is a reference, "5 0 RG"
  // is not.
  if (end >= text.size() || text[end] != 'R' ||
      (end + 1 < text.size() && is_regular(text[end + 1]))) {
    return std::nullopt;
  }
  at = end + 1;
  return number;
}

// Where the value of the key in the dictionary text starts (the first occurrence of the key).
std::size_t value_of(std::string_view text, std::string_view key) {
  for (std::size_t found = text.find(key); found != npos; found = text.find(key, found + 1)) {
    const std::size_t after = found + key.size();
    // A longer name that begins with the key is passed over: looking for "/Length" does not stop
    // at "/Length1".
    if (after < text.size() && !is_regular(text[after])) {
      return skip_white(text, after);
    }
  }
  malformed();
}

std::uint64_t reference_of(std::string_view text, std::string_view key) {
  std::size_t at = value_of(text, key);
  const auto number = reference_at(text, at);
  if (!number) {
    malformed();
  }
  return *number;
}

// A document as cairo writes it: its objects each where the cross-reference table puts it.
struct Document {
  // A view of the caller's bytes, as are the texts that body returns: the PDF must stay unchanged
  // for as long as the Document is used.
  std::string_view text;
  std::vector<std::size_t> offsets;  // by object number; npos for a number not in use
  std::vector<std::uint32_t> order;  // the numbers in use, in the order of the objects
  std::size_t table = 0;             // where the cross-reference table starts
  std::uint64_t catalog = 0;
  std::uint64_t information = 0;
  std::uint64_t pages = 0;

  explicit Document(std::string_view pdf) : text(pdf) {
    // The last occurrence counts, as the same word may turn up by chance in earlier data.
    const std::size_t start = text.rfind("startxref");
    if (start == npos) {
      malformed();
    }
    std::size_t at = skip_white(text, start + 9);
    const auto table_offset = number_at(text, at);
    // Only a classic table starts with this word; a cross-reference stream would start with an
    // object number and is refused.
    if (!table_offset || text.substr(*table_offset, 4) != "xref") {
      malformed();
    }
    table = *table_offset;
    at = skip_white(text, table + 4);
    // Subsections: the first number and the count, then a line of 20 bytes for each.
    while (at < text.size() && is_digit(text[at])) {
      const auto first = number_at(text, at);
      at = skip_white(text, at);
      const auto count = number_at(text, at);
      at = skip_white(text, at);
      // An entry takes 20 bytes, so a text of 2000 bytes has room for 100 at most and no object
      // number above 99. This also bounds the resize below, whatever numbers the table claims.
      if (!first || !count || *first + *count > text.size() / 20 ||
          at + *count * 20 > text.size()) {
        malformed();
      }
      offsets.resize(std::max<std::size_t>(offsets.size(), *first + *count), npos);
      for (std::uint64_t entry = 0; entry < *count; ++entry, at += 20) {
        std::size_t digits = at;
        const auto offset = number_at(text, digits);
        if (!offset || *offset >= table) {
          malformed();
        }
        // An entry is ten digits of offset, a space, five of generation and a space, which puts
        // the letter at 17: n for an object in use, f for a free one. Free numbers keep npos.
        if (text[at + 17] == 'n') {
          offsets[*first + entry] = *offset;
          order.push_back(static_cast<std::uint32_t>(*first + entry));
        }
      }
    }
    if (text.substr(at, 7) != "trailer") {
      malformed();
    }
    // The numbers need not follow the positions in the file. The sort must come before the first
    // call of body, which searches this order for the end of an object.
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return offsets[a] < offsets[b]; });
    const std::string_view trailer = text.substr(at);
    catalog = in_use(reference_of(trailer, "/Root"));
    information = in_use(reference_of(trailer, "/Info"));
    pages = in_use(reference_of(body(catalog), "/Pages"));
  }

  // Passes a number through once it is known to have an offset. body indexes offsets without
  // checking, so a number read from the text goes through here first.
  std::uint64_t in_use(std::uint64_t number) const {
    if (number >= offsets.size() || offsets[number] == npos) {
      malformed();
    }
    return number;
  }

  // The object's text from just after "N G obj" to the start of the next object.
  std::string_view body(std::uint64_t number) const {
    const std::size_t start = offsets[number];
    const auto next = std::upper_bound(
        order.begin(), order.end(), start,
        [&](std::size_t offset, std::uint32_t other) { return offset < offsets[other]; });
    // An object ends where the next one by position starts, and the last one at the table. No
    // search for "endobj" is needed, which binary data could mislead.
    const std::size_t end = next == order.end() ? table : offsets[*next];
    std::size_t at = start;
    const auto read_number = number_at(text, at);
    at = skip_white(text, at);
    const bool generation = number_at(text, at).has_value();
    at = skip_white(text, at);
    // The number written at the offset must be the one the table gives it, or the table and the
    // objects do not belong together.
    if (read_number != number || !generation || text.substr(at, 3) != "obj" || at + 3 > end) {
      malformed();
    }
    return text.substr(at + 3, end - at - 3);
  }
};

// Copies text to out with each reference renumbered, up to its end or to the keyword stream;
// where it stopped, just after the keyword, or npos at the end.
template <typename Renumber>
std::size_t copy_renumbered(std::string_view text, const Renumber& renumber, std::string& out) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    std::size_t end = at + 1;
    if (c == '%') {
      end = std::min(text.find_first_of("\r\n", at), text.size());
    } else if (c == '(') {
      // Parentheses nest within a string, and a backslash takes the next character with it:
      // "(a\)b)" is one string. Text in it that looks like a reference stays as it is.
      for (int depth = 1; depth > 0 && end < text.size(); ++end) {
        if (text[end] == '\\') {
          ++end;
        } else {
          depth += text[end] == '(' ? 1 : text[end] == ')' ? -1 : 0;
        }
      }
      end = std::min(end, text.size());
    } else if (c == '/') {
      // A name is copied whole, so that digits in it are not tried as a reference, nor "/stream"
      // taken for the keyword.
      while (end < text.size() && is_regular(text[end])) {
        ++end;
      }
    } else if (is_regular(c)) {
      // Tried at the start of each word. In "1 5 0 R" the try at 1 fails, as 0 stands where R
      // should; 1 is copied alone, and the next try finds 5 0 R.
      std::size_t reference_end = at;
      if (const auto number = reference_at(text, reference_end)) {
        out += std::to_string(renumber(*number));
        out += " 0 R";
        at = reference_end;
        continue;
      }
      while (end < text.size() && is_regular(text[end])) {
        ++end;
      }
      // Scanning must stop here: the bytes that follow may hold anything, and a chance "5 0 R"
      // among them must not be changed.
      if (text.substr(at, end - at) == "stream") {
        out += text.substr(at, end - at);
        return end;
      }
    }
    out += text.substr(at, end - at);
    at = end;
  }
  return npos;
}

// What follows the keyword stream in the object's body: the data as it is, whose length the
// dictionary gives or refers to an object for, and the end of the object.
std::string_view stream_data(const Document& document, std::string_view body, std::size_t stream) {
  const std::string_view dictionary = body.substr(0, stream);
  std::size_t at = value_of(dictionary, "/Length");
  std::size_t reference = at;
  std::optional<std::uint64_t> length;
  if (const auto length_object = reference_at(dictionary, reference)) {
    // The length may be an object of its own, whose body is then just the number. It is copied
    // like the others and stays true, since the data keeps its size.
    const std::string_view value = document.body(document.in_use(*length_object));
    std::size_t value_at = skip_white(value, 0);
    length = number_at(value, value_at);
  } else {
    length = number_at(dictionary, at);
  }
  std::size_t data = stream;
  if (body.substr(data, 2) == "\r\n") {
    data += 2;
  } else if (body.substr(data, 1) == "\n") {
    data += 1;
  } else {
    malformed();
  }
  // The length is only a check: the data it measures must end, white space aside, at endstream.
  if (!length || *length > body.size() - data ||
      body.substr(skip_white(body, data + *length), 9) != "endstream") {
    malformed();
  }
  // Starts right after the keyword, so the line end, the data, endstream and endobj all go out as
  // they came.
  return body.substr(stream);
}

// What makes an image the same as another: its dictionary with its references left out, the
// objects they refer to (its length, its mask) and its data. Empty for any other object.
std::string image_identity(const Document& document, std::uint32_t number) {
  const std::string_view body = document.body(number);
  std::string identity;
  std::vector<std::uint64_t> referred;
  const std::size_t stream = copy_renumbered(
      body,
      [&](std::uint64_t other) {
        referred.push_back(document.in_use(other));
        return 0;
      },
      identity);
  if (stream == npos || identity.find("/Subtype /Image") == npos) {
    return {};
  }
  for (const std::uint64_t other : referred) {
    identity += document.body(other);
  }
  identity += stream_data(document, body, stream);
  return identity;
}

// Offset 1234 gives "0000001234 00000 n " and a line feed, 20 bytes; the array's 21st is for the
// null that snprintf adds.
std::string cross_reference(std::uint64_t offset) {
  std::array<char, 21> line{};
  std::snprintf(line.data(), line.size(), "%010llu 00000 n \n",
                static_cast<unsigned long long>(offset));
  return {line.data(), 20};
}

}  // namespace

Surface pdf_run_surface(ByteSink& sink, double width, double height, const std::string& creator) {
  Surface surface(cairo_pdf_surface_create_for_stream(write_to_sink, &sink, width, height));
  // Has to come before anything is drawn on the surface.
  cairo_pdf_surface_restrict_to_version(surface.get(), CAIRO_PDF_VERSION_1_4);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, creator.c_str());
  check(cairo_surface_status(surface.get()));
  return surface;
}

// If this throws, the destructor does not run, so there is no descriptor to close.
PdfJoiner::PdfJoiner(ByteSink& sink) : sink_(sink), lines_file_(open_anonymous_file()) {
  if (lines_file_ < 0) {
    temporary_file_failed(errno);
  }
}

PdfJoiner::~PdfJoiner() {
  close(lines_file_);
}

// All output goes through here, as written_ is the offset that the cross-reference lines are made
// from. The sink's result is not looked at: PdfWriter calls the sink's check before each page and
// after finish.
void PdfJoiner::write(std::string_view bytes) {
  sink_.write({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  written_ += bytes.size();
}

std::string PdfJoiner::here() const {
  return cross_reference(written_);
}

void PdfJoiner::flush_cross_references() {
  if (const int error = write_all(
          lines_file_, {reinterpret_cast<const unsigned char*>(lines_.data()), lines_.size()})) {
    temporary_file_failed(error);
  }
  lines_.clear();
}

void PdfJoiner::add_document(std::string_view pdf) {
  const Document document(pdf);
  // The output's numbers follow the order the objects are written in, so that their
  // cross-reference lines can be written as they come.
  // An image that an earlier document holds already is that one: a picture drawn on every
  // page is written once, however many runs the pages take.
  std::vector<std::uint32_t> numbers(document.offsets.size(), 0);
  std::uint32_t next = next_number_;
  for (const std::uint32_t number : document.order) {
    if (number == document.catalog || number == document.information) {
      continue;
    }
    std::string identity = image_identity(document, number);
    if (identity.empty()) {
      numbers[number] = next++;
      continue;
    }
    const auto [image, added] = images_.try_emplace(std::move(identity), next);
    numbers[number] = image->second;
    next += added ? 1 : 0;
  }
  const auto renumber = [&](std::uint64_t number) -> std::uint32_t {
    if (number >= numbers.size() || numbers[number] == 0) {
      malformed();
    }
    return numbers[number];
  };
  if (written_ == 0) {
    if (document.order.empty() || !pdf.starts_with("%PDF-")) {
      malformed();
    }
    write(pdf.substr(0, document.offsets[document.order.front()]));
    copy_renumbered(document.body(document.information), renumber, information_);
  }
  std::string object;
  for (const std::uint32_t number : document.order) {
    if (numbers[number] < next_number_) {
      continue;
    }
    const std::string_view body = document.body(number);
    object = std::to_string(numbers[number]) + " 0 obj";
    const std::size_t stream = copy_renumbered(body, renumber, object);
    if (number == document.pages) {
      // A branch of the output's page tree.
      const std::size_t dictionary = object.find("<<");
      if (dictionary == npos) {
        malformed();
      }
      object.insert(dictionary + 2, " /Parent 1 0 R\n  ");
      std::size_t at = value_of(body, "/Count");
      const auto count = number_at(body, at);
      if (!count) {
        malformed();
      }
      pages_ += *count;
      branches_.push_back(numbers[number]);
    }
    const std::string_view data =
        stream == npos ? std::string_view() : stream_data(document, body, stream);
    lines_ += here();
    write(object);
    write(data);
  }
  next_number_ = next;
  flush_cross_references();
}

void PdfJoiner::finish() {
  std::string root = "1 0 obj\n<< /Type /Pages\n   /Kids [";
  for (const std::uint32_t branch : branches_) {
    root += " " + std::to_string(branch) + " 0 R";
  }
  root += " ]\n   /Count " + std::to_string(pages_) + "\n>>\nendobj\n";
  // Object 1 is written after the others, but its line comes right after entry 0 in the table, so
  // it is held apart from the lines in the file.
  const std::string root_line = here();
  write(root);
  // The last two numbers. If the copied objects are 2 to 4, the information is 5, the catalog 6,
  // and the table has 7 entries, 0 to 6.
  const std::uint32_t information = next_number_;
  const std::uint32_t catalog = next_number_ + 1;
  std::string last_lines = here();
  write(std::to_string(information) + " 0 obj" + information_);
  last_lines += here();
  // Printed at true size: a viewer is asked not to fit the page to the paper, a key of PDF 1.6.
  write(std::to_string(catalog) +
        " 0 obj\n<< /Type /Catalog\n   /Version /1.6\n   /Pages 1 0 R\n"
        "   /ViewerPreferences << /PrintScaling /None >>\n>>\nendobj\n");
  // Taken before the table is written: it is the offset that startxref gives.
  const std::uint64_t table = written_;
  write("xref\n0 " + std::to_string(catalog + 1) + "\n0000000000 65535 f \n" + root_line);
  // Writing left the file's position at its end. Every add_document has flushed its lines, so the
  // file holds those of 2 up to the information, in order.
  if (lseek(lines_file_, 0, SEEK_SET) != 0) {
    temporary_file_failed(errno);
  }
  std::array<char, 65536> block;
  for (;;) {
    // A block may end within a 20-byte line; the bytes are passed on in sequence, so the next
    // block completes it.
    const ssize_t count = read(lines_file_, block.data(), block.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      temporary_file_failed(errno);
    }
    if (count == 0) {
      break;
    }
    write({block.data(), static_cast<std::size_t>(count)});
  }
  write(last_lines + "trailer\n<< /Size " + std::to_string(catalog + 1) + "\n   /Root " +
        std::to_string(catalog) + " 0 R\n   /Info " + std::to_string(information) +
        " 0 R\n>>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
}

}  // namespace cassette::output
