// Any file read field by field comes to "Input past end", each field at most
// 255 bytes and each taking at least one byte of the file.

#include "fuzz_input.h"
#include "program_host.h"
#include "services/runtime/run_error.h"

namespace cassette::testing {
namespace {

constexpr int channel = 2;
constexpr std::size_t longest_field = 255;

void check(const std::string& bytes) {
  ProgramHost program;
  program.drives.put_file("FUZZ.lbl", bytes);
  program.channels.open_for_input(channel, "FUZZ.lbl");
  // The reader sees whole records: a short last one is read with zero bytes
  // after the file's end.
  const std::size_t readable = (bytes.size() + record_size - 1) / record_size * record_size;
  for (std::size_t fields = 0;; ++fields) {
    require(fields <= readable, "every field takes at least one byte");
    try {
      const Text field = program.channels.read_text_field(channel);
      require(field.size() <= longest_field, "a field is at most 255 bytes");
    } catch (const RunError& error) {
      require(error.code == error_code::input_past_end, "the data ends with \"Input past end\"");
      break;
    }
  }
  try {
    program.channels.read_text_field(channel);
    require(false, "the end of the data stays the end");
  } catch (const RunError& error) {
    require(error.code == error_code::input_past_end, "the end of the data stays the end");
  }
  program.channels.close_channel(channel);
  require(program.drives.open_handle_count() == 0, "the close gives up the file");
}

}  // namespace
}  // namespace cassette::testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cassette::testing::check(cassette::testing::bytes_of(data, size));
  return 0;
}
