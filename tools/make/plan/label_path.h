#pragma once

#include <cstddef>
#include <string>

#include "make/plan/make_options.h"
#include "services/values/text.h"

namespace cassette::make {

// The longest file name the program gives a label: 8 characters, then ".lbl".
inline constexpr std::size_t longest_file_name = 8;

// The characters a label's file name is made of.
bool is_file_name_character(char c);

// The path the program opens for a label: the place's drive, the file's
// name (the place's own, or the cassette name's letters, digits, - and _,
// "LABEL" when it has none), cut so that the side letter fits, then the side
// letter and ".lbl".
Text label_path(const OutputPlace& place, const Text& cassette_name,
                const std::string& side_letter);

}  // namespace cassette::make
