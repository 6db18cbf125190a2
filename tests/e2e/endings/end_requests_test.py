"""End requests reaching the real program in the middle of long work or at a
prompt: each ends the run as a break does, at once, with the terminal given
back, the printer's capture holding whole copies and the label file what was
typed. The signals of a fault, sent with kill, are end requests too.

Run as: end_requests_test.py PATH-OF-cassette-label
"""

import os
import signal
import subprocess
import time

from e2e_runner import ProgramTest, golden, main
from label_dialogue import create_label, label_file, print_label, to_menu
from process_state import ended

JOB_PREFIX = golden("job_prefix.prn")
COPY = golden("mixtape.prn").removeprefix(JOB_PREFIX)
END_SIGNALS = (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)
# Sent by another process, the signals of a fault ask the run to end too.
SENT_FAULTS = (signal.SIGSYS, signal.SIGTRAP, signal.SIGSEGV, signal.SIGBUS, signal.SIGILL,
               signal.SIGFPE, signal.SIGABRT)
# A hang guard only: the time to exit is measured by the benchmark.
GUARD = 5


def capture_size(tmux):
    path = os.path.join(tmux.workdir, "lpt1.prn")
    return os.path.getsize(path) if os.path.exists(path) else 0


class EndRequestsTest(ProgramTest):
    def start_print(self, label, copies):
        tmux = self.start()
        with open(os.path.join(tmux.workdir, "MIXTAPE.lbl"), "wb") as f:
            f.write(golden("mixtape.lbl"))
        if label == "HUGE":
            subprocess.run(["truncate", "-s", "100G", os.path.join(tmux.workdir, "HUGE.lbl")],
                           check=True)
        to_menu(tmux)
        print_label(tmux, label, copies)
        tmux.wait_for("PRINTING---PLEASE WAIT")
        return tmux

    def assert_ended_as_a_break(self, tmux):
        self.assertEqual(tmux.wait_for_exit(GUARD), 0)
        self.assertEqual(tmux.stty_after(), tmux.stty_before())
        self.assertIn("*Break*", tmux.text())

    def test_an_end_signal_during_a_long_print_keeps_whole_copies(self):
        for signum in END_SIGNALS + SENT_FAULTS:
            with self.subTest(signal=signum.name):
                tmux = self.start_print("MIXTAPE", 10**7)
                # Well into the copies, and still printing.
                deadline = time.monotonic() + GUARD
                while capture_size(tmux) < 100 * len(COPY) and time.monotonic() < deadline:
                    time.sleep(0.01)
                tmux.signal(signum)
                self.assert_ended_as_a_break(tmux)

                data = self.read_file(tmux, "lpt1.prn")
                self.assertTrue(data.startswith(JOB_PREFIX))
                body = data[len(JOB_PREFIX):]
                copies = len(body) // len(COPY)
                self.assertGreaterEqual(copies, 100)
                self.assertLess(copies, 10**7)
                self.assertEqual(body[: copies * len(COPY)], COPY * copies)
                self.assertTrue(COPY.startswith(body[copies * len(COPY):]))

    def test_an_end_signal_during_the_read_of_a_huge_label_file(self):
        for signum in END_SIGNALS:
            with self.subTest(signal=signum.name):
                tmux = self.start_print("HUGE", 1)
                time.sleep(0.2)
                self.assertIsNotNone(tmux.program_pid())
                tmux.signal(signum)
                self.assert_ended_as_a_break(tmux)

    def test_a_fault_signal_sent_during_label_entry_keeps_the_label_file(self):
        for signum in SENT_FAULTS:
            with self.subTest(signal=signum.name):
                tmux = self.start()
                to_menu(tmux)
                create_label(tmux, "MIX", [("ENTER CASSETTE NAME", "NAME")])
                tmux.wait_for("ENTER THE # OF TITLES")
                tmux.signal(signum)
                self.assert_ended_as_a_break(tmux)
                self.assertEqual(self.read_file(tmux, "MIX.lbl"), label_file([b"NAME"]))

    def test_the_terminal_going_away_mid_print_ends_the_process(self):
        tmux = self.start_print("MIXTAPE", 10**7)
        pid = tmux.program_pid()
        tmux._tmux("kill-server")
        deadline = time.monotonic() + GUARD
        while not ended(pid) and time.monotonic() < deadline:
            time.sleep(0.01)
        self.assertTrue(ended(pid))


if __name__ == "__main__":
    main()
