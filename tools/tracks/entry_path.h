#pragma once

#include <filesystem>
#include <string_view>

namespace cassette::tracks {

// The file that an entry of a playlist or a CUE sheet names, beside the list
// when the name is relative. A Windows name is read as Windows programs write
// it: backslashes as slashes, and a drive letter ("C:\Music\x.flac") dropped
// when no such directory is here, leaving the name beside the list. A
// "file://" URL is a local name too.
std::filesystem::path entry_path(std::string_view entry, const std::filesystem::path& list);

// Whether an entry is a URL of another kind than file://, which the tools
// never fetch.
bool is_remote_url(std::string_view entry);

}  // namespace cassette::tracks
