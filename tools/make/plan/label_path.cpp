/*
 * Builds the path of a label file from the place's own name, or else from what the cassette name
 * leaves after filtering.
 */
#include "make/plan/label_path.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace cassette::make {

namespace {

constexpr std::string_view unnamed = "LABEL";

}  // namespace

bool is_file_name_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

Text label_path(const OutputPlace& place, const Text& cassette_name,
                const std::string& side_letter) {
  Text name = place.name;
  if (name.empty()) {
    std::copy_if(cassette_name.begin(), cassette_name.end(), std::back_inserter(name),
                 is_file_name_character);
  }
  if (name.empty()) {
    name = unnamed;
  }
  // The side letter takes part of the 8 characters: with "B", "SUMMERMIX" is cut to "SUMMERM" and
  // becomes "SUMMERMB.lbl".
  name.resize(std::min(name.size(), longest_file_name - side_letter.size()));
  return place.drive + name + side_letter + ".lbl";
}

}  // namespace cassette::make
