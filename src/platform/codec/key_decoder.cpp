#include "platform/codec/key_decoder.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/codec/pc_charset.h"

namespace cassette {

namespace {

constexpr char esc = '\x1B';

Key extended(int scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}

// The PC keys that terminals send as escape sequences.
enum class Named { up, down, left, right, home, end, page_up, page_down, insert, del, back_tab, f };

struct NamedKey {
  Named name;
  int number = 0;  // 1-10 for the function keys
};

// The modifier bits of a sequence's modifier parameter, which counts them from 1.
constexpr int shift = 1;
constexpr int alt = 2;
constexpr int ctrl = 4;
constexpr int meta = 8;

// The scan codes of the keys but the function keys, in the order of Named:
// alone, and with Ctrl (0 where the PC has no such key).
constexpr std::array<std::array<std::uint8_t, 2>, 11> scans = {{
    {72, 0},    // up
    {80, 0},    // down
    {75, 115},  // left
    {77, 116},  // right
    {71, 119},  // home
    {79, 117},  // end
    {73, 132},  // page up
    {81, 118},  // page down
    {82, 0},    // insert
    {83, 0},    // del
    {15, 0},    // back tab
}};

// The PC's key for the key with its modifiers; none where the PC has no such
// key (Ctrl-Up, Alt-Left, F11).
std::optional<Key> pc_key(NamedKey key, int modifiers) {
  const bool with_alt = (modifiers & (alt | meta)) != 0;
  const bool with_ctrl = (modifiers & ctrl) != 0;
  if (key.name == Named::f) {
    if (key.number < 1 || key.number > 10) {
      return std::nullopt;
    }
    const int first = with_alt ? 104 : with_ctrl ? 94 : (modifiers & shift) ? 84 : 59;
    return extended(first + key.number - 1);
  }
  const std::uint8_t scan = scans[static_cast<std::size_t>(key.name)][with_ctrl ? 1 : 0];
  if (with_alt || scan == 0) {
    return std::nullopt;
  }
  return extended(scan);
}

// The keys whose sequence ends in a letter, as xterm and most others send them.
std::optional<NamedKey> letter_key(char final) {
  if (final >= 'P' && final <= 'S') {
    return NamedKey{Named::f, final - 'P' + 1};
  }
  static constexpr std::array<std::pair<char, Named>, 7> letters = {{{'A', Named::up},
                                                                     {'B', Named::down},
                                                                     {'C', Named::right},
                                                                     {'D', Named::left},
                                                                     {'H', Named::home},
                                                                     {'F', Named::end},
                                                                     {'Z', Named::back_tab}}};
  for (const auto& [letter, name] : letters) {
    if (letter == final) {
      return NamedKey{name};
    }
  }
  return std::nullopt;
}

// The keys numbered in the VT220's way, ESC [ n ~.
std::optional<NamedKey> numbered_key(int number) {
  static constexpr std::array<Named, 8> numbered = {Named::home, Named::insert,  Named::del,
                                                    Named::end,  Named::page_up, Named::page_down,
                                                    Named::home, Named::end};
  if (number >= 1 && number <= 8) {
    return NamedKey{numbered[static_cast<std::size_t>(number - 1)]};
  }
  if (number >= 11 && number <= 15) {
    return NamedKey{Named::f, number - 10};
  }
  if (number >= 17 && number <= 21) {
    return NamedKey{Named::f, number - 11};
  }
  return std::nullopt;
}

struct Parameters {
  std::array<int, 2> values{};  // 0 where a value is left out
  int count = 0;

