#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace cassette::tracks {

// The kinds of audio file that TagLib reads, and `other` for audio that it
// does not (DSD, AAC, TAK, MIDI, ...).
enum class AudioFormat {
  mpeg,
  flac,
  ogg_vorbis,
  ogg_opus,
  ogg_speex,
  ogg_flac,
  wav,
  aiff,
  wavpack,
  monkeys_audio,
  musepack,
  true_audio,
  asf,
  mp4,
  mod,
  s3m,
  impulse_tracker,
  extended_module,
  other,
};

struct AudioKind {
  AudioFormat format;
  std::string_view name;  // for messages: "FLAC", "DSF", ...
};

// The bytes at a file's start that `kind_by_content` looks at.
inline constexpr std::size_t audio_head_size = 4096;

// The length of the ID3v2 tag the bytes start with (header, tag and
// footer); 0 when they start with none.
std::size_t id3v2_length(std::string_view head);

// The kind of audio file whose first bytes (`head`, up to audio_head_size of
// them) these are; `after_id3v2` when they follow an ID3v2 tag, which
// stands before MP3, FLAC, TTA, Monkey's Audio and Musepack alike.
// Nothing when they are no audio file's.
std::optional<AudioKind> kind_by_content(std::string_view head, bool after_id3v2);

// The kind of audio file the name's extension stands for; nothing for any
// other name.
std::optional<AudioKind> kind_by_name(const std::filesystem::path& path);

}  // namespace cassette::tracks
