/*
 * Tells what kind of audio some bytes, or a file name, stand for. The content check goes through a
 * table of signatures in order, gives Ogg and IFF matches a closer look, and then tries the looser
 * tests for an MPEG or ADTS frame and a ProTracker tag. The name check is separate and looks at
 * the extension alone. Nothing here opens a file: callers pass in the bytes, and use the ID3v2
 * tag's length to find where the audio after it begins.
 */
#include "tracks/audio_kind.h"

#include <algorithm>
#include <array>
#include <string>

namespace cassette::tracks {

namespace {

using enum AudioFormat;

// The cast keeps bytes from 0x80 up from turning negative where char is signed. Past the end it
// gives 0x100, more than a byte can hold, which frame_kind uses to notice a head that is too
// short.
unsigned byte_at(std::string_view head, std::size_t at) {
  return at < head.size() ? static_cast<unsigned char>(head[at]) : 0x100;
}

// The length is tested first because substr throws when the offset lies past the end.
bool has_at(std::string_view head, std::size_t at, std::string_view magic) {
  return head.size() >= at + magic.size() && head.substr(at, magic.size()) == magic;
}

// A signature: the magic bytes at an offset, and a second byte that must
// have a value among those masked, where the magic alone could begin a line
// of text.
struct Signature {
  std::size_t at;
  std::string_view magic;
  AudioKind kind;
  std::size_t check_at = 0;
  unsigned check_mask = 0;
  unsigned check_value = 0;

