"""The MIXTAPE label typed into the real program gives its label file, byte for byte."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from tmux_harness import TmuxSession  # noqa: E402

BINARY = os.environ.get("CASSETTE_LABEL_BINARY", "build/bin/cassette-label")

MIXTAPE_FILE = (b"MIXTAPE\r\n 1. Alpha  2. Beta \r\n" + b"\r\n" * 5 + b"LIVE\r\n\r\nA\r\n\x1a")
MIXTAPE_FILE += b"\0" * (128 - len(MIXTAPE_FILE))


class MixtapeLabel(unittest.TestCase):
    def test_typed_label_is_saved_in_the_working_directory(self):
        with TmuxSession([os.path.abspath(BINARY)], env={"CASSETTE_LABEL_LPT1": "lpt1.prn"}) as tmux:
            tmux.wait_for("PRESS B TO BEGIN")
            tmux.send_keys("b")
            tmux.wait_for("Press space bar to continue")
            tmux.send_keys("Space")
            tmux.wait_for("<1> CREATE A LABEL")
            tmux.send_keys("1")
            for prompt, answer in [("ENTER THE FILENAME", "MIXTAPE"),
                                   ("ENTER CASSETTE NAME", "MIXTAPE"),
                                   ("ENTER THE # OF TITLES", "2"),
                                   ("SIDE # 1", "A"),
                                   ("ENTER TITLE #  1", "Alpha"),
                                   ("ENTER TITLE #  2", "Beta"),
                                   ("ENTER BOTTOM OF LABEL COPY  LINE  1", "LIVE"),
                                   ("ENTER BOTTOM OF LABEL COPY  LINE  2", "")]:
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
    unittest.main()
