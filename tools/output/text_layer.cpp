/*
 * Hangs a text layer on a cairo context and passes it each run of characters, converted from user
 * space to device space. The layer is borrowed: cairo gets no destroy function for it.
 */
#include "output/text_layer.h"

#include <cmath>
#include <numbers>

namespace cassette::output {
namespace {

// Cairo tells user data apart by the key's address, so its content is unused.
const cairo_user_data_key_t text_layer_key{};

}  // namespace

void attach_text_layer(cairo_t* cairo, TextLayer* layer) {
  cairo_set_user_data(cairo, &text_layer_key, layer, nullptr);
}

void note_text(cairo_t* cairo, double x, double y, double advance, double height,
               std::string_view text) {
  auto* layer = static_cast<TextLayer*>(cairo_get_user_data(cairo, &text_layer_key));
  if (layer == nullptr || text.empty()) {
    return;
  }
  double clip_left = 0;
  double clip_top = 0;
  double clip_right = 0;
  double clip_bottom = 0;
  cairo_clip_extents(cairo, &clip_left, &clip_top, &clip_right, &clip_bottom);
  // The bottom edge is excluded, so a line starting exactly where two pages meet belongs to the
  // lower one.
  if (y < clip_top || y >= clip_bottom) {
    return;
  }
  // Lengths along and across the line, whichever way the context turns it.
  double along_x = advance;
  double along_y = 0;
  cairo_user_to_device_distance(cairo, &along_x, &along_y);
  double down_x = 0;
  double down_y = height;
  cairo_user_to_device_distance(cairo, &down_x, &down_y);
  cairo_user_to_device(cairo, &x, &y);
  constexpr double degrees_per_radian = 180 / std::numbers::pi;
  // Under a scale of 72 and a quarter turn clockwise, an advance of 0.1 becomes (0, 7.2): length
  // 7.2, angle 90.
  layer->add({x, y, std::hypot(along_x, along_y), std::hypot(down_x, down_y), text,
              std::atan2(along_y, along_x) * degrees_per_radian});
}

}  // namespace cassette::output
