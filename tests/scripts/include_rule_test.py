"""cmake/include_rule.py, the build step that holds the layers, on a copy of
the sources with one violation planted at a time: each must fail the step with
a line naming the file, the line and the include.

Run as: include_rule_test.py PATH-OF-include_rule.py PROJECT-ROOT
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

RULE = None
ROOT = None

# (what is planted, file, lines, what the step's line says of the last of them). A file
# that exists gets the lines at its end; any other file is made of them.
PLANTS = [
    ("an angle-bracket include of a higher layer", "src/services/console/console.cpp",
     "#include <dialogue/run_state.h>", "src/dialogue/run_state.h is not for src/services/console"),
    ("the program in a host interface", "src/host/display.h", "#include <app/program.h>",
     "src/app/program.h is not for src/host"),
    ("the Linux host outside main.cpp", "src/app/program.cpp",
     '#include "platform/linux/terminal.h"', "src/platform/linux/terminal.h is not for src/app"),
    ("<cstdio> in the core", "src/labelfile/label_file.cpp", "#include <cstdio>",
     "the C and C++ I/O headers are not for src/labelfile"),
    ("<stdio.h> in the core", "src/app/main_menu.cpp", "#include <stdio.h>",
     "the C and C++ I/O headers are not for src/app"),
    ("<fstream> in the core", "src/services/channels/channels.cpp", "#include <fstream>",
     "the C and C++ I/O headers are not for src/services/channels"),
    ("<iostream> in the core", "src/printing/printer_stream.cpp", "#include <iostream>",
     "the C and C++ I/O headers are not for src/printing"),
    ("<filesystem> in the core", "src/dialogue/file_name_prompt.cpp", "#include <filesystem>",
     "the C and C++ I/O headers are not for src/dialogue"),
    ("<csignal> in the core", "src/services/console/console.cpp", "#include <csignal>",
     "the C and C++ I/O headers are not for src/services/console"),
    ("an OS header in the core", "src/authoring/label_entry.cpp", "#include <unistd.h>",
     "OS headers are not for src/authoring"),
    ("cairo outside the preview", "src/printing/label_centring.cpp", "#include <cairo.h>",
     "cairo's headers are not for src/printing"),
    ("a new folder without an entry", "src/newlayer/new_layer.cpp", '#include "app/program.h"',
     "the folder src/newlayer/ has no entry in the include rule"),
    ("a file directly in src/platform", "src/platform/loose.h", "#pragma once",
     "the folder src/platform/ has no entry in the include rule"),
    ("a new tool's folder without an entry", "tools/newtool/main.cpp", "#include <string>",
     "the folder tools/newtool/ has no entry in the include rule"),
    ("a test including the Linux host", "tests/unit/values/number_test.cpp",
     '#include "platform/linux/signal_flags.h"',
     "src/platform/linux/signal_flags.h is not for tests/unit/values"),
    ("a test of a lower layer including a higher one", "tests/unit/console/line_editor_test.cpp",
     '#include "printing/print_dialogue.h"',
     "src/printing/print_dialogue.h is not for tests/unit/console"),
    ("a whole-run test including more of the Linux host than its flags",
     "tests/program/endings/end_request_test.cpp", '#include "platform/linux/terminal.h"',
     "src/platform/linux/terminal.h is not for tests/program/endings"),
    ("a header of the project that is not there", "src/services/values/text.cpp",
     '#include "services/values/missing.h"', "names no header that src/services/values may use"),
    ("a header outside the tree", "src/host/speaker.h", '#include "../../CMakeLists.h"',
     "names no header that src/host may use"),
    # Every file is read, whatever its name.
    ("a part of a file that no suffix names a source", "src/labelfile/label_parts.inc",
     "#include <cstdlib>",
     "the standard library's headers that reach the machine are not for src/labelfile"),
    ("an include line in a file of no suffix", "src/host/parts", '#include "app/program.h"',
     "src/app/program.h is not for src/host"),
    # An include through a macro hides its header.
    ("an include through a macro", "src/services/console/console.cpp",
     '#define H "dialogue/run_state.h"\n#include H',
     "an include through a macro, whose header the rule cannot see: name the header"),
    ("an include through a macro of arguments", "src/labelfile/label_file.cpp",
     "#define HEADER(name) <name>\n#include HEADER(cstdio)",
     "an include through a macro, whose header the rule cannot see: name the header"),
    ("an include behind a comment", "src/printing/label_print.cpp",
     "#include /* the environment */ <cstdlib>",
     "the standard library's headers that reach the machine are not for src/printing"),
    ("an include over two lines", "src/dialogue/file_name_prompt.cpp", "#  \\\ninclude <ctime>",
     "the headers of the machine's clocks are not for src/dialogue"),
    # The standard library's headers by name: the core gets the pure ones.
    ("<cstdlib> in the core", "src/labelfile/label_file.cpp", "#include <cstdlib>",
     "the standard library's headers that reach the machine are not for src/labelfile"),
    ("<ctime> in the core", "src/labelfile/label_file.cpp", "#include <ctime>",
     "the headers of the machine's clocks are not for src/labelfile"),
    ("<chrono> outside the host's clock", "src/services/console/console.cpp", "#include <chrono>",
     "the headers of the machine's clocks are not for src/services/console"),
    ("<thread> in the core", "src/app/program.cpp", "#include <thread>",
     "the C and C++ I/O headers are not for src/app"),
    ("<random> in the core", "src/services/values/number.cpp", "#include <random>",
     "the standard library's headers that reach the machine are not for src/services/values"),
    ("a standard-looking header the rule does not know", "src/host/keyboard.h",
     "#include <experimental_clock>",
     "a header the include rule does not know: name its kind in cmake/include_rule.py"),
]


def directive_of(planted):
    """The line of the planted lines where the include begins, and the include as the rule
    shows it: its comments gone, its lines joined, one blank after the directive."""
    lines = planted.splitlines()
    first = next(i for i, line in enumerate(lines) if not line.startswith("#define"))
    joined = re.sub(r"/\*.*?\*/", " ", "\n".join(lines[first:]).replace("\\\n", ""))
    directive = re.match(r"#\s*(include)\s*(.*)", joined)
    return first + 1, f"#{directive.group(1)} {directive.group(2).strip()}"


def copy_sources(target):
    """The trees the rule reads, every file of them, under target."""
    for top in ("src", "tools", "tests", "bench"):
        for path in (ROOT / top).rglob("*"):
            if path.is_file():
                copy = target / path.relative_to(ROOT)
                copy.parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(path, copy)


def run_rule(root, stamp):
    result = subprocess.run([sys.executable, RULE, str(root), str(stamp)], capture_output=True,
                            text=True, check=False)
    return result.returncode, result.stdout.splitlines()


class IncludeRuleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.root = pathlib.Path(cls.scratch.name) / "tree"
        copy_sources(cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_the_sources_as_they_are_pass_and_leave_the_stamp(self):
        stamp = pathlib.Path(self.scratch.name) / "stamp"
        self.assertEqual(run_rule(self.root, stamp), (0, []))
        self.assertTrue(stamp.exists())

    def test_every_planted_violation_fails_with_a_line_naming_it(self):
        for what, name, include, said in PLANTS:
            with self.subTest(what):
                path = self.root / name
                before = path.read_bytes() if path.exists() else None
                lines = before.decode().splitlines() if before is not None else []
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text("\n".join(lines + [include]) + "\n")
                stamp = pathlib.Path(self.scratch.name) / "planted.stamp"
                try:
                    status, output = run_rule(self.root, stamp)
                finally:
                    if before is None:
                        path.unlink()
                    else:
                        path.write_bytes(before)
                self.assertEqual(status, 1)
                self.assertFalse(stamp.exists())
                # A file of a folder without an entry is refused whole.
                if said.startswith("the folder "):
                    expected = f"{name}: {said}"
                else:
                    number, shown = directive_of(include)
                    expected = f"{name}:{len(lines) + number}: {shown}: {said}"
                self.assertEqual(output, [expected])


if __name__ == "__main__":
    RULE = os.path.abspath(sys.argv.pop(1))
    ROOT = pathlib.Path(sys.argv.pop(1)).resolve()
    unittest.main()
