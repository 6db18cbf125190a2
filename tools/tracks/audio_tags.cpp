/*
 * Turns an audio file into a track with its tags and its length. The kind is settled first, by
 * content and then by name, and picks the TagLib class that reads the file. What TagLib gives is
 * then checked, since it may accept bytes that are no music, before the track is filled in.
 * Refusals and remarks share one text, and whether there is a track tells them apart.
 * read_audio_file takes a path through all the steps; a caller with an open file can ask for the
 * kind and read the track itself.
 */
#include "tracks/audio_tags.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/infotag.h>
#include <taglib/itfile.h>
#include <taglib/modfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/s3mfile.h>
#include <taglib/speexfile.h>
#include <taglib/tfilestream.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xmfile.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace cassette::tracks {

namespace {

// The lengths that the headers give are exact enough for a cassette side.
constexpr auto read_style = TagLib::AudioProperties::Fast;

// Makes the TagLib reader for a format. The file it returns does not own the stream, so the stream
// must outlive it. `other` gives null. The switch has no default, which lets a compiler warn when
// a new format is left out.
std::unique_ptr<TagLib::File> taglib_file(AudioFormat format, TagLib::IOStream* stream) {
  TagLib::ID3v2::FrameFactory* frames = TagLib::ID3v2::FrameFactory::instance();
  switch (format) {
    case AudioFormat::mpeg:
      return std::make_unique<TagLib::MPEG::File>(stream, frames, true, read_style);
    case AudioFormat::flac:
      return std::make_unique<TagLib::FLAC::File>(stream, frames, true, read_style);
    case AudioFormat::ogg_vorbis:
      return std::make_unique<TagLib::Ogg::Vorbis::File>(stream, true, read_style);
    case AudioFormat::ogg_opus:
      return std::make_unique<TagLib::Ogg::Opus::File>(stream, true, read_style);
    case AudioFormat::ogg_speex:
      return std::make_unique<TagLib::Ogg::Speex::File>(stream, true, read_style);
    case AudioFormat::ogg_flac:
      return std::make_unique<TagLib::Ogg::FLAC::File>(stream, true, read_style);
    case AudioFormat::wav:
      return std::make_unique<TagLib::RIFF::WAV::File>(stream, true, read_style);
    case AudioFormat::aiff:
      return std::make_unique<TagLib::RIFF::AIFF::File>(stream, true, read_style);
    case AudioFormat::wavpack:
      return std::make_unique<TagLib::WavPack::File>(stream, true, read_style);
    case AudioFormat::monkeys_audio:
      return std::make_unique<TagLib::APE::File>(stream, true, read_style);
    case AudioFormat::musepack:
      return std::make_unique<TagLib::MPC::File>(stream, true, read_style);
    case AudioFormat::true_audio:
      return std::make_unique<TagLib::TrueAudio::File>(stream, frames, true, read_style);
    case AudioFormat::asf:
      return std::make_unique<TagLib::ASF::File>(stream, true, read_style);
    case AudioFormat::mp4:
      return std::make_unique<TagLib::MP4::File>(stream, true, read_style);
    case AudioFormat::mod:
      return std::make_unique<TagLib::Mod::File>(stream, true, read_style);
    case AudioFormat::s3m:
      return std::make_unique<TagLib::S3M::File>(stream, true, read_style);
    case AudioFormat::impulse_tracker:
      return std::make_unique<TagLib::IT::File>(stream, true, read_style);
    case AudioFormat::extended_module:
      return std::make_unique<TagLib::XM::File>(stream, true, read_style);
    case AudioFormat::other:
      break;
  }
  return nullptr;
}

// Tracker modules are scores played by the player: they have no length.
bool is_module(AudioFormat format) {
  return format == AudioFormat::mod || format == AudioFormat::s3m ||
         format == AudioFormat::impulse_tracker || format == AudioFormat::extended_module;
}

// Whether the ID3v2 tag at the file's start holds a title frame among its
// frames (not in a chapter's), walked until the first that makes no sense.
bool has_title_frame(const SourceFile& file) {
  // Bounds what is read for a tag swollen by pictures; a title frame beyond the first 64 KiB is
  // not found.
  constexpr std::size_t most_searched = 65536;
  const std::size_t length = id3v2_length(file.bytes_at(0, audio_head_size));
  if (length == 0) {
    return false;
  }
  const std::string tag = file.bytes_at(0, std::min(length, most_searched));
  // The version is 2, 3 or 4 here, as id3v2_length takes no other. Version 2 frames have a
  // three-letter id and a three-byte size, 6 bytes in all; later ones have 4 + 4 and two bytes of
  // flags, 10 in all.
  const int version = tag[3];
  const std::size_t id_size = version == 2 ? 3 : 4;
  const std::size_t header_size = version == 2 ? 6 : 10;
  // Begins after the tag's own ten-byte header. A zero byte in place of an id is the padding
  // behind the last frame, and a frame header that does not fit ends the walk as well.
  for (std::size_t at = 10; at + header_size <= tag.size() && tag[at] != '\0';) {
    const std::string_view id = std::string_view(tag).substr(at, id_size);
    if (id == (version == 2 ? "TT2" : "TIT2")) {
      return true;
    }
    std::size_t size = 0;
    for (std::size_t i = id_size; i < id_size + (version == 2 ? 3 : 4); ++i) {
      // Version 4 writes seven bits to a byte, the older versions eight: 00 00 02 01 is 257 in
      // version 4 and 513 in version 3.
      size = size << (version == 4 ? 7 : 8) | static_cast<unsigned char>(tag[at + i]);
    }
    // The size leaves out the frame's header, so an empty frame still moves the walk on.
    at += header_size + size;
  }
  return false;
}

AudioRead refused(std::string why) {
  return {std::nullopt, std::move(why)};
}

}  // namespace

