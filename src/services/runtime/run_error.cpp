/*
 * Raises the exceptions that end a run and supplies the message and location for an error report.
 * fatal_error reduces the calling step's file and line to a 16-bit location before it throws.
 */
#include "services/runtime/run_error.h"

#include <utility>

namespace cassette {

namespace {

constexpr std::pair<int, std::string_view> error_message_table[] = {
#define CASSETTE_ERROR_ENTRY(name, code, message) {code, message},
    CASSETTE_RUN_ERRORS(CASSETTE_ERROR_ENTRY)
#undef CASSETTE_ERROR_ENTRY
};

std::string_view base_name(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string_view error_message(int code) {
  for (const auto& [table_code, text] : error_message_table) {
    if (table_code == code) {
      return text;
    }
  }
  return "Unprintable error";
}

std::uint16_t step_location(const StepSite& where) {
  // FNV-1a over the file's base name and the line, so that a step keeps its
  // location wherever the sources are built.
  std::uint32_t hash = 2166136261u;
  const auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (const char c : base_name(where.file)) {
    mix(static_cast<unsigned char>(c));
  }
  for (std::uint32_t line = where.line; line != 0; line >>= 8) {
    mix(static_cast<unsigned char>(line & 0xFF));
  }
  // Folding the upper half in lets all 32 bits count, but two steps can still share a location.
  return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

void fatal_error(int code, StepSite where) {
  throw RunError{code, step_location(where)};
}

void end_program() {
  throw NormalEnd{};
}

void break_stop() {
  throw BreakStop{};
}

}  // namespace cassette
