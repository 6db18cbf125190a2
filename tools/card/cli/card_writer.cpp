#include "card/cli/card_writer.h"

#include <cstdio>
#include <iostream>

#include "card/content/card_content.h"
#include "card/content/label_reading.h"
#include "card/drawing/card_drawing.h"
#include "card/drawing/card_layouts.h"
#include "card/drawing/text_face.h"
#include "output/drawing_file.h"
#include "output/tool_run.h"
#include "platform/codec/visible_text.h"

namespace cassette::card {
namespace {

// The layouts there are, with a note for each of the user's files left out.
std::vector<CardLayout> known_layouts() {
  LayoutCatalogue catalogue = read_layouts(layout_files());
  for (const std::string& skipped : catalogue.skipped) {
    output::report(program_name, "note: " + skipped);
  }
  return std::move(catalogue.layouts);
}

}  // namespace

void write_card(const CardOptions& options) {
  const std::vector<CardLayout> layouts = known_layouts();
  const CardLayout& layout = find_layout(layouts, options.layout);
  const bool has_inside = layout.has(PanelKind::inside);
  if (options.titles == TitlesPanel::inside && !has_inside) {
    throw UsageError("--titles inside: the layout '" + layout.name + "' has no inside panel");
  }
  const LabelRecord side_a = read_label(options.labels[0]);
  const std::optional<LabelRecord> side_b =
      options.labels.size() > 1 ? std::optional(read_label(options.labels[1])) : std::nullopt;

  ContentChoices choices;
  choices.spine_bottom_line = options.spine_bottom_line;
  choices.titles_inside = options.titles == TitlesPanel::chosen_by_layout
                              ? has_inside
                              : options.titles == TitlesPanel::inside;
  const CardContent content = card_content(side_a, side_b ? &*side_b : nullptr, choices);
  const std::unique_ptr<TextFace> face = text_face(options.font, options.charset);
  const FittedCard card = fit_card(layout, content, *face, options.min_size);

  const SheetFinish finish{{options.paper_width, options.paper_height}, options.bleed};
  const long per_sheet = plan_sheet(card, finish).cards();
  const long sheets = (options.copies + per_sheet - 1) / per_sheet;
  const output::StripSize strip{finish.paper.width,
                                finish.paper.height * static_cast<double>(sheets)};
  output::DrawingFile file(options.output);
  const auto writer =
      output::format_writer(options.format, file.sink(), program_name, strip, options.dots_per_inch,
                            "choose fewer --copies, or a lower --dpi");
  card_sheets(card, *face, finish, options.copies,
              [&](output::OutputPage&& page) { writer->add_page(std::move(page)); });
  writer->finish();
  file.commit();
}

void list_layouts() {
  for (const CardLayout& layout : known_layouts()) {
    std::string panels;
    for (const PanelShape& panel : layout.panels) {
      char width[32];
      std::snprintf(width, sizeof width, "%g", panel.width);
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
