"""A whole run under valgrind's memcheck: a label created, printed, and the
exit, with no error reported (leaks included).

Skipped (shown as skipped by ctest) where valgrind is missing; not registered in the sanitizer build,
whose own checks cover the same ground.

Run as: valgrind_test.py PATH-OF-cassette-label
"""

import os
import shutil
import sys
import unittest

from label_dialogue import MENU, create_label, label_answers, print_label, to_menu
from skip_status import run_tests
from tmux_harness import TmuxSession

PROGRAM = None
SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ncurses.supp")
SLOW = 120  # seconds for a screen to come, under valgrind on a busy machine


@unittest.skipIf(shutil.which("valgrind") is None, "valgrind is not installed")
class ValgrindTest(unittest.TestCase):
    def test_create_print_and_exit_without_errors(self):
        tmux = TmuxSession(["valgrind", "--error-exitcode=1", "--leak-check=full",
                            f"--suppressions={SUPPRESSIONS}", "--log-file=valgrind.log",
                            PROGRAM],
                           env={"CASSETTE_LABEL_LPT1": "labels.prn"})
        tmux.start()
        self.addCleanup(tmux.close)

        to_menu(tmux, SLOW)
        create_label(tmux, "MIXTAPE", label_answers("MIXTAPE", titles=["Alpha", "Beta"],
                                                     bottom=["LIVE", ""]), SLOW)
        tmux.wait_for(MENU, SLOW)
        print_label(tmux, "MIXTAPE", 2, SLOW)
        tmux.wait_for(MENU, SLOW)
        tmux.send_keys("3")
        status = tmux.wait_for_exit(SLOW)

        with open(os.path.join(tmux.workdir, "valgrind.log")) as f:
            log = f.read()
        self.assertEqual(status, 0, log)
        self.assertIn("ERROR SUMMARY: 0 errors", log)
        with open(os.path.join(tmux.workdir, "labels.prn"), "rb") as f:
            self.assertEqual(f.read().count(b"\x0c"), 2)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    run_tests()
