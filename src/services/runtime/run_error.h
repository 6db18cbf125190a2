#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace cassette {

// Run-time error codes and the texts the report shows for them.
namespace error_code {
inline constexpr int illegal_function_call = 5;
inline constexpr int overflow = 6;
inline constexpr int out_of_memory = 7;
inline constexpr int division_by_zero = 11;
inline constexpr int out_of_string_space = 14;
inline constexpr int string_formula_too_complex = 16;
inline constexpr int device_timeout = 24;
inline constexpr int device_fault = 25;
inline constexpr int out_of_paper = 27;
inline constexpr int bad_file_number = 52;
inline constexpr int file_not_found = 53;
inline constexpr int bad_file_mode = 54;
inline constexpr int file_already_open = 55;
inline constexpr int device_io_error = 57;
inline constexpr int disk_full = 61;
inline constexpr int input_past_end = 62;
inline constexpr int bad_file_name = 64;
inline constexpr int too_many_files = 67;
inline constexpr int device_unavailable = 68;
inline constexpr int disk_write_protect = 70;
inline constexpr int disk_not_ready = 71;
inline constexpr int disk_media_error = 72;
}  // namespace error_code

// The message of a code, or "Unprintable error" for a code not in the table.
std::string_view error_message(int code);

// A run-time error on its way to main: its code and the location of the
// failing step, the second group of the report's address.
struct RunError {
  int code;
  std::uint16_t location;
};

// Where a step of the program stands in its sources; `here()` as a default
// argument is the caller's place.
struct StepSite {
  const char* file;
  unsigned line;
  static constexpr StepSite here(const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE()) {
    return {file, line};
  }
};

// The location of a step in the program: the same for the same source line in
// every run and every build.
std::uint16_t step_location(const StepSite& where);

// Runs a service's work on behalf of a step of the program: a run-time error
// it raises is reported at that step, so that the address tells apart the
// steps that call the same service.
template <class Work>
decltype(auto) at_step(StepSite step, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (RunError& error) {
    error.location = step_location(step);
    throw;
  }
}

// Raises run-time error `code` at the caller's step.
[[noreturn]] void fatal_error(int code, StepSite where = StepSite::here());

// The other two ways a run ends, both unwinding to main.
struct NormalEnd {};
struct BreakStop {};

[[noreturn]] void end_program();
[[noreturn]] void break_stop();

}  // namespace cassette
