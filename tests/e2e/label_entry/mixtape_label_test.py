"""The MIXTAPE label typed into the real program is saved in the working
directory, byte for byte.

Run as: mixtape_label_test.py PATH-OF-cassette-label
"""

import os
import sys
import unittest

from label_dialogue import MENU, MIXTAPE_ANSWERS, create_label, label_file, to_menu
from tmux_harness import TmuxSession

PROGRAM = None

MIXTAPE_FILE = label_file([b"MIXTAPE", b" 1. Alpha  2. Beta ", *[b""] * 5, b"LIVE", b"", b"A"])


class MixtapeLabelTest(unittest.TestCase):
    def test_typed_label_gives_its_file(self):
        tmux = TmuxSession([PROGRAM], env={"CASSETTE_LABEL_LPT1": "lpt1.prn"})
        tmux.start()
        self.addCleanup(tmux.close)

        to_menu(tmux)
        create_label(tmux, "MIXTAPE", MIXTAPE_ANSWERS)
        tmux.wait_for(MENU)
        tmux.send_keys("3")
        self.assertEqual(tmux.wait_for_exit(), 0)

        with open(os.path.join(tmux.workdir, "MIXTAPE.lbl"), "rb") as f:
            self.assertEqual(f.read(), MIXTAPE_FILE)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
