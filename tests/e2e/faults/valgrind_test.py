"""A whole run under valgrind's memcheck: a label created, printed through a
spooler, and the exit, with no error reported (leaks included). Valgrind
before 3.20 refuses pidfd_open, so the spooler's exit is awaited as where
the kernel has none.

Skipped (shown as skipped by ctest) where valgrind is missing; not registered in the sanitizer build,
whose own checks cover the same ground.

Run as: valgrind_test.py PATH-OF-cassette-label
"""

import os
import shutil
import unittest

from e2e_runner import ProgramTest, main
from label_dialogue import (MENU, MIXTAPE_ANSWERS, create_label, exit_program, print_label,
                            to_menu)

SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ncurses.supp")
SLOW = 120  # seconds for a screen to come, under valgrind on a busy machine


@unittest.skipIf(shutil.which("valgrind") is None, "valgrind is not installed")
class ValgrindTest(ProgramTest):
    def test_create_print_and_exit_without_errors(self):
        tmux = self.start(["valgrind", "--error-exitcode=1", "--leak-check=full",
                           f"--suppressions={SUPPRESSIONS}", "--log-file=valgrind.log",
                           self.program], printer="|cat >> labels.prn")
        to_menu(tmux, SLOW)
        create_label(tmux, "MIXTAPE", MIXTAPE_ANSWERS, SLOW)
        tmux.wait_for(MENU, SLOW)
        print_label(tmux, "MIXTAPE", 2, SLOW)
        status = exit_program(tmux, SLOW)

        log = self.read_file(tmux, "valgrind.log").decode()
        self.assertEqual(status, 0, log)
        self.assertIn("ERROR SUMMARY: 0 errors", log)
        self.assertEqual(self.read_file(tmux, "labels.prn").count(b"\x0c"), 2)


if __name__ == "__main__":
    main()
