// The card's command line: the labels or the track sources to read, the file to write, and how
// to draw the card.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "card/drawing/card_drawing.h"
#include "card/drawing/text_face.h"
#include "make/sides/side_plan.h"
#include "output/drawing_file.h"
#include "output/tool_run.h"

namespace cassette::card {

inline constexpr const char* program_name = "cassette-label-card";
inline constexpr const char* default_layout = "standard";
inline constexpr const char* default_font = "DejaVu Sans";
inline constexpr double default_min_size = 5;
inline constexpr double default_max_size = 11;
inline constexpr int default_dots_per_inch = 300;
inline constexpr long max_copies = 100000;

enum class TitlesPanel { chosen_by_layout, front, inside };

// The picture on the front: chosen by what the card is made from (the record's own with track
// sources, none with label files), a file's, or none.
struct CoverChoice {
  enum class Kind { by_input, found, file, none } kind = Kind::by_input;
  std::string file;
};

struct CardOptions {
  // Label files (side A, then side B if given) or track sources, as the arguments name them.
  std::vector<std::string> inputs;
  std::string output;  // "-": standard output
  output::OutputFormat format = output::OutputFormat::pdf;
  int dots_per_inch = default_dots_per_inch;
  std::string layout = default_layout;
  std::string font = default_font;
  Charset charset = Charset::pc437;  // of the dot-matrix characters: an ordinary printer's
  double min_size = default_min_size;
  double max_size = default_max_size;
  double paper_width = 8.5;  // inches: Letter
  double paper_height = 11;
  long copies = 1;
  std::optional<std::array<double, 3>> bleed;
  TitlesPanel titles = TitlesPanel::chosen_by_layout;
  bool spine_bottom_line = true;
  // What the track sources become, as the label maker takes them; its sources are the
  // inputs.
  make::SideOptions sides;
  CoverChoice cover;
  CoverFit cover_fit = CoverFit::fill;
  std::array<double, 2> duplex_offset{};
};

// What the command line asks the tool to do.
enum class Task { card, list_layouts, help, version };

struct CommandLine {
  Task task = Task::card;
  CardOptions options;
};

using output::UsageError;

// The arguments after the program name. Throws UsageError.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

std::string_view help_text();
std::string_view version_text();

}  // namespace cassette::card
