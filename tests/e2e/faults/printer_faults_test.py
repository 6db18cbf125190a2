"""The real program printing to a port that fails: each gives its report on
the screen, and the label saved before in the same run is kept whole.

Run as: printer_faults_test.py PATH-OF-cassette-label
"""

import os
import sys
import unittest

from label_dialogue import (MENU, answer, create_label, label_answers, label_file, to_menu,
                            wait_for_report)
from tmux_harness import TmuxSession

PROGRAM = None

LABEL = label_file([b"MIXTAPE", b" 1. Alpha ", b"", b"", b"", b"", b"", b"", b"", b"A"])

# What CASSETTE_LABEL_LPT1 says.
FAILING_PORTS = [
    ("a capture file in a missing directory", "missing/labels.prn"),
    ("a device whose writes fail", "/dev/full"),
    ("a spooler that exits at once", "|true"),
]


class PrinterFaultsTest(unittest.TestCase):
    def test_a_failing_port_gives_device_fault_and_keeps_the_label(self):
        for what, port in FAILING_PORTS:
            with self.subTest(what):
                with TmuxSession([PROGRAM], env={"CASSETTE_LABEL_LPT1": port}) as tmux:
                    to_menu(tmux)
                    create_label(tmux, "MIXTAPE", label_answers("MIXTAPE", titles=["Alpha"]))
                    tmux.wait_for(MENU)
                    tmux.send_keys("2")
                    answer(tmux, "ENTER NUMBER OF LABELS", "1")
                    # The job prefix is flushed at once, so a port that fails
                    # reports it on the count's screen, before the file name
                    # is asked.
                    rows = wait_for_report(tmux, "Device Fault")
                    self.assertFalse(any("ENTER THE FILENAME" in row for row in rows))
                    self.assertEqual(tmux.wait_for_exit(), 0)
                    with open(os.path.join(tmux.workdir, "MIXTAPE.lbl"), "rb") as f:
                        self.assertEqual(f.read(), LABEL)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
