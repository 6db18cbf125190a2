#!/usr/bin/env python3
"""Checks the include lines of the sources against the layers of the house.

Every folder that holds sources has an entry in LAYERS: the folders of the
project it may include from, and the kinds of system header it may use.
Whatever no entry allows is refused: a file in a folder without an entry, a
header of the project outside the folders its entry names, a system header of
a kind its entry does not name, a header of the standard library that the rule
does not know, and an include through a macro, whose header it cannot see. An
include is resolved as the compiler finds it, whether written with quotes or
angle brackets: beside the file, under the include roots (src/, tools/), then
in the folders its entry uses. Every file under the tree is read, whatever its
name: one that holds an include line, or is named as a C or C++ source, is a
source.

Prints one line for each include that breaks the rule and exits 1 when there
is any.

    include_rule.py ROOT [STAMP]
"""

import pathlib
import re
import sys
from typing import NamedTuple


class Layer(NamedTuple):
    uses: tuple  # folders (or single headers) of the project, besides its own
    headers: frozenset  # kinds of system header, see header_kind()


def layer(uses, *kinds):
    return Layer(tuple(uses), frozenset(kinds))


# The standard library's headers, all of them: the pure ones, <chrono> with the machine's
# clocks, and those that reach the machine's environment, threads, locale or randomness. The
# core gets the pure ones alone; its time comes through host/clock.h.
STANDARD = ("std", "clock", "machine")


# The program's core, as a whole: what app/ and the tests of whole runs stand on.
CORE = ("src/app", "src/authoring", "src/printing", "src/dialogue", "src/labelfile",
        "src/services", "src/host")
DIALOGUES = ("src/dialogue", "src/labelfile", "src/services")
MAKE_PLAN_USES = ("tools/make/sides", "tools/tracks", "tools/output/diagnostics.h",
                  "src/authoring", "src/labelfile", "src/services", "src/host",
                  "src/platform/codec")
SUPPORT = "tests/support"