std::optional<AudioKind> audio_kind_of(const SourceFile& file, const std::filesystem::path& path) {
  // Other types are judged by name alone, since reading from a pipe could wait for a writer.
  if (file.type() == SourceFile::Type::regular) {
    const std::string head = file.bytes_at(0, audio_head_size);
    const std::size_t tag = id3v2_length(head);
    // The audio begins where the tag ends, which may be far past the first head when the tag holds
    // a picture, so a second head is read from there.
    const auto kind = tag > 0 ? kind_by_content(file.bytes_at(tag, audio_head_size), true)
                              : kind_by_content(head, false);
    if (kind) {
      return kind;
    }
  }
  // A pipe called "song.mp3" gets a kind here too; read_audio then refuses it by its type.
  return kind_by_name(path);
}

AudioRead read_audio(const SourceFile& file, const std::filesystem::path& path, AudioKind kind) {
  if (file.type() != SourceFile::Type::regular) {
    return refused("not a regular file");
  }
  // Must come before taglib_file, which gives null for this format, while the code below uses its
  // result without a test.
  if (kind.format == AudioFormat::other) {
    return refused(std::string(kind.name) + " audio, which this tool cannot read");
  }
  const std::string cannot_read = "cannot be read as " + std::string(kind.name) + " audio";
  // TagLib passes over what starts with "ID3" as a tag, whatever follows, and
  // reads a header of its own making after it.
  if (const std::string start = file.bytes_at(0, 10);
      start.starts_with("ID3") && id3v2_length(start) == 0) {
    return refused(cannot_read);
  }
  // Declared before `audio`, so that it is destroyed after it: the TagLib file keeps a pointer to
  // this stream. The `true` opens it for reading only.
  TagLib::FileStream stream(file.duplicate(), true);
  const std::unique_ptr<TagLib::File> audio = taglib_file(kind.format, &stream);
  const TagLib::AudioProperties* properties = audio->audioProperties();
  // TagLib takes some bytes of other kinds for MPEG or Musepack, finding no
  // frame in them: a file of music has a sample rate (MPEG) or a length.
  const bool music = properties != nullptr &&
                     (properties->sampleRate() > 0 ||
                      (kind.format != AudioFormat::mpeg && properties->lengthInMilliseconds() > 0));
  // Modules may pass without a length. For the other formats `music` must hold, so `properties` is
  // not null where the seconds are worked out below.
  if (!audio->isValid() || (!music && !is_module(kind.format))) {
    return refused(cannot_read);
  }
  Track track;
  track.origin = path.string();
  track.file = path.string();
  if (!is_module(kind.format)) {
    // Rounds to the nearest second: 181499 ms gives 181, and 181500 ms gives 182.
    track.seconds = (properties->lengthInMilliseconds() + 500) / 1000;
  }
  const TagLib::Tag* tag = audio->tag();
  // TagLib gives a WAV file's ID3v2 tag; many programs write RIFF INFO instead.
  if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(audio.get());
      wav != nullptr && (tag == nullptr || tag->isEmpty())) {
    // INFO is taken just when the ID3v2 tag is missing or empty, so the two are not mixed in one
    // track.
    tag = wav->InfoTag();
  }
  if (tag != nullptr) {
    // The `true` asks for UTF-8; without it TagLib gives Latin-1, which lacks most scripts. A
    // missing track number comes out as 0.
    track.title = tag->title().to8Bit(true);
    track.artist = tag->artist().to8Bit(true);
    track.album = tag->album().to8Bit(true);
    track.number = static_cast<int>(tag->track());
  }
  std::string told;
  if (track.title.empty()) {
    track.title = path.stem().string();
    // An empty title can mean that there is none or that TagLib could not give it. Looking for the
    // frame tells these apart, and is done just here because it reads the file's start again.
    if (has_title_frame(file)) {
      told = "its ID3v2 title cannot be read: its name is used";
    }
  }
  return {std::move(track), std::move(told)};
}

AudioRead read_audio_file(const std::filesystem::path& path) {
  const SourceFile file(path);
  if (!file.is_open()) {
    return refused(file.error());
  }
  // Tested before the kind, since a directory called "Live.mp3" would get one from its name.
  if (file.type() == SourceFile::Type::directory) {
    return refused("a directory, not an audio file");
  }
  const auto kind = audio_kind_of(file, path);
  if (!kind) {
    return refused("not an audio file this tool reads");
  }
  return read_audio(file, path, *kind);
}

}  // namespace cassette::tracks
