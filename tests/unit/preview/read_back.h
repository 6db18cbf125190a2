// Reading back what the tool made: a file's bytes, what a command such as pdfinfo says of it on
// its standard output, whether the running tool has a file open in a directory, the pixels of a
// PNG, and the words of a PDF as a reader finds them.
#pragma once

#include <cairo.h>
#include <sys/types.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

namespace cassette::preview::testing {

inline std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string command_output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char block[4096];
    for (std::size_t count; (count = fread(block, 1, sizeof block, pipe)) > 0;) {
      text.append(block, count);
    }
    pclose(pipe);
  }
  return text;
}

// Whether the process has a file open in the directory: one with a name there, or one without
// a name made there (O_TMPFILE, seen as "#INODE (deleted)").
inline bool has_file_open_in(pid_t process, const std::filesystem::path& directory) {
  std::error_code error;
  const std::filesystem::path descriptors = "/proc/" + std::to_string(process) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(descriptors, error)) {
    if (std::filesystem::read_symlink(entry.path(), error).parent_path() ==
        std::filesystem::weakly_canonical(directory, error)) {
      return true;
    }
  }
  return false;
}

// The tool's drawing as pixels, grey from 0 (ink) to 255 (paper).
class Raster {
 public:
  explicit Raster(const std::filesystem::path& png) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      width_ = cairo_image_surface_get_width(surface);
      height_ = cairo_image_surface_get_height(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      grey_.resize(static_cast<std::size_t>(width_) * height_);
      for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
          const unsigned char* pixel = data + y * stride + 4 * x;  // B G R A, premultiplied
          const int alpha = pixel[3];
          grey_[static_cast<std::size_t>(y) * width_ + x] =
              static_cast<unsigned char>(255 - alpha + (pixel[0] + pixel[1] + pixel[2]) / 3);
        }
      }
    }
    cairo_surface_destroy(surface);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // Paper outside the picture.
  int grey(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_
               ? grey_[static_cast<std::size_t>(y) * width_ + x]
               : 255;
  }
  bool ink(int x, int y) const { return grey(x, y) < 100; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<unsigned char> grey_;
};

// A word as `pdftotext -bbox` finds it, with its box in points from its page's top left corner.
struct PdfWord {
  int page = 0;  // from 1
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  std::string text;
};

inline std::vector<PdfWord> pdf_words(const std::filesystem::path& pdf) {
  const std::string found = command_output("pdftotext -bbox '" + pdf.string() + "' -");
  const std::regex item(
      R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<PdfWord> words;
  int page = 0;
  for (auto it = std::sregex_iterator(found.begin(), found.end(), item);
       it != std::sregex_iterator(); ++it) {
    if (!(*it)[1].matched) {
      ++page;
      continue;
    }
    words.push_back({page, std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                     std::stod((*it)[4]), (*it)[5]});
  }
  return words;
}

// Each pair of words of different lines (boxes of another top or bottom) whose boxes overlap,
// with their boxes: a reader would take them for one line, or cannot tell them apart.
inline std::vector<std::string> overlapping_words(const std::vector<PdfWord>& words) {
  constexpr double slack = 0.01;  // points: what the file's rounding of numbers leaves
  std::vector<std::string> found;
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      const PdfWord& a = words[i];
      const PdfWord& b = words[j];
      const bool same_line =
          std::abs(a.top - b.top) < slack && std::abs(a.bottom - b.bottom) < slack;
      if (a.page == b.page && !same_line && a.left < b.right - slack && b.left < a.right - slack &&
          a.top < b.bottom - slack && b.top < a.bottom - slack) {
        const auto where = [](const PdfWord& word) {
          return "'" + word.text + "' at " + std::to_string(word.left) + "," +
                 std::to_string(word.top) + "-" + std::to_string(word.right) + "," +
                 std::to_string(word.bottom);
        };
        found.push_back(where(a) + " / " + where(b));
      }
    }
  }
  return found;
}

// The box of each character of the words, the word's box shared out evenly as the printer's
// cells share out a line.
struct CharacterBox {
  std::string character;  // UTF-8
  PdfWord box;
};

inline std::vector<CharacterBox> character_boxes(const std::vector<PdfWord>& words) {
  std::vector<CharacterBox> found;
  for (const PdfWord& word : words) {
    std::vector<std::string> characters;
    for (const char byte : word.text) {
      if ((byte & 0xC0) != 0x80 || characters.empty()) {
        characters.emplace_back();
      }
      characters.back() += byte;
    }
    const double width = (word.right - word.left) / static_cast<double>(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
      PdfWord box = word;
      box.left = word.left + width * static_cast<double>(i);
      box.right = box.left + width;
      found.push_back({characters[i], box});
    }
  }
  return found;
}

// The pixels of ink within a box of points, in a raster of the page at dots_per_inch.
inline int ink_within(const Raster& raster, const PdfWord& box, int dots_per_inch) {
  const auto pixel = [dots_per_inch](double points) {
    return static_cast<int>(std::lround(points * dots_per_inch / 72));
  };
  int inked = 0;
  for (int y = pixel(box.top); y < pixel(box.bottom); ++y) {
    for (int x = pixel(box.left); x < pixel(box.right); ++x) {
      inked += raster.ink(x, y) ? 1 : 0;
    }
  }
  return inked;
}

}  // namespace cassette::preview::testing