# One entry per folder (or per file, where one file of a folder may do more
# than its folder). The most specific entry decides. A folder's own headers
# are always allowed.
LAYERS = {
    "src/app": layer(CORE, "std"),
    # Wires the Linux host to the program, and answers the command line.
    # Names a refused argument with its control characters made visible.
    "src/app/command_line.cpp": layer(CORE + ("src/platform/codec/visible_text.h",), "std"),
    "src/app/main.cpp": layer(CORE + ("src/platform/linux",), *STANDARD, "io"),
    "src/authoring": layer(DIALOGUES, "std"),
    "src/printing": layer(DIALOGUES, "std"),
    "src/dialogue": layer(("src/labelfile", "src/services"), "std"),
    "src/labelfile": layer(("src/services",), "std"),
    "src/services/runtime": layer(("src/host",), "std"),
    "src/services/values": layer(("src/services/runtime",), "std"),
    "src/services/console": layer(("src/services/values", "src/services/runtime", "src/host"),
                                  "std"),
    "src/services/channels": layer(("src/services", "src/host"), "std"),
    "src/host": layer((), "std"),
    # The program's time: the durations and time points of the host's clock.
    "src/host/clock.h": layer((), "std", "clock"),
    "src/platform/codec": layer(("src/host",), "std"),
    "src/platform/linux": layer(("src/platform/codec", "src/host"), *STANDARD, "io", "os"),
    # The companion tools: the output and the sheets that they share, and the preview's
    # pipeline from the printer model to its command line.
    "tools/output": layer((), *STANDARD, "io", "os", "cairo", "png", "jpeg"),
    # Every tool's error lines show what came from outside with the program's visible text.
    "tools/output/tool_run.cpp": layer(("src/platform/codec/visible_text.h",), *STANDARD,
                                       "io", "os"),
    "tools/sheets": layer(("tools/output",), *STANDARD, "io", "os", "libxml", "cairo"),
    "tools/preview/printer": layer((), *STANDARD),
    "tools/preview/layout": layer(("tools/preview/printer", "tools/sheets", "tools/output",
                                   "src/platform/codec/pc_charset.h"), *STANDARD, "cairo"),
    "tools/preview/cli": layer(("tools/preview/layout", "tools/preview/printer", "tools/sheets",
                                "tools/output", "src/platform/codec"), *STANDARD, "io", "os", "cairo"),
    # The track sources: readers of lists, playlists, CUE sheets, tags and directories, giving
    # tracks of UTF-8 texts and telling their problems through the tools' diagnostics.
    "tools/tracks": layer(("tools/output/diagnostics.h", "tools/output/whole_number.h",
                           "src/services/values/text.h", "src/platform/codec/utf8.h"), *STANDARD,
                          "io", "taglib", "libcue"),
    # A record's cover is a picture file of a bounded size, read as the tools read the user's.
    "tools/tracks/cover_art.cpp": layer(("tools/output/diagnostics.h",
                                         "tools/output/regular_file.h"), *STANDARD, "io", "taglib"),
    # A source opened without waiting on a FIFO; libcue's messages caught off the terminal.
    "tools/tracks/source_file.cpp": layer((), *STANDARD, "io", "os"),
    "tools/tracks/standard_error.cpp": layer((), *STANDARD, "io", "os"),
    # The label maker: a second front end beside app, on the label's own code below the
    # dialogues. Its planning turns the tracks into labels; its writing writes and prints them
    # through the program's channels; its command line reads the options and wires the program
    # on the Linux host's parts, with a console without a terminal that takes the host's signal
    # flags and clock.
    # Its sides (which tracks go on side A and B, their titles and running times) stand on the
    # tracks alone, so that the card shares them out exactly as the label maker does.
    "tools/make/sides": layer(("tools/tracks", "tools/output/diagnostics.h",
                               "tools/output/whole_number.h"), *STANDARD),
    "tools/make/plan": layer(MAKE_PLAN_USES, *STANDARD, "io", "os"),
    # What an MX-80 prints for the PC set's upper half is the printer model's to say.
    "tools/make/plan/mx80_notice.cpp": layer(MAKE_PLAN_USES
                                             + ("tools/preview/printer/character_table.h",),
                                             *STANDARD),
    "tools/make/writing": layer(MAKE_PLAN_USES + ("tools/make/plan", "src/printing",
                                                  "src/app/wired_program.h",
                                                  "tools/output/tool_run.h"), *STANDARD, "io"),
    "tools/make/writing/signal_keyboard.h": layer(("src/host", "src/platform/linux/signal_flags.h",
                                                   "src/platform/linux/system_clock.h"), *STANDARD),
    "tools/make/cli": layer(("tools/make/plan", "tools/make/sides", "tools/output/tool_run.h",
                             "tools/output/whole_number.h", "src/labelfile", "src/printing"),
                            *STANDARD),
    "tools/make/cli/main.cpp": layer(("tools/make/plan", "tools/make/sides", "tools/make/writing",
                                      "tools/output/diagnostics.h", "tools/output/tool_run.h",
                                      "src/app/wired_program.h", "src/host/no_terminal.h",
                                      "src/platform/linux"),
                                     *STANDARD, "io"),
    # The J-card: its content read through the program's label file or from the track sources
    # as the label maker plans their sides, its drawing on the preview's dot-matrix face and the
    # tools' output, its command line.
    "tools/card/content": layer(("src/authoring/title_lines.h", "src/labelfile", "src/services",
                                 "src/host", "tools/output", "tools/tracks", "tools/make/sides",
                                 "tools/make/plan"), *STANDARD, "io"),
    # Each label file is read on the program wired on the Linux host of one file.
    "tools/card/content/label_reading.cpp": layer(("src/app/wired_program.h", "src/labelfile",
                                                   "src/platform/linux/one_file_drive.h",
                                                   "tools/output/tool_error.h"), *STANDARD),
    "tools/card/drawing": layer(("tools/card/content", "tools/preview/layout",
                                 "tools/preview/printer", "tools/output", "src/labelfile",
                                 "src/services/values", "src/services/runtime",
                                 "src/platform/codec/pc_charset.h"),
                                *STANDARD, "io", "os", "cairo", "pango"),
    "tools/card/cli": layer(("tools/card/drawing", "tools/card/content", "tools/output",
                             "tools/tracks", "tools/make/sides", "tools/make/plan",
                             "src/labelfile", "src/services/values", "src/services/runtime",
                             "src/platform/codec/visible_text.h"),
                            *STANDARD, "io", "cairo"),
    # The tests stand where what they test stands, with the shared fixtures.
    "tests/support": layer(CORE, *STANDARD, "io", "gtest"),
    # A directory of the host's own for the tests that use real files.
    "tests/support/temp_directory.h": layer((), *STANDARD, "io", "os"),
    "tests/unit/authoring": layer(("src/authoring", SUPPORT) + DIALOGUES, *STANDARD, "io", "gtest"),
    "tests/unit/channels": layer(("src/services", "src/host", SUPPORT), *STANDARD, "io", "gtest"),
    "tests/unit/codec": layer(("src/platform/codec", "src/host", SUPPORT), *STANDARD, "io", "gtest"),
    "tests/unit/console": layer(("src/services", "src/host", SUPPORT), *STANDARD, "io", "gtest"),
    "tests/unit/labelfile": layer(("src/labelfile", "src/services", SUPPORT), *STANDARD, "io",
                                  "gtest"),
    "tests/unit/linux": layer(("src/platform/linux", "src/platform/codec", "src/host", SUPPORT),
                              *STANDARD, "io", "os", "gtest"),
    "tests/unit/tracks": layer(("tools/tracks", "tools/output/diagnostics.h", SUPPORT), *STANDARD, "io",
                               "taglib", "gtest"),
    "tests/unit/make": layer(("tools/make", "tools/tracks", "tools/output/diagnostics.h",
                              "tools/output/tool_run.h", "src/authoring", "src/printing",
                              "src/platform/codec", SUPPORT) + DIALOGUES, *STANDARD, "io", "gtest"),
    "tests/unit/preview": layer(("tools/preview", "tools/output", "tools/sheets", "src/printing",
                                 "src/platform/codec/pc_charset.h", SUPPORT) + DIALOGUES, *STANDARD,
                                "io", "os", "cairo", "libxml", "png", "gtest"),
    "tests/unit/card": layer(("tools/card", "tools/output", "tools/preview/printer",
                              "tests/unit/preview/read_back.h", "src/authoring", SUPPORT)
                             + DIALOGUES, *STANDARD, "io", "os", "cairo", "jpeg", "gtest"),
    "tests/unit/printing": layer(("src/printing", SUPPORT) + DIALOGUES, *STANDARD, "io", "gtest"),
    "tests/unit/values": layer(("src/services/values", "src/services/runtime", SUPPORT), *STANDARD,
                               "io", "gmp", "gtest"),
    "tests/program/app": layer(CORE + (SUPPORT,), *STANDARD, "io", "gtest"),
    # Real signals through the Linux host's flags end a whole run.
    "tests/program/endings": layer(CORE + (SUPPORT, "src/platform/linux/signal_flags.h"), *STANDARD,
                                   "io", "os", "gtest"),
    "tests/program/faults": layer(CORE + (SUPPORT,), *STANDARD, "io", "gtest"),
    "tests/program/label_entry": layer(CORE + (SUPPORT,), *STANDARD, "io", "gtest"),
    "tests/program/print_dialogue": layer(CORE + (SUPPORT,), *STANDARD, "io", "gtest"),
    "tests/program/print_jobs": layer(CORE + (SUPPORT,), *STANDARD, "io", "gtest"),
    "tests/fuzz": layer(CORE + ("src/platform/codec", SUPPORT, "tests/unit/values"), *STANDARD, "io",
                        "gmp"),
    "tests/fuzz/preview_interpret_fuzzer.cpp": layer(("tools/preview", "tools/output",
                                                      "tools/sheets"), *STANDARD, "io", "cairo"),
    "bench": layer((), *STANDARD, "io", "os"),
}

