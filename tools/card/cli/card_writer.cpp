/*
 * Turns parsed options into a finished drawing. Label files or track sources are read into one
 * common form, a cover is chosen to suit that input, and the text is fitted to the layout before
 * the pages are counted and the output is opened. Combinations that can be judged only once the
 * input, layout or picture is known are refused here with a UsageError. Problems with sources or
 * the cover go to one shared Diagnostics object.
 */
#include "card/cli/card_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "card/content/card_content.h"
#include "card/content/label_kind.h"
#include "card/content/label_reading.h"
#include "card/content/source_text.h"
#include "card/drawing/card_drawing.h"
#include "card/drawing/card_layouts.h"
#include "card/drawing/text_face.h"
#include "output/diagnostics.h"
#include "output/drawing_file.h"
#include "output/picture.h"
#include "output/tool_run.h"
#include "platform/codec/visible_text.h"
#include "tracks/cover_art.h"

namespace cassette::card {
namespace {

// The layouts there are, with a note for each of the user's files left out.
std::vector<CardLayout> known_layouts() {
  LayoutCatalogue catalogue = read_layouts(layout_files());
  for (const std::string& skipped : catalogue.skipped) {
    output::report(program_name, "note: " + skipped);
  }
  // A plain return would copy the vector, since a member of a local variable is not moved by
  // itself.
  return std::move(catalogue.layouts);
}

// The card's texts and what its cover is looked for in: the label files' directory, or the
// tracks.
struct ReadInput {
  CardText text;
  std::vector<tracks::Track> tracks;
  // Set only for label files, which is how cover_art tells the two kinds of input apart. It is an
  // empty path for a label named without a directory, such as A.lbl.
  std::optional<std::filesystem::path> labels_directory;
};

// The arguments are all label files or all sources.
bool are_labels(const std::vector<std::string>& inputs) {
  const auto label = std::find_if(inputs.begin(), inputs.end(), is_label_file);
  if (label == inputs.end()) {
    return false;
  }
  // One label makes this a label run, so any other kind of argument is an error. The count is
  // tested afterwards: A.lbl, B.lbl and a playlist are reported as a mixture.
  const auto source = std::find_if_not(inputs.begin(), inputs.end(), is_label_file);
  if (source != inputs.end()) {
    throw UsageError("'" + *label + "' is a label file and '" + *source +
                     "' a track source: give the labels of sides A and B, or the sources");
  }
  if (inputs.size() > 2) {
    throw UsageError("at most two label files, side A and side B: '" + inputs[2] + "' is a third");
  }
  return true;
}

std::optional<ReadInput> read_input(const CardOptions& options, output::Diagnostics& diagnostics) {
  if (are_labels(options.inputs)) {
    const make::SideOptions& sides = options.sides;
    for (const auto& [given, option] :
         {std::pair{sides.name.has_value(), "--name"}, std::pair{sides.tape.has_value(), "--tape"},
          std::pair{sides.split.has_value(), "--split"},
          std::pair{sides.title_format.has_value(), "--title-format"}}) {
      if (given) {
        throw UsageError(std::string(option) + " is for track sources: a label file holds its " +
                         "name, sides and titles");
      }
    }
    const LabelRecord side_a = read_label(options.inputs[0]);
    const std::optional<LabelRecord> side_b =
        options.inputs.size() > 1 ? std::optional(read_label(options.inputs[1])) : std::nullopt;
    return ReadInput{label_text(side_a, side_b ? &*side_b : nullptr),
                     {},
                     std::filesystem::path(options.inputs[0]).parent_path()};
  }
  // A copy, since the options are const and the sources must be filled in. The check comes before
  // source_card is handed standard input.
  make::SideOptions sides = options.sides;
  sides.sources = options.inputs;
  if (const auto problem = make::side_options_problem(sides)) {
    throw UsageError(*problem);
  }
  auto card = source_card(sides, std::cin, diagnostics);
  if (!card) {
    return std::nullopt;
  }
  return ReadInput{std::move(card->text), std::move(card->tracks), std::nullopt};
}

// The picture's bytes, if the card has a cover; a problem when a named file cannot be read.
std::optional<tracks::CoverArt> cover_art(const CoverChoice& choice, const ReadInput& input,
                                          output::Diagnostics& diagnostics) {
  using Kind = CoverChoice::Kind;
  // by_input and found differ only for label files: by_input gives no cover, found looks in the
  // labels' directory. With tracks, both leave the switch and search the tracks.
  switch (choice.kind) {
    case Kind::none:
      return std::nullopt;
    case Kind::file:
      return tracks::read_cover_file(choice.file, diagnostics);
    case Kind::by_input:
      if (input.labels_directory) {
        return std::nullopt;
      }
      break;
    case Kind::found:
      if (input.labels_directory) {
        return tracks::cover_beside(input.labels_directory->empty() ? std::filesystem::path(".")
                                                                    : *input.labels_directory);
      }
      break;
  }
  return tracks::find_cover(input.tracks);
}

}  // namespace

int write_card(const CardOptions& options) {
  const std::vector<CardLayout> layouts = known_layouts();
  const CardLayout& layout = find_layout(layouts, options.layout);
  output::Diagnostics diagnostics(std::cerr, program_name);
  const std::optional<ReadInput> input = read_input(options, diagnostics);
  if (!input) {
    return output::exit_failed;
  }
  const std::optional<tracks::CoverArt> art = cover_art(options.cover, *input, diagnostics);
  // No cover and an unreadable cover file both come back as an empty optional; the diagnostics
  // tell them apart.
  if (diagnostics.failed()) {
    return output::exit_failed;
  }
  const std::optional<output::Picture> picture =
      art ? std::optional(output::read_picture(art->bytes, art->origin)) : std::nullopt;

  const bool has_inside = layout.has(PanelKind::inside);
  // A picture lifts this rule, because the titles can then go on a second page behind the front.
  if (options.titles == TitlesPanel::inside && !has_inside && !picture) {
    throw UsageError("--titles inside: the layout '" + layout.name + "' has no inside panel");
  }
  if (options.titles == TitlesPanel::front && picture) {
    throw UsageError("--titles front: the front holds the cover; add --cover none for the titles");
  }
  ContentChoices choices;
  choices.spine_bottom_line = options.spine_bottom_line;
  // With a picture this is true by now, as front was refused above. Without one, the default
  // follows the layout: no inside panel gives false.
  choices.titles_inside = picture ? options.titles != TitlesPanel::front
                          : options.titles == TitlesPanel::chosen_by_layout
                              ? has_inside
                              : options.titles == TitlesPanel::inside;
  const CardContent content = card_content(input->text, choices);
  const std::unique_ptr<TextFace> face = text_face(options.font, options.charset);
  // Cover gets a pointer to the picture, so picture must stay alive while the card is fitted and
  // drawn.
  const std::optional<Cover> cover =
      picture ? std::optional(Cover{&*picture, options.cover_fit}) : std::nullopt;
  const FittedCard card =
      fit_card(layout, content, *face, {options.min_size, options.max_size}, cover);

  const SheetFinish finish{
      {options.paper_width, options.paper_height}, options.bleed, options.duplex_offset};
  const long per_sheet = plan_sheet(card, finish).cards();
  // Rounds up, then doubles when a page goes behind the front: 10 copies at 4 to a sheet give (10
  // + 3) / 4 = 3 sheets, or 6 pages with the backs.
  const long sheets = (options.copies + per_sheet - 1) / per_sheet * (card.behind_front ? 2 : 1);
  // The pages stacked in one column, a size the writer needs before the first page: 6 Letter pages
  // make 8.5 by 66 inches.
  const output::StripSize strip{finish.paper.width,
                                finish.paper.height * static_cast<double>(sheets)};
  // The output is opened only after the text has been fitted. Pages go to the writer one at a
  // time, and commit comes last, so an exception on the way leaves it uncalled.
  output::DrawingFile file(options.output);
  const auto writer =
      output::format_writer(options.format, file.sink(), program_name, strip, options.dots_per_inch,
                            "choose fewer --copies, or a lower --dpi");
  card_sheets(card, *face, finish, options.copies,
              [&](output::OutputPage&& page) { writer->add_page(std::move(page)); });
  writer->finish();
  file.commit();
  return output::exit_done;
}

void list_layouts() {
  for (const CardLayout& layout : known_layouts()) {
    std::string panels;
    for (const PanelShape& panel : layout.panels) {
      char width[32];
      std::snprintf(width, sizeof width, "%g", panel.width);
      // The blank goes between panels only. %g drops trailing zeros, so a width of 2.50 shows as
      // 2.5.
      panels += (panels.empty() ? "" : " ") + std::string(panel_name(panel.kind)) + "=" + width;
    }
    char size[64];
    std::snprintf(size, sizeof size, "%g x %g in", layout.width(), layout.height);
    // The user's names and descriptions may hold control characters.
    std::cout << visible_text(layout.name + "  (" + size + ": " + panels + ")  " +
                              layout.description)
              << '\n';
  }
}

}  // namespace cassette::card
