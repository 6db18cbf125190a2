"""A label typed into the real program and then printed twice reaches the
printer's capture file byte for byte.

Run as: print_twice_test.py PATH-OF-cassette-label
"""

import os
import sys
import unittest

from label_dialogue import MENU, MIXTAPE_ANSWERS, create_label, print_label, to_menu
from tmux_harness import TmuxSession

PROGRAM = None

JOB_PREFIX = b"\x1bC\x0b"

# One copy of MIXTAPE with the titles Alpha and Beta, side A and the bottom
# lines LIVE and an empty one, each line centred as read back from its file.
COPY = (b"\x1b3\x12\x1bE" + b" " * 14 + b"MIXTAPE\x1bF\x0f\x1bS\r\n"
        + b" " * 20 + b"1. Alpha  2. Beta\r\n"
        + (b" " * 29 + b"\r\n") * 5
        + b"\x1b2\x1bESIDE\r\n"
        + b"  A\x1bF\r\n"
        + b"\x0f\x1bS\x01\r\n"
        + b"\r\n"
        + b" " * 27 + b"LIVE\r\n"
        + b"\x1bS\x00" + b" " * 29 + b"\r\n"
        + b"\x0c")

class PrintTwiceTest(unittest.TestCase):
    def test_created_label_printed_twice(self):
        tmux = TmuxSession([PROGRAM], env={"CASSETTE_LABEL_LPT1": "labels.prn"})
        tmux.start()
        self.addCleanup(tmux.close)

        to_menu(tmux)
        create_label(tmux, "MIXTAPE", MIXTAPE_ANSWERS)
        tmux.wait_for(MENU)
        print_label(tmux, "MIXTAPE", 2)
        tmux.wait_for(MENU)
        tmux.send_keys("3")
        self.assertEqual(tmux.wait_for_exit(), 0)

        with open(os.path.join(tmux.workdir, "labels.prn"), "rb") as f:
            self.assertEqual(f.read(), JOB_PREFIX + COPY * 2)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
