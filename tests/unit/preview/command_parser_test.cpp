/*
 * Checks how the bytes at the start of a stream are split off as one command, without carrying it
 * out. Each test builds a stream, calls read_command and looks at the code, the parameters, the
 * length and whether the end of the stream cut the command off. The length includes the ESC and
 * the command byte, so adding it to a position gives the start of the next command; a count that
 * is wrong by one would print data as text or swallow text as data. Most streams therefore carry
 * extra bytes after the command, which must not be counted.
 */
#include "preview/printer/command_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stream_builder.h"

namespace cassette::preview::testing {
namespace {

// Leaves the character table at its default, in which 80 to 9F are control codes.
Command read(const std::vector<std::uint8_t>& stream) {
  return read_command(stream);
}

// parameters leaves out the ESC and the command byte, which is why the test adds 2 for the length.
struct FixedCount {
  std::uint8_t command;
  std::size_t parameters;
};

// Every escape command whose parameter count never varies; an unknown one takes none.
const FixedCount fixed_counts[] = {
    {'0', 0}, {'1', 0}, {'2', 0}, {'4', 0},  {'5', 0}, {'6', 0},  {'7', 0},  {'8', 0},  {'9', 0},
    {'<', 0}, {'=', 0}, {'>', 0}, {'#', 0},  {'@', 0}, {'E', 0},  {'F', 0},  {'G', 0},  {'H', 0},
    {'M', 0}, {'O', 0}, {'P', 0}, {'T', 0},  {'g', 0}, {0x0E, 0}, {0x0F, 0}, {'z', 0},  {'3', 1},
    {'A', 1}, {'J', 1}, {'j', 1}, {'-', 1},  {'S', 1}, {'W', 1},  {'N', 1},  {'Q', 1},  {'l', 1},
    {'R', 1}, {'I', 1}, {'U', 1}, {'i', 1},  {'s', 1}, {'p', 1},  {'x', 1},  {'k', 1},  {'a', 1},
    {'t', 1}, {'r', 1}, {'m', 1}, {'!', 1},  {'%', 1}, {'/', 1},  {' ', 1},  {0x19, 1}, {'e', 2},
    {'f', 2}, {'?', 2}, {'$', 2}, {'\\', 2}, {':', 3},
};

TEST(CommandParser, FixedParameterCounts) {
  for (const FixedCount& entry : fixed_counts) {
    // Parameter bytes of 0D show that a parameter is never read as a control code.
    StreamBuilder stream;
    // The X after the parameters would be taken in by a count that is too high, and the length
    // would show it.
    stream.bytes({ESC, entry.command}).repeat(static_cast<int>(entry.parameters), CR).text("X");
    const Command command = read(stream.data());
    SCOPED_TRACE(std::string("ESC ") + static_cast<char>(entry.command));
    EXPECT_TRUE(command.escape);
    EXPECT_EQ(command.code, entry.command);
    EXPECT_FALSE(command.truncated);
    EXPECT_EQ(command.length, 2 + entry.parameters);
    EXPECT_EQ(command.parameters.size(), entry.parameters);
  }
}

struct CountedCase {
  const char* name;
  std::vector<std::uint8_t> stream;
  std::size_t length;
  std::vector<std::uint8_t> parameters;  // checked when not empty
};

// The XYZ after the data is there to be left alone: a parser that takes the whole rest of the
// stream gives a length 3 too high.
std::vector<std::uint8_t> with_data(std::initializer_list<int> head, int data_bytes) {
  StreamBuilder stream;
  stream.bytes(head).repeat(data_bytes, 0xAA).text("XYZ");
  return stream.data();
}

// ESC L with 00 01 means 0 + 256 columns, so 4 + 256 = 260 bytes. ESC ^ takes 5 + 2 x 2 = 9, and
// ESC & for A to B takes 5 + 2 x 12 = 29. The byte that ends a list of stops counts in the length
// but is not a parameter, whether it is NUL or a stop that does not rise, such as 05 after 10. The
// channel of ESC b is left out of the parameters too.
TEST(CommandParser, CountsThatFollowFromTheParameters) {
  const CountedCase cases[] = {
      {"form length in lines", {ESC, 'C', 0x0B, 'X'}, 3, {0x0B}},
      {"form length in inches", {ESC, 'C', 0x00, 0x0B, 'X'}, 4, {0x00, 0x0B}},
      {"ESC K: n1 + 256 n2 columns", with_data({ESC, 'K', 0x03, 0x00}, 3), 7, {}},
      {"ESC L: n2 counts 256", with_data({ESC, 'L', 0x00, 0x01}, 256), 260, {}},
      {"ESC Y", with_data({ESC, 'Y', 0x02, 0x00}, 2), 6, {}},
      {"ESC Z", with_data({ESC, 'Z', 0x01, 0x00}, 1), 5, {}},
      {"ESC * m n1 n2", with_data({ESC, '*', 0x01, 0x02, 0x00}, 2), 7, {}},
      {"ESC ^ two bytes a column", with_data({ESC, '^', 0x00, 0x02, 0x00}, 4), 9, {}},
      {"ESC & NUL n m, 12 bytes a character", with_data({ESC, '&', 0x00, 'A', 'B'}, 24), 29, {}},
      {"ESC & with m before n", {ESC, '&', 0x00, 'B', 'A', 'X'}, 5, {}},
      {"vertical stops end at NUL", {ESC, 'B', 0x02, 0x04, 0x00, 'X'}, 5, {0x02, 0x04}},
      {"tab stops end at a stop not beyond the last",
       {ESC, 'D', 0x08, 0x10, 0x05, 'X'},
       5,
       {0x08, 0x10}},
      {"a channel and its stops", {ESC, 'b', 0x01, 0x02, 0x00, 'X'}, 5, {0x02}},
      {"the label's ESC S takes the CR", {ESC, 'S', CR, LF}, 3, {CR}},
  };
  for (const CountedCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    const Command command = read(entry.stream);
    EXPECT_FALSE(command.truncated);
    EXPECT_EQ(command.length, entry.length);
    if (!entry.parameters.empty()) {
      EXPECT_EQ(std::vector<std::uint8_t>(command.parameters.begin(), command.parameters.end()),
                entry.parameters);
    }
  }
}

TEST(CommandParser, StopListsEndAfterTheMostStopsThePrinterKeeps) {
  for (const auto& [command, max_stops] : {std::pair{'B', 16}, std::pair{'D', 32}}) {
    StreamBuilder stream;
    stream.bytes({ESC, command});
    // The stops rise by one, so no stop ends the list early, and there is no NUL. Only the limit
    // can end it: 16 stops after ESC B give a length of 18, and the 17th is left in the stream.
    for (int stop = 1; stop <= max_stops + 1; ++stop) {
      stream.bytes({stop});
    }
    const Command parsed = read(stream.data());
    EXPECT_EQ(parsed.parameters.size(), static_cast<std::size_t>(max_stops)) << command;
    EXPECT_EQ(parsed.length, 2 + static_cast<std::size_t>(max_stops)) << command;
  }
}

// Each stream stops at another point: before the command byte, among the parameters, within the
// data or before the end of a list. The length is then all the bytes there are, never the length
// the command would have had: ESC K with 5 columns needs 9 bytes, but 6 are reported.
TEST(CommandParser, SequencesCutOffByTheEndOfTheStream) {
  const std::vector<std::uint8_t> cases[] = {
      {ESC},
      {ESC, '3'},
      {ESC, 'C', 0x00},
      {ESC, 'K', 0x05},
      {ESC, 'K', 0x05, 0x00, 'A', 'B'},
      {ESC, '*', 0x01},
      {ESC, '^', 0x00, 0x01, 0x00, 0xFF},
      {ESC, 'D', 0x01, 0x02},
      {ESC, 'b'},
      {ESC, '&', 0x00, 'A', 'A', 0x00},
  };
  for (const auto& stream : cases) {
    const Command command = read(stream);
    EXPECT_TRUE(command.truncated) << stream.size() << " bytes";
    EXPECT_EQ(command.length, stream.size());
  }
}

TEST(CommandParser, SingleBytes) {
  EXPECT_EQ(read({'A', 'B'}).length, 1u);
  EXPECT_FALSE(read({'A'}).escape);
  // 80 to 9F are the control codes again; A0 and above stay themselves.
  EXPECT_EQ(read({0x8D}).code, CR);
  // 9B less 80 is 1B, so this byte starts an escape sequence as ESC does.
  const Command high_escape = read({0x9B, 'E'});
  EXPECT_TRUE(high_escape.escape);
  EXPECT_EQ(high_escape.code, 'E');
  EXPECT_EQ(read({0xC1}).code, 0xC1);
  // In the PC 437 table they are characters.
  const std::vector<std::uint8_t> high_return{0x8D};
  EXPECT_EQ(read_command(high_return, Charset::pc437).code, 0x8D);
  const std::vector<std::uint8_t> high_escape_character{0x9B, 'E'};
  EXPECT_FALSE(read_command(high_escape_character, Charset::pc437).escape);
}

}  // namespace
}  // namespace cassette::preview::testing
