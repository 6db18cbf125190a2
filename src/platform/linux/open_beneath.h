#pragma once

#include <string>

namespace cassette {

// Opens `path` in `directory` with `flags` (O_CLOEXEC is added) and every
// symbolic link on its way resolved beneath the directory, as openat2's
// RESOLVE_BENEATH does: a path inside the directory opens, through links,
// "./" and subfolders alike, and one that leads out of it (an absolute link,
// ".." above the directory) fails with EXDEV. Where the kernel has no
// openat2 (before Linux 5.6, or under a seccomp filter that refuses it), the
// path is walked one name at a time to the same effect. Returns the
// descriptor, or -1 with errno set.
int open_beneath(int directory, std::string path, int flags);

}  // namespace cassette