# The C++ standard library's headers that neither reach the machine nor read its state: what
# the core may use.
PURE_HEADERS = {
    "algorithm", "any", "array", "atomic", "bit", "bitset", "cassert", "cfloat", "charconv",
    "cinttypes", "climits", "cmath", "compare", "complex", "concepts", "coroutine", "cstdarg",
    "cstddef", "cstdint", "cstring", "deque", "exception", "expected", "format", "forward_list",
    "functional", "initializer_list", "iterator", "limits", "list", "map", "memory",
    "memory_resource", "new", "numbers", "numeric", "optional", "queue", "ranges", "ratio",
    "scoped_allocator", "set", "source_location", "span", "stack", "stdexcept", "string",
    "string_view", "system_error", "tuple", "type_traits", "typeindex", "typeinfo",
    "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version",
}
# The machine's clocks.
CLOCK_HEADERS = {"chrono", "ctime"}
# What reaches the machine's environment, processes, threads, locale or randomness.
MACHINE_HEADERS = {
    "cstdlib", "cerrno", "cctype", "cwctype", "cuchar", "clocale", "locale", "regex", "random",
    "cfenv", "mutex", "shared_mutex", "condition_variable", "semaphore", "latch", "barrier",
    "execution", "stdfloat",
}
# Headers of the C and C++ libraries that reach the OS: files, streams,
# signals, the environment's threads. The core talks to the host instead.
IO_HEADERS = {
    "cstdio", "stdio.h", "cwchar", "wchar.h", "fstream", "iostream", "istream", "ostream",
    "syncstream", "filesystem", "csignal", "signal.h", "csetjmp", "setjmp.h", "thread",
    "stop_token", "future", "print", "sstream", "spanstream", "strstream", "streambuf", "ios",
    "iosfwd", "iomanip",
}
# System libraries by the first part of their headers' names.
LIBRARY_HEADERS = {
    "cairo": "cairo", "libxml": "libxml", "png": "png", "gtest": "gtest", "gmock": "gtest",
    "gmpxx": "gmp", "gmp": "gmp", "mpfr": "gmp", "taglib": "taglib", "libcue": "libcue",
    "pango": "pango", "jpeglib": "jpeg",
}
KIND_NAMES = {
    "std": "the C++ standard library's headers", "io": "the C and C++ I/O headers",
    "clock": "the headers of the machine's clocks",
    "machine": "the standard library's headers that reach the machine",
    "os": "OS headers", "cairo": "cairo's headers", "libxml": "libxml2's headers",
    "png": "libpng's headers", "gtest": "GoogleTest's headers", "gmp": "GMP's and MPFR's headers",
    "taglib": "TagLib's headers", "libcue": "libcue's headers", "pango": "Pango's headers",
    "jpeg": "libjpeg's headers",
}

