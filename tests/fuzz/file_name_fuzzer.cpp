// Any name given to an open operation is refused with "Bad file number" or
// "Bad file name", or resolves to a device or to a file that stays inside
// its drive's directory.

#include <algorithm>

#include "fuzz_input.h"
#include "services/channels/file_name.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

constexpr int highest_drive = 25;

// Blanks pad the positions; a "." is never stored in them.
bool stored_as_typed(char c) {
  return static_cast<unsigned char>(c) >= 0x20 && c != '.';
}

void check(const Text& name) {
  ResolvedName resolved;
  try {
    resolved = resolve_name(name);
  } catch (const RunError& error) {
    require(error.code == error_code::bad_file_number || error.code == error_code::bad_file_name,
            "a refused name is a bad file number or a bad file name");
    return;
  }
  if (resolved.device) {
    return;
  }
  const FileIdentity& file = resolved.file;
  require(file.drive >= 0 && file.drive <= highest_drive, "the drive is 0 to 25");
  require(std::ranges::all_of(file.name, stored_as_typed) &&
              std::ranges::all_of(file.extension, stored_as_typed),
          "the positions hold no control byte and no \".\"");
  const std::string stored = stored_file_name(file);
  require(stored.find('/') == std::string::npos, "a stored name holds no \"/\"");
  require(std::ranges::none_of(stored, [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
          "a stored name holds no byte below 20 hex");
}

}  // namespace
}  // namespace cassette::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cassette::testing::check(cassette::testing::bytes_of(data, size));
  return 0;
}