  // A mask of 0 means that the magic is enough. Otherwise the masked byte must equal the value:
  // after "MP+", 0x17 & 0x0F is 7 and passes, while an 'a' (0x61) gives 1 and fails.
  bool matches(std::string_view head) const {
    return has_at(head, at, magic) &&
           (check_mask == 0 || (byte_at(head, check_at) & check_mask) == check_value);
  }
};

using namespace std::string_view_literals;

// Each kind's first bytes, with a byte of the header after them that text
// never holds (a small binary number, a control character).
const std::array<Signature, 24> signatures = {{
    {0, "fLaC", {flac, "FLAC"}, 4, 0x7F, 0},
    {0, "wvpk", {wavpack, "WavPack"}, 7, 0xFF, 0},
    {0, "MAC ", {monkeys_audio, "Monkey's Audio"}, 5, 0xF0, 0},
    {0, "MPCK", {musepack, "Musepack"}},
    {0, "MP+", {musepack, "Musepack"}, 3, 0x0F, 7},
    {0, "TTA1", {true_audio, "TTA"}, 5, 0xFF, 0},
    {0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv, {asf, "WMA"}},
    {4, "ftyp", {mp4, "MP4"}, 0, 0xFF, 0},
    {0, "IMPM", {impulse_tracker, "Impulse Tracker"}},
    {0, "Extended Module: ", {extended_module, "XM"}, 37, 0xFF, 0x1A},
    {44, "SCRM", {s3m, "S3M"}, 28, 0xFF, 0x1A},
    {0, "DSD ", {other, "DSF"}, 4, 0xFF, 28},
    {0, "FRM8", {other, "DSDIFF"}, 4, 0xFF, 0},
    {0, "tBaK", {other, "TAK"}},
    {0, "OFR ", {other, "OptimFROG"}, 7, 0xFF, 0},
    {0, "ADIF", {other, "AAC"}},
    {0, "ajkg", {other, "Shorten"}, 4, 0xF8, 0},
    {0, "MThd\x00\x00\x00\x06"sv, {other, "MIDI"}},
    {0, "\x1A\x45\xDF\xA3"sv, {other, "Matroska"}},
    {0, "caff", {other, "CAF"}, 4, 0xFF, 0},
    {0, "\x0B\x77"sv, {other, "AC-3"}},
    {0, "RIFF", {wav, "WAV"}},  // WAVE checked below
    {0, "FORM", {aiff, "AIFF"}},
    {0, "OggS", {ogg_vorbis, "Ogg"}, 4, 0xFF, 0},
}};

// The codec of an Ogg stream, from the first packet of its first page.
AudioKind ogg_kind(std::string_view head) {
  // An Ogg page has 27 fixed bytes, the last of them the number of segments, then a table with one
  // byte for each segment. With one segment the packet begins at 28. The min brings the 0x100 of a
  // missing byte down to 255.
  const std::size_t first_packet = 27 + std::min<unsigned>(byte_at(head, 26), 0xFF);
  struct Codec {
    std::string_view magic;
    AudioKind kind;
  };
  static constexpr std::array<Codec, 4> codecs = {{
      {"\x01vorbis", {ogg_vorbis, "Ogg Vorbis"}},
      {"OpusHead", {ogg_opus, "Opus"}},
      {"Speex   ", {ogg_speex, "Speex"}},
      {"\x7F"
       "FLAC",
       {ogg_flac, "Ogg FLAC"}},
  }};
  for (const Codec& codec : codecs) {
    if (has_at(head, first_packet, codec.magic)) {
      return codec.kind;
    }
  }
  // Another codec, or a head that ends before the packet's magic, still counts as audio, but as
  // `other`, so it is named in messages and not read.
  return {other, "Ogg"};
}

// An MPEG audio frame header, or AAC's ADTS header that shares its sync.
std::optional<AudioKind> frame_kind(std::string_view head) {
  const unsigned first = byte_at(head, 0);
  const unsigned second = byte_at(head, 1);
  const unsigned third = byte_at(head, 2);
  // The sync is eleven set bits: the whole first byte and the top three bits of the second. A
  // third byte above 0xFF means the head has fewer than three.
  if (first != 0xFF || (second & 0xE0) != 0xE0 || third > 0xFF) {
    return std::nullopt;
  }
  const unsigned version = (second >> 3) & 3;
  const unsigned layer = (second >> 1) & 3;
  if (layer == 0) {
    // Layer 0 is reserved in MPEG audio and is what ADTS holds there. The mask leaves out the
    // version bit and the protection bit, so F0, F1, F8 and F9 all pass.
    return (second & 0xF6) == 0xF0 ? std::optional<AudioKind>({other, "AAC"}) : std::nullopt;
  }
  // These values are reserved or not allowed in an MPEG header, and refusing them weeds out bytes
  // that hold a sync by chance. FF FB 90 gives version 3, layer 1, bitrate index 9 and rate index
  // 0, and passes as MP3.
  if (version == 1 || (third >> 4) == 15 || ((third >> 2) & 3) == 3) {
    return std::nullopt;
  }
  return AudioKind{mpeg, "MP3"};
}

// The eight-byte chunk header of IFF formats: the form type after the size.
std::optional<AudioKind> form_kind(std::string_view head, AudioKind kind) {
  // RIFF and FORM also begin files that are no audio, such as AVI, so the form type at byte 8
  // decides.
  if (kind.format == wav) {
    return has_at(head, 8, "WAVE") ? std::optional(kind) : std::nullopt;
  }
  if (has_at(head, 8, "AIFF") || has_at(head, 8, "AIFC")) {
    return kind;
  }
  return std::nullopt;
}

// ProTracker modules name their kind at 1080, after the samples' headers.
bool is_mod(std::string_view head) {
  static constexpr std::array<std::string_view, 9> tags = {"M.K.", "M!K!", "M&K!", "N.T.", "FLT4",
                                                           "FLT8", "CD81", "OKTA", "OCTA"};
  // The tag ends at 1080 + 4 = 1084 bytes. A NUL before it tells a module from a long text that
  // happens to have such letters there.
  if (head.size() < 1084 || head.substr(0, 1080).find('\0') == std::string_view::npos) {
    return false;
  }
  const std::string_view tag = head.substr(1080, 4);
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Other tags carry the number of channels: "6CHN" has one digit, "16CH" two.
  return std::ranges::find(tags, tag) != tags.end() || (digit(tag[0]) && tag.substr(1) == "CHN") ||
         (digit(tag[0]) && digit(tag[1]) && tag.substr(2) == "CH");
}

}  // namespace

std::size_t id3v2_length(std::string_view head) {
  constexpr std::size_t header = 10;
  // Versions 2 to 4 are taken; the ID3v2 standard keeps 0xFF out of the revision byte, so that
  // value means these bytes are no tag.
  if (!has_at(head, 0, "ID3") || head.size() < header || byte_at(head, 3) < 2 ||
      byte_at(head, 3) > 4 || byte_at(head, 4) == 0xFF) {
    return 0;
  }
  std::size_t size = 0;
  for (std::size_t i = 6; i < header; ++i) {
    // The size is four bytes of seven bits each, so a set top bit means that this is no tag. 00 00
    // 02 01 gives 2 << 7 | 1 = 257.
    if (byte_at(head, i) >= 0x80) {
      return 0;
    }
    size = size << 7 | byte_at(head, i);
  }
  // The size counts neither the header nor the footer. A size of 257 makes a tag of 267 bytes, or
  // 277 with a footer.
  const bool footer = (byte_at(head, 5) & 0x10) != 0;
  return header + size + (footer ? header : 0);
}

std::optional<AudioKind> kind_by_content(std::string_view head, bool after_id3v2) {
  // Signatures come before the frame test because a frame's sync is just a few bits, which other
  // formats could hold by chance.
  for (const Signature& signature : signatures) {
    if (!signature.matches(head)) {
      continue;
    }
    switch (signature.kind.format) {
      case ogg_vorbis:
        // In the table ogg_vorbis stands for any Ogg page; the codec is found here.
        return ogg_kind(head);
      case wav:
      case aiff:
        if (const auto kind = form_kind(head, signature.kind)) {
          return kind;
        }
        // This goes on with the loop over the signatures, so a RIFF file that is no WAVE still
        // gets the tests after it.
        continue;
      default:
        return signature.kind;
    }
  }
  if (const auto kind = frame_kind(head)) {
    return kind;
  }
  if (is_mod(head)) {
    return AudioKind{mod, "MOD"};
  }
  // Whatever follows an ID3v2 tag that is none of the kinds above is MPEG
  // audio after padding or junk, which TagLib searches for its first frame.
  return after_id3v2 ? std::optional<AudioKind>({mpeg, "MP3"}) : std::nullopt;
}

std::optional<AudioKind> kind_by_name(const std::filesystem::path& path) {
  struct Extension {
    std::string_view extension;
    AudioKind kind;
  };
  static constexpr std::array<Extension, 44> extensions = {{
      {".mp3", {mpeg, "MP3"}},
      {".mp2", {mpeg, "MP2"}},
      {".flac", {flac, "FLAC"}},
      {".ogg", {ogg_vorbis, "Ogg Vorbis"}},
      {".oga", {ogg_vorbis, "Ogg Vorbis"}},
      {".opus", {ogg_opus, "Opus"}},
      {".spx", {ogg_speex, "Speex"}},
      {".wav", {wav, "WAV"}},
      {".aif", {aiff, "AIFF"}},
      {".aiff", {aiff, "AIFF"}},
      {".aifc", {aiff, "AIFF"}},
      {".afc", {aiff, "AIFF"}},
      {".wv", {wavpack, "WavPack"}},
      {".ape", {monkeys_audio, "Monkey's Audio"}},
      {".mpc", {musepack, "Musepack"}},
      {".tta", {true_audio, "TTA"}},
      {".wma", {asf, "WMA"}},
      {".asf", {asf, "WMA"}},
      {".m4a", {mp4, "MP4"}},
      {".m4b", {mp4, "MP4"}},
      {".m4p", {mp4, "MP4"}},
      {".m4r", {mp4, "MP4"}},
      {".m4v", {mp4, "MP4"}},
      {".mp4", {mp4, "MP4"}},
      {".3g2", {mp4, "MP4"}},
      {".mod", {mod, "MOD"}},
      {".module", {mod, "MOD"}},
      {".nst", {mod, "MOD"}},
      {".wow", {mod, "MOD"}},
      {".s3m", {s3m, "S3M"}},
      {".it", {impulse_tracker, "Impulse Tracker"}},
      {".xm", {extended_module, "XM"}},
      {".dsf", {other, "DSF"}},
      {".dff", {other, "DSDIFF"}},
      {".aac", {other, "AAC"}},
      {".ac3", {other, "AC-3"}},
      {".eac3", {other, "E-AC-3"}},
      {".tak", {other, "TAK"}},
      {".ofr", {other, "OptimFROG"}},
      {".ofs", {other, "OptimFROG"}},
      {".shn", {other, "Shorten"}},
      {".mid", {other, "MIDI"}},
      {".mka", {other, "Matroska"}},
      {".caf", {other, "CAF"}},
  }};
  std::string extension = path.extension().string();
  // Lowers A to Z by hand, so the locale has no say and the other bytes of a UTF-8 name stay as
  // they are: "Song.FLAC" gives ".flac". The table's entries must be in lower case with their dot,
  // as whole strings are compared. A name without an extension gives an empty string, which
  // matches none.
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  const auto found = std::ranges::find(extensions, extension, &Extension::extension);
  return found != extensions.end() ? std::optional(found->kind) : std::nullopt;
}

}  // namespace cassette::tracks
