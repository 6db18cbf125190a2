"""End requests reaching the real program in the middle of long work: each
ends the run as a break does, at once, with the terminal given back and the
printer's capture holding whole copies.

Run as: end_requests_test.py PATH-OF-cassette-label
"""

import os
import signal
import subprocess
import sys
import time
import unittest

from label_dialogue import MENU, label_file, print_label, to_menu
from process_state import ended
from tmux_harness import TmuxSession

PROGRAM = None

LABEL = label_file([b"MIXTAPE", b" 1. Alpha  2. Beta ", *[b""] * 6, b"A", b"LIVE"])
END_SIGNALS = (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)
# A hang guard only: the time to exit is measured by the benchmark.
GUARD = 5


def session():
    tmux = TmuxSession([PROGRAM], env={"CASSETTE_LABEL_LPT1": "lpt1.prn"})
    tmux.start()
    with open(os.path.join(tmux.workdir, "MIX.lbl"), "wb") as f:
        f.write(LABEL)
    return tmux


def capture(tmux):
    path = os.path.join(tmux.workdir, "lpt1.prn")
    return os.path.getsize(path) if os.path.exists(path) else 0


def printed(copies):
    tmux = session()
    try:
        to_menu(tmux)
        print_label(tmux, "MIX", copies)
        tmux.wait_for(MENU)
        tmux.send_keys("3")
        tmux.wait_for_exit()
        with open(os.path.join(tmux.workdir, "lpt1.prn"), "rb") as f:
            return f.read()
    finally:
        tmux.close()


class EndRequestsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        one, two = printed(1), printed(2)
        cls.copy = two[len(one):]
        cls.prefix = one[: len(one) - len(cls.copy)]

    def start_long_print(self):
        tmux = session()
        self.addCleanup(tmux.close)
        to_menu(tmux)
        print_label(tmux, "MIX", 10**7)
        tmux.wait_for("PRINTING---PLEASE WAIT")
        return tmux

    def assert_ended_as_a_break(self, tmux):
        self.assertEqual(tmux.wait_for_exit(GUARD), 0)
        self.assertEqual(tmux.stty_after(), tmux.stty_before())
        self.assertIn("*Break*", tmux.text())

    def test_an_end_signal_during_a_long_print_keeps_whole_copies(self):
        for signum in END_SIGNALS:
            with self.subTest(signal=signum.name):
                tmux = self.start_long_print()
                # Well into the copies, and still printing.
                deadline = time.monotonic() + GUARD
                while capture(tmux) < 100 * len(self.copy) and time.monotonic() < deadline:
                    time.sleep(0.01)
                tmux.signal(signum)
                self.assert_ended_as_a_break(tmux)

                with open(os.path.join(tmux.workdir, "lpt1.prn"), "rb") as f:
                    data = f.read()
                self.assertTrue(data.startswith(self.prefix))
                copies, partial = divmod(len(data) - len(self.prefix), len(self.copy))
                self.assertGreaterEqual(copies, 100)
                self.assertLess(copies, 10**7)
                body = data[len(self.prefix):]
                self.assertEqual(body[: copies * len(self.copy)], self.copy * copies)
                self.assertTrue(self.copy.startswith(body[copies * len(self.copy):]), partial)

    def test_an_end_signal_during_the_read_of_a_huge_label_file(self):
        for signum in END_SIGNALS:
            with self.subTest(signal=signum.name):
                tmux = session()
                self.addCleanup(tmux.close)
                subprocess.run(["truncate", "-s", "100G", os.path.join(tmux.workdir, "BIG.lbl")],
                               check=True)
                to_menu(tmux)
                print_label(tmux, "BIG", 1)
                tmux.wait_for("PRINTING---PLEASE WAIT")
                time.sleep(0.2)
                self.assertIsNotNone(tmux.program_pid())
                tmux.signal(signum)
                self.assert_ended_as_a_break(tmux)

    def test_the_terminal_going_away_mid_print_ends_the_process(self):
        tmux = self.start_long_print()
        pid = tmux.program_pid()
        tmux._tmux("kill-server")
        deadline = time.monotonic() + GUARD
        while not ended(pid) and time.monotonic() < deadline:
            time.sleep(0.01)
        self.assertTrue(ended(pid))


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