INCLUDE_ROOTS = ("src", "tools")
TOPS = ("src", "tools", "tests", "bench")
# A directive whose name is include (or include_next, or import), after the line's comments
# are gone and its continued lines joined; what follows it must name a header itself.
DIRECTIVE = re.compile(r"^\s*#\s*(include|include_next|import)\b\s*(.*)$")
HEADER = re.compile(r'([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".hh", ".hxx", ".inc", ".inl", ".ipp", ".tcc", ".c", ".cc",
                   ".cpp", ".cxx"}
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.DOTALL)


def header_kind(name):
    """The kind of a system header, or None for a standard-looking name the rule does not know."""
    if name in IO_HEADERS:
        return "io"
    first = re.split(r"[/.-]", name, maxsplit=1)[0]
    if first in LIBRARY_HEADERS:
        return LIBRARY_HEADERS[first]
    if "." in name or "/" in name:
        return "os"
    for kind, names in (("std", PURE_HEADERS), ("clock", CLOCK_HEADERS),
                        ("machine", MACHINE_HEADERS)):
        if name in names:
            return kind
    return None


def directive_lines(text):
    """Each logical line of the text that is an include directive: (number, name, rest)."""
    # Comments may stand anywhere in a directive; a block comment keeps the lines it spans.
    text = BLOCK_COMMENT.sub(lambda comment: "\n" * comment.group().count("\n") + " ", text)
    lines = text.split("\n")
    number = 0
    while number < len(lines):
        first = number
        line = lines[number]
        while line.endswith("\\") and number + 1 < len(lines):
            number += 1
            line = line[:-1] + lines[number]
        number += 1
        match = DIRECTIVE.match(line.split("//", 1)[0])
        if match:
            yield first + 1, match.group(1), match.group(2).strip()


