"""The MIXTAPE label typed into the real program is saved in the working
directory, byte for byte.

Run as: mixtape_label_test.py PATH-OF-cassette-label
"""

import os
import sys
import unittest

from tmux_harness import TmuxSession

PROGRAM = None

MIXTAPE_FILE = b"MIXTAPE\r\n 1. Alpha  2. Beta \r\n" + b"\r\n" * 5 + b"LIVE\r\n\r\nA\r\n\x1a"
MIXTAPE_FILE += b"\0" * (128 - len(MIXTAPE_FILE))

# Each prompt as the screen shows it, and what is typed there before Enter.
DIALOGUE = [
    ("ENTER THE FILENAME", "MIXTAPE"),
    ("ENTER CASSETTE NAME", "MIXTAPE"),
    ("ENTER THE # OF TITLES", "2"),
    ("SIDE # 1", "A"),
    ("ENTER TITLE #  1", "Alpha"),
    ("ENTER TITLE #  2", "Beta"),
    ("ENTER BOTTOM OF LABEL COPY  LINE  1", "LIVE"),
    ("ENTER BOTTOM OF LABEL COPY  LINE  2", ""),
]


class MixtapeLabelTest(unittest.TestCase):
    def test_typed_label_gives_its_file(self):
        tmux = TmuxSession([PROGRAM], env={"CASSETTE_LABEL_LPT1": "lpt1.prn"})
        tmux.start()
        self.addCleanup(tmux.close)

        tmux.wait_for("PRESS B TO BEGIN")
        tmux.send_keys("b")
        tmux.wait_for("Press space bar to continue")
        tmux.send_keys("Space")
        tmux.wait_for("<1> CREATE A LABEL")
        tmux.send_keys("1")
        for prompt, answer in DIALOGUE:
            tmux.wait_for(prompt)
            if answer:
                tmux.send_text(answer)
            tmux.send_keys("Enter")
        tmux.wait_for("<1> CREATE A LABEL")
        tmux.send_keys("3")
        self.assertEqual(tmux.wait_for_exit(), 0)

        with open(os.path.join(tmux.workdir, "MIXTAPE.lbl"), "rb") as f:
            self.assertEqual(f.read(), MIXTAPE_FILE)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
