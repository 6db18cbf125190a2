#pragma once

#include "error_of.h"
#include "program_host.h"
#include "screen_text.h"

namespace cassette::testing {

// A console on the in-memory host, at the start values.
using ConsoleTest = ProgramTest;

}  // namespace cassette::testing