def entry_of(relative):
    """The name of the most specific entry for a file, or None."""
    if relative in LAYERS:
        return relative
    folder = relative.rpartition("/")[0]
    return folder if folder in LAYERS else None


def within(target, folder):
    return target == folder or target.startswith(folder + "/")


class Checker:
    def __init__(self, root):
        self.root = root
        # The first folder of each include root: what names a header of the
        # project in an include line written either way.
        self.project_tops = {child.name for top in INCLUDE_ROOTS
                             for child in (root / top).glob("*") if child.is_dir()}
        self.directives = {}

    def resolve(self, relative, name, rule):
        """The project's header an include names, relative to the root, or None."""
        here = pathlib.PurePosixPath(relative).parent
        places = [here] + [pathlib.PurePosixPath(top) for top in INCLUDE_ROOTS]
        places += [pathlib.PurePosixPath(use) for use in rule.uses
                   if not use.endswith(".h")]
        for place in places:
            candidate = (self.root / place / name).resolve()
            if candidate.is_file() and candidate.is_relative_to(self.root):
                return candidate.relative_to(self.root).as_posix()
        return None

    def is_source(self, path):
        """Whether the file is one the compiler may read: named so, or holding an include."""
        text = path.read_bytes().decode("utf-8", errors="replace")
        self.directives[path] = list(directive_lines(text))
        return path.suffix in SOURCE_SUFFIXES or bool(self.directives[path])

    def faults_of(self, path):
        relative = path.relative_to(self.root).as_posix()
        entry = entry_of(relative)
        if entry is None:
            folder = relative.rpartition("/")[0]
            return [f"{relative}: the folder {folder}/ has no entry in the include rule"]
        rule = LAYERS[entry]
        own = relative.rpartition("/")[0]
        faults = []
        for number, directive, rest in self.directives[path]:
            match = HEADER.match(rest)
            if not match:
                faults.append(f"{relative}:{number}: #{directive} {rest}: an include through a "
                              "macro, whose header the rule cannot see: name the header")
                continue
            kind, name = match.groups()
            where = f"{relative}:{number}: #{directive} {kind}{name}{'>' if kind == '<' else kind}"
            target = self.resolve(relative, name, rule)
            if target is None:
                if kind == '"' or name.split("/")[0] in self.project_tops:
                    faults.append(f"{where}: names no header that {entry} may use")
                    continue
                header = header_kind(name)
                if header is None:
                    faults.append(f"{where}: a header the include rule does not know: name its "
                                  "kind in cmake/include_rule.py")
                elif header not in rule.headers:
                    faults.append(f"{where}: {KIND_NAMES[header]} are not for {entry}")
                continue
            if within(target, own) or any(within(target, use) for use in rule.uses):
                continue
            faults.append(f"{where}: {target} is not for {entry}")
        return faults


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    checker = Checker(root)
    faults = []
    for top in TOPS:
        for path in sorted((root / top).rglob("*")):
            if path.is_file() and checker.is_source(path):
                faults.extend(checker.faults_of(path))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    if len(sys.argv) > 2:
        pathlib.Path(sys.argv[2]).touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
