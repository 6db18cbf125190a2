#pragma once

#include <initializer_list>
#include <string_view>

#include "services/values/text.h"

namespace cassette {

class Console;

// Polls the keyboard until it yields one of the given keys, and returns it.
// Every other key, and the empty result, is discarded.
Text wait_for_one_of(Console& console, std::initializer_list<std::string_view> keys);

}  // namespace cassette