  // The modifier bits: the parameter at `index`, counted from 1, or none.
  int modifiers(int index) const {
    return index >= 0 && index < count ? std::max(values[index] - 1, 0) : 0;
  }
};

Parameters parse_parameters(std::string_view text) {
  Parameters parameters;
  if (text.empty()) {
    return parameters;
  }
  parameters.count = 1;
  for (char c : text) {
    if (c == ';') {
      ++parameters.count;
    } else if (c >= '0' && c <= '9' && parameters.count <= 2) {
      int& value = parameters.values[parameters.count - 1];
      value = std::min(value * 10 + (c - '0'), 10'000);
    }
  }
  parameters.count = std::min(parameters.count, 2);
  return parameters;
}

std::optional<Key> with_modifiers(std::optional<NamedKey> key, int modifiers) {
  return key ? pc_key(*key, modifiers) : std::nullopt;
}

// ESC [ parameters final.
std::optional<Key> csi_key(const Parameters& parameters, char final) {
  switch (final) {
    case '~':
      return with_modifiers(numbered_key(parameters.values[0]), parameters.modifiers(1));
    case '^':
      return with_modifiers(numbered_key(parameters.values[0]), ctrl);  // rxvt's Ctrl keys
    case '$':
      return with_modifiers(numbered_key(parameters.values[0]), shift);  // rxvt's Shift keys
    default:
      return with_modifiers(letter_key(final), parameters.modifiers(parameters.count - 1));
  }
}

// ESC O parameters final: the keys in application mode, the keypad included.
std::optional<Key> ss3_key(const Parameters& parameters, char final) {
  if (final == 'M') {
    return Key{13};
  }
  if (final >= 'j' && final <= 'y') {
    return Key{static_cast<std::uint8_t>("*+,-./0123456789"[final - 'j'])};
  }
  if (final >= 'a' && final <= 'd') {  // rxvt's Ctrl arrows
    return with_modifiers(letter_key(static_cast<char>(final - 'a' + 'A')), ctrl);
  }
  return with_modifiers(letter_key(final), parameters.modifiers(parameters.count - 1));
}

// Alt with a letter gives the letter key's scan code.
Key alt_letter(char letter) {
  static constexpr std::array<std::uint8_t, 26> letter_scans = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                                36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                                31, 20, 22, 47, 17, 45, 21, 44};
  const char lower = letter >= 'a' ? letter : static_cast<char>(letter - 'A' + 'a');
  return extended(letter_scans[lower - 'a']);
}

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What comes of bytes that may still be only the start of a key.
DecodedKey cut_short(std::string_view bytes, bool complete) {
  return complete ? DecodedKey{bytes.size(), std::nullopt} : DecodedKey{};
}

DecodedKey decode_sequence(std::string_view bytes, bool complete) {
  const bool ss3 = bytes[1] == 'O';
  if (!ss3 && bytes.size() >= 3 && bytes[2] == '[') {  // the Linux console's F1-F5
    if (bytes.size() == 3) {
      return cut_short(bytes, complete);
    }
    const char final = bytes[3];
    return {4,
            final >= 'A' && final <= 'E' ? pc_key({Named::f, final - 'A' + 1}, 0) : std::nullopt};
  }
  std::size_t end = 2;
  while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '?') {
    ++end;
  }
  if (end == bytes.size()) {
    if (complete && ss3 && end == 2) {
      return {2, alt_letter('O')};
    }
    return cut_short(bytes, complete);
  }
  const char final = bytes[end];
  if (!((final >= '@' && final <= '~') || final == '$')) {
    return {end, std::nullopt};  // broken off: the byte after it begins the next key
  }
  const Parameters parameters = parse_parameters(bytes.substr(2, end - 2));
  return {end + 1, ss3 ? ss3_key(parameters, final) : csi_key(parameters, final)};
}

DecodedKey decode_escape(std::string_view bytes, bool complete) {
  if (bytes.size() == 1) {
    return complete ? DecodedKey{1, Key{esc}} : DecodedKey{};
  }
  const char second = bytes[1];
  if (second == '[' || second == 'O') {
    return decode_sequence(bytes, complete);
  }
  if (second == esc || static_cast<unsigned char>(second) < 0x20) {
    // Esc, then a key of its own: a Ctrl-C typed quickly after an Esc is
    // still the break.
    return {1, Key{esc}};
  }
  if (is_letter(second)) {
    return {2, alt_letter(second)};
  }
  return {2, std::nullopt};  // Alt with a key that has no PC code
}

// A typed character: its PC code where the set has it as a printable glyph.
// The glyphs of the control codes are not taken, so that a typed ♪ is not
// an Enter.
Key typed_character(char32_t character) {
  const std::optional<std::uint8_t> code = pc_from_unicode(character);
  return code && *code >= 0x20 && *code != 0x7F ? Key{*code} : unmatched_character;
}

DecodedKey decode_utf8(std::string_view bytes, bool complete) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4) {
    return {1, std::nullopt};
  }
  char32_t character = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) {
      return cut_short(bytes, complete);
    }
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) {
      return {i, std::nullopt};
    }
    character = (character << 6) | (next & 0x3F);
  }
  static constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
  if (character < smallest[length] || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return {length, std::nullopt};
  }
  return {length, typed_character(character)};
}

Key control_or_ascii(unsigned char byte) {
  switch (byte) {
    case 0x00:
      return extended(3);  // Ctrl-@, the PC's NUL key
    case 0x08:
    case 0x7F:
      return Key{8};
    default:
      return Key{byte};
  }
}

}  // namespace

DecodedKey decode_key(std::string_view bytes, bool complete) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == esc) {
    return decode_escape(bytes, complete);
  }
  if (lead >= 0x80) {
    return decode_utf8(bytes, complete);
  }
  return {1, control_or_ascii(lead)};
}

void KeyDecoder::add(std::string_view bytes, TimePoint arrival) {
  // A sequence broken off by a pause is decided before what came after it.
  decide_if_due(arrival);
  pending_.append(bytes);
  pending_arrival_ = arrival;
  decode(false);
  if (pending_.size() > longest_sequence) {
    pending_.clear();
  }
}

void KeyDecoder::decode(bool complete) {
  std::string_view rest = pending_;
  while (!rest.empty()) {
    const DecodedKey decoded = decode_key(rest, complete);
    if (decoded.length == 0) {
      break;
    }
    if (decoded.key) {
      queue(*decoded.key);
    }
    rest.remove_prefix(decoded.length);
  }
  pending_.erase(0, pending_.size() - rest.size());
}

void KeyDecoder::decide_if_due(TimePoint now) {
  if (!pending_.empty() && now - pending_arrival_ >= escape_sequence_wait) {
    decode(true);
  }
}

void KeyDecoder::queue(Key key) {
  if (key == Key{3}) {
    break_ = true;
  } else if (keys_.size() == type_ahead) {
    keys_.back() = key;
  } else {
    keys_.push_back(key);
  }
}

bool KeyDecoder::ready(TimePoint now) {
  decide_if_due(now);
  return !keys_.empty();
}

std::optional<Key> KeyDecoder::next(TimePoint now) {
  if (!ready(now)) {
    return std::nullopt;
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<TimePoint> KeyDecoder::deadline() const {
  if (pending_.empty()) {
    return std::nullopt;
  }
  return pending_arrival_ + escape_sequence_wait;
}

bool KeyDecoder::take_break() {
  return std::exchange(break_, false);
}

}  // namespace cassette
