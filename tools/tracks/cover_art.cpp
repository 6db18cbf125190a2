/*
 * Finds the picture for a record's card, in the tags of its tracks' files or in a picture file.
 * find_cover goes through the tags of all tracks before it looks into a directory, so a picture in
 * the last track wins over a cover.jpg beside the first. The readers for the tag formats all end
 * in art_of, which copies the bytes out while the TagLib file that owns them is still alive.
 * Picture files go through one reader with a size limit. The bytes are handed on without being
 * decoded.
 */
#include "tracks/cover_art.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <system_error>

#include "output/regular_file.h"

namespace cassette::tracks {

namespace {

namespace fs = std::filesystem;

// More than any cover a record comes with: such a file is no picture for a card.
constexpr std::uintmax_t largest_picture = 64 << 20;

// In order of preference. The names must be in lower case, since cover_beside compares them with
// lowered file names, and a name's place here is also its slot there.
constexpr std::array<std::string_view, 4> cover_names = {"cover.jpg", "folder.jpg", "front.jpg",
                                                         "cover.png"};

// Lowers A to Z alone, so the result does not hang on the locale and bytes of UTF-8 letters are
// kept.
std::string lower_case(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return text;
}

// Empty data counts as no picture, which lets find_cover go on to the next track. The size is
// passed along because a picture may hold NUL bytes, where a plain C string would end.
std::optional<CoverArt> art_of(const TagLib::ByteVector& data, const fs::path& audio) {
  if (data.isEmpty()) {
    return std::nullopt;
  }
  return CoverArt{std::string(data.data(), data.size()), "the picture in " + audio.string()};
}

// The front cover of a list of pictures, or else the first of them.
template <typename Pictures, typename IsFront, typename Data>
std::optional<CoverArt> chosen(const Pictures& pictures, const IsFront& is_front, const Data& data,
                               const fs::path& audio) {
  const auto front = std::find_if(pictures.begin(), pictures.end(), is_front);
  // A front cover without data gives nothing, and the other pictures are not tried in its place.
  // The list is tested for being empty because front() needs an element.
  if (front != pictures.end()) {
    return art_of(data(*front), audio);
  }
  return pictures.isEmpty() ? std::nullopt : art_of(data(pictures.front()), audio);
}

std::optional<CoverArt> id3v2_cover(TagLib::ID3v2::Tag* tag, const fs::path& audio) {
  if (tag == nullptr) {
    return std::nullopt;
  }
  using Frame = TagLib::ID3v2::AttachedPictureFrame;
  return chosen(
      tag->frameListMap()["APIC"],
      [](const TagLib::ID3v2::Frame* frame) {
        // The list holds frames by their base class, and TagLib keeps an APIC frame it cannot
        // parse as one of another class. The cast is then null: such a frame is not taken for the
        // front cover, and gives empty data if it is the first.
        const auto* picture = dynamic_cast<const Frame*>(frame);
        return picture != nullptr && picture->type() == Frame::FrontCover;
      },
      [](const TagLib::ID3v2::Frame* frame) {
        const auto* picture = dynamic_cast<const Frame*>(frame);
        return picture != nullptr ? picture->picture() : TagLib::ByteVector();
      },
      audio);
}

std::optional<CoverArt> flac_cover(const TagLib::List<TagLib::FLAC::Picture*>& pictures,
                                   const fs::path& audio) {
  return chosen(
      pictures,
      [](const TagLib::FLAC::Picture* picture) {
        return picture->type() == TagLib::FLAC::Picture::FrontCover;
      },
      [](const TagLib::FLAC::Picture* picture) { return picture->data(); }, audio);
}

std::optional<CoverArt> xiph_cover(TagLib::Ogg::XiphComment* comment, const fs::path& audio) {
  // TagLib gives the pictures of a Vorbis comment the same type as those of a FLAC file, so both
  // are chosen in the same way.
  return comment == nullptr ? std::nullopt : flac_cover(comment->pictureList(), audio);
}

std::optional<CoverArt> mp4_cover(TagLib::MP4::Tag* tag, const fs::path& audio) {
  if (tag == nullptr || !tag->contains("covr")) {
    return std::nullopt;
  }
  // MP4 covers carry no picture type that would mark the front, so the first one stands for it.
  const TagLib::MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
  return covers.isEmpty() ? std::nullopt : art_of(covers.front().data(), audio);
}

// The file's bytes, if it is a regular file of a picture's size; else why not.
std::optional<std::string> picture_bytes(const fs::path& path, std::string& problem) {
  // The same limit goes to the reader and to the message, so that the reason told fits the test
  // made. `problem` is set on failure alone.
  output::RegularFileText file = output::read_regular_file(path.string(), largest_picture);
  if (file.outcome != output::RegularFileText::Outcome::read) {
    problem = output::why_not_read(file, largest_picture);
    return std::nullopt;
  }
  // Returning a member would copy it; the move spares a copy of up to 64 MiB.
  return std::move(file.text);
}

}  // namespace

std::optional<CoverArt> embedded_cover(const fs::path& audio) {
  // The extension alone picks the reader, unlike in audio_kind_of: an MP3 called "song.dat" gives
  // no cover.
  const std::string extension = lower_case(audio.extension().string());
  const char* name = audio.c_str();
  if (extension == ".mp3") {
    // The `false` skips the audio properties, which a picture does not need. The file owns its tag
    // and the pictures in it, so it must live until the cover has been copied, here and in the
    // branches below.
    TagLib::MPEG::File file(name, false);
    return file.isValid() ? id3v2_cover(file.ID3v2Tag(), audio) : std::nullopt;
  }
  if (extension == ".wav") {
    TagLib::RIFF::WAV::File file(name, false);
    return file.isValid() ? id3v2_cover(file.ID3v2Tag(), audio) : std::nullopt;
  }
  if (extension == ".flac") {
    TagLib::FLAC::File file(name, false);
    return file.isValid() ? flac_cover(file.pictureList(), audio) : std::nullopt;
  }
  if (extension == ".ogg" || extension == ".oga") {
    TagLib::Ogg::Vorbis::File file(name, false);
    return file.isValid() ? xiph_cover(file.tag(), audio) : std::nullopt;
  }
  if (extension == ".opus") {
    TagLib::Ogg::Opus::File file(name, false);
    return file.isValid() ? xiph_cover(file.tag(), audio) : std::nullopt;
  }
  if (extension == ".m4a" || extension == ".mp4") {
    TagLib::MP4::File file(name, false);
    return file.isValid() ? mp4_cover(file.tag(), audio) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<CoverArt> cover_beside(const fs::path& directory) {
  std::error_code error;
  // One slot for each name, so that preference decides and not the order of the directory: if
  // front.jpg is listed before Folder.jpg, Folder.jpg is still tried first.
  std::vector<fs::path> found(cover_names.size());
  // With the error code, a directory that is missing or cannot be listed ends the loop instead of
  // throwing.
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    const auto named = std::ranges::find(cover_names, lower_case(entry->path().filename()));
    if (named != cover_names.end()) {
      // Where Cover.jpg and cover.jpg both exist they share a slot, and the one listed last keeps
      // it.
      found[static_cast<std::size_t>(named - cover_names.begin())] = entry->path();
    }
  }
  for (const fs::path& path : found) {
    std::string problem;
    // An empty slot is passed over, and a file that cannot be read leaves the turn to the next
    // name without a message.
    if (auto bytes = path.empty() ? std::nullopt : picture_bytes(path, problem)) {
      return CoverArt{std::move(*bytes), path.string()};
    }
  }
  return std::nullopt;
}

std::optional<CoverArt> find_cover(const std::vector<Track>& tracks) {
  // Only a regular file is opened: a pipe that a playlist names would wait for a writer.
  for (const Track& track : tracks) {
    std::error_code error;
    if (auto art =
            fs::is_regular_file(track.file, error) ? embedded_cover(track.file) : std::nullopt) {
      return art;
    }
  }
  std::set<fs::path> looked;
  for (const Track& track : tracks) {
    const fs::path directory = fs::path(track.file).parent_path();
    // Twelve tracks in one directory have it searched once, as insert reports a path it already
    // holds. A track without a file is skipped; its empty path would otherwise stand for the
    // current directory.
    if (!track.file.empty() && looked.insert(directory).second) {
      // A bare name such as "a.mp3" has an empty parent path, which cannot be listed, so "." takes
      // its place.
      if (auto art = cover_beside(directory.empty() ? fs::path(".") : directory)) {
        return art;
      }
    }
  }
  return std::nullopt;
}

std::optional<CoverArt> read_cover_file(const fs::path& path, output::Diagnostics& diagnostics) {
  std::string problem;
  if (auto bytes = picture_bytes(path, problem)) {
    return CoverArt{std::move(*bytes), path.string()};
  }
  // The user asked for this very file, so the failure is told, where cover_beside would quietly go
  // on.
  diagnostics.problem(path.string(), problem);
  return std::nullopt;
}

}  // namespace cassette::tracks
