#include "services/runtime/run_error.h"

#include <array>
#include <utility>

namespace cassette {

namespace {

constexpr std::array<std::pair<int, std::string_view>, 22> error_message_table{{
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {11, "Division by zero"},
    {14, "Out of string space"},
    {16, "String formula too complex"},
    {24, "Device Timeout"},
    {25, "Device Fault"},
    {27, "Out of Paper"},
    {52, "Bad file number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O Error"},
    {61, "Disk full"},
    {62, "Input past end"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device Unavailable"},
    {70, "Disk Write Protect"},
    {71, "Disk not Ready"},
    {72, "Disk Media Error"},
}};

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
