#include "output/text_layer.h"

namespace cassette::output {
namespace {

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
  if (y < clip_top || y >= clip_bottom) {
    return;
  }
  double across = advance;
  double unused = 0;
  cairo_user_to_device_distance(cairo, &across, &unused);
  double down = height;
  unused = 0;
  cairo_user_to_device_distance(cairo, &unused, &down);
  cairo_user_to_device(cairo, &x, &y);
  layer->add({x, y, across, down, text});
}

}  // namespace cassette::output
