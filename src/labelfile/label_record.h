/*
 * Keeps the ten texts of a label; its array sizes also set how many lines are written and read.
 */
#pragma once

#include <array>

#include "services/values/text.h"

namespace cassette {

inline constexpr int label_line_count = 6;
inline constexpr int bottom_line_count = 2;

// One label in memory.
struct LabelRecord {
  Text name;
  std::array<Text, label_line_count> lines;
  std::array<Text, bottom_line_count> bottom_lines;
  Text side;
};

}  // namespace cassette
