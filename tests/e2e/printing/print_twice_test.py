"""A label typed into the real program and then printed twice reaches the
printer's capture file byte for byte.

Run as: print_twice_test.py PATH-OF-cassette-label
"""

import os
import sys
import unittest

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

# Each prompt as the screen shows it, and what is typed there before Enter.
CREATE = [
    ("ENTER THE FILENAME", "MIXTAPE"),
    ("ENTER CASSETTE NAME", "MIXTAPE"),
    ("ENTER THE # OF TITLES", "2"),
    ("SIDE # 1", "A"),
    ("ENTER TITLE #  1", "Alpha"),
    ("ENTER TITLE #  2", "Beta"),
    ("ENTER BOTTOM OF LABEL COPY  LINE  1", "LIVE"),
    ("ENTER BOTTOM OF LABEL COPY  LINE  2", ""),
]
PRINT = [
    ("ENTER NUMBER OF LABELS", "2"),
    ("ENTER THE FILENAME", "MIXTAPE"),
]


class PrintTwiceTest(unittest.TestCase):
    def answer(self, tmux, dialogue):
        for prompt, text in dialogue:
            tmux.wait_for(prompt)
            if text:
                tmux.send_text(text)
            tmux.send_keys("Enter")

    def test_created_label_printed_twice(self):
        tmux = TmuxSession([PROGRAM], env={"CASSETTE_LABEL_LPT1": "labels.prn"})
        tmux.start()
        self.addCleanup(tmux.close)

        tmux.wait_for("PRESS B TO BEGIN")
        tmux.send_keys("b")
        tmux.wait_for("Press space bar to continue")
        tmux.send_keys("Space")
        tmux.wait_for("<1> CREATE A LABEL")
        tmux.send_keys("1")
        self.answer(tmux, CREATE)
        tmux.wait_for("<2> PRINT LABELS")
        tmux.send_keys("2")
        self.answer(tmux, PRINT)
        tmux.wait_for("<3> EXIT PROGRAM")
        tmux.send_keys("3")
        self.assertEqual(tmux.wait_for_exit(), 0)

        with open(os.path.join(tmux.workdir, "labels.prn"), "rb") as f:
            self.assertEqual(f.read(), JOB_PREFIX + COPY * 2)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
