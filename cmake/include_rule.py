#!/usr/bin/env python3
"""Checks the include lines of the sources against the layers of the house.

Each folder of src/ may include its own headers and those of the folders it
stands on; nothing below may include what stands above it. OS headers belong
to the Linux host alone, cairo to the preview alone. Prints one line for each
include that breaks the rule and exits 1 when there is any.

    include_rule.py ROOT [STAMP]
"""

import pathlib
import re
import sys

# What each folder of src/ may include, besides the standard library. The
# longest matching folder decides.
ALLOWED = {
    "app": None,  # the program's entry wires the host to the program: anything
    "authoring": ["authoring", "dialogue", "labelfile", "services"],
    "printing": ["printing", "dialogue", "labelfile", "services"],
    "dialogue": ["dialogue", "labelfile", "services"],
    "labelfile": ["labelfile", "services"],
    "services/runtime": ["services/runtime"],
    "services/values": ["services/values", "services/runtime"],
    "services/console": ["services/console", "services/values", "services/runtime", "host"],
    "services/channels": ["services", "host"],
    "host": ["host"],
    "platform/codec": ["platform/codec", "host"],
    "platform/linux": ["platform/linux", "platform/codec", "host"],
    # The label maker is a second front end beside app: the label's own code
    # below the dialogues, and the Linux host that its entry wires.
    "tools/make": ["make", "authoring", "labelfile", "printing", "services", "host",
                   "platform/codec", "platform/linux"],
}
# Folders outside src/ whose quoted includes the rule checks too.
CHECKED_TOOLS = ("tools/make/",)

OS_HEADER = re.compile(
    r"(unistd|fcntl|poll|termios|curses|ncursesw?/.*|ncurses|term|signal|spawn|langinfo|"
    r"time|dirent|pwd|grp|sched|pthread|sys/.*|linux/.*)\.h$")
OS_HEADER_HOME = "src/platform/linux/"
CAIRO_HOMES = ("tools/preview/", "tests/unit/preview/")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp"}


def folder_rule(relative):
    """The allowed list for a file under src/ or a checked tool, by its longest folder."""
    inside = relative.removeprefix("src/")
    best = None
    for folder in ALLOWED:
        if inside.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def faults_of(root, path):
    relative = path.relative_to(root).as_posix()
    faults = []
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        kind, name = match.groups()
        where = f"{relative}:{number}: #include {kind}{name}{'>' if kind == '<' else kind}"
        if kind == "<":
            if OS_HEADER.match(name) and relative.startswith("src/") \
                    and not relative.startswith(OS_HEADER_HOME):
                faults.append(f"{where}: OS headers belong to src/platform/linux")
            if name.startswith("cairo") and not relative.startswith(CAIRO_HOMES):
                faults.append(f"{where}: cairo belongs to the preview")
            continue
        if not relative.startswith(("src/", *CHECKED_TOOLS)) or "/" not in name:
            continue
        folder = folder_rule(relative)
        allowed = ALLOWED.get(folder) if folder else None
        if allowed is not None and not any(name.startswith(a + "/") for a in allowed):
            faults.append(f"{where}: {folder}/ may include only {', '.join(allowed)}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    faults = []
    for top in ("src", "tools", "tests", "bench"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                faults.extend(faults_of(root, path))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    if len(sys.argv) > 2:
        pathlib.Path(sys.argv[2]).touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
