#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace cassette {

// The run-time errors: the name of each code, the code, and the text the
// report shows for it. This is the one list of them: the named codes and the
// message table are both made from it.
#define CASSETTE_RUN_ERRORS(X)                                    \
  X(illegal_function_call, 5, "Illegal function call")            \
  X(overflow, 6, "Overflow")                                      \
  X(out_of_memory, 7, "Out of memory")                            \
  X(division_by_zero, 11, "Division by zero")                     \
  X(out_of_string_space, 14, "Out of string space")               \
  X(string_formula_too_complex, 16, "String formula too complex") \
  X(device_timeout, 24, "Device Timeout")                         \
  X(device_fault, 25, "Device Fault")                             \
  X(out_of_paper, 27, "Out of Paper")                             \
  X(bad_file_number, 52, "Bad file number")                       \
  X(file_not_found, 53, "File not found")                         \
  X(bad_file_mode, 54, "Bad file mode")                           \
  X(file_already_open, 55, "File already open")                   \
  X(device_io_error, 57, "Device I/O Error")                      \
  X(disk_full, 61, "Disk full")                                   \
  X(input_past_end, 62, "Input past end")                         \
  X(bad_file_name, 64, "Bad file name")                           \
  X(too_many_files, 67, "Too many files")                         \
  X(device_unavailable, 68, "Device Unavailable")                 \
  X(disk_write_protect, 70, "Disk Write Protect")                 \
  X(disk_not_ready, 71, "Disk not Ready")                         \
  X(disk_media_error, 72, "Disk Media Error")

namespace error_code {
#define CASSETTE_ERROR_CODE(name, code, message) inline constexpr int name = code;
CASSETTE_RUN_ERRORS(CASSETTE_ERROR_CODE)
#undef CASSETTE_ERROR_CODE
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
