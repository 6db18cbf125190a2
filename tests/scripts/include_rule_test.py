"""cmake/include_rule.py, the build step that holds the layers, on a copy of
the sources with one violation planted at a time: each must fail the step with
a line naming the file, the line and the include.

Run as: include_rule_test.py PATH-OF-include_rule.py PROJECT-ROOT
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

RULE = None
ROOT = None

# (what is planted, file, line, what the step's line says of it). A file that
# exists gets the line at its end; any other file is made of it.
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
    ("a header outside the tree", "src/host/clock.h", '#include "../../CMakeLists.h"',
     "names no header that src/host may use"),
]


def copy_sources(target):
    """The sources the rule reads, and nothing else, under target."""
    for top in ("src", "tools", "tests", "bench"):
        for path in (ROOT / top).rglob("*"):
            if path.is_file() and path.suffix in {".h", ".hpp", ".c", ".cc", ".cpp"}:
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
                if before is None:
                    expected = f"{name}: {said}"
                else:
                    expected = f"{name}:{len(lines) + 1}: {include}: {said}"
                self.assertEqual(output, [expected])


if __name__ == "__main__":
    RULE = os.path.abspath(sys.argv.pop(1))
    ROOT = pathlib.Path(sys.argv.pop(1)).resolve()
    unittest.main()
