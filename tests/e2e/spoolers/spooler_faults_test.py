"""Spoolers that fail, and the end signals while the program waits for one:
each failure is "Device Fault" in the print request that caused it, a job
is one start of the command, and an end request ends the run within a
second even while a spooler takes nothing or has not yet ended.

Run as: spooler_faults_test.py PATH-OF-cassette-label
"""

import os
import signal
import time

from e2e_runner import main
from label_dialogue import MENU, answer, exit_program, print_label, wait_for_report
from process_state import end_recorded, recording_pid
from spooler_test import SpoolerTest, print_request, request


def shows(rows, text):
    return any(text in row for row in rows)


class SpoolerFaultsTest(SpoolerTest):
    def test_a_missing_spooler_fails_before_the_menu_and_says_why_afterwards(self):
        tmux = self.start_spooled("|no-such-command")
        tmux.send_keys("2")
        answer(tmux, "ENTER NUMBER OF LABELS", "1")
        # Seen at the flush after the prefix or, at the latest, after the
        # copies.
        rows = tmux.wait_for(lambda rows: shows(rows, "ENTER THE FILENAME")
                             or shows(rows, "Device Fault"))
        if not shows(rows, "Device Fault"):
            answer(tmux, "ENTER THE FILENAME", "MIXTAPE")
        rows = wait_for_report(tmux, "Device Fault")
        self.assertFalse(shows(rows, MENU))
        self.assertEqual(tmux.wait_for_exit(), 0)
        self.assertRegex(self.stderr_of(tmux), r"(?m)^LPT1: sh: .*no-such-command: not found$")

    def test_a_spooler_that_exits_with_one_after_reading_everything_is_a_device_fault(self):
        tmux = self.start_spooled("|cat > /dev/null; exit 1")
        print_label(tmux, "MIXTAPE", 1)
        wait_for_report(tmux, "Device Fault")
        self.assertEqual(tmux.wait_for_exit(), 0)

    def test_each_print_request_starts_the_command_once(self):
        tmux = self.start_spooled("|echo started >> starts; cat >> jobs.prn")
        self.assertFalse(os.path.exists(os.path.join(tmux.workdir, "starts")))
        for count, expected in [(1, request(1)), (2, request(1) + request(2))]:
            print_request(tmux, count)
            self.assertEqual(self.read_file(tmux, "starts"), b"started\n" * count)
            self.assertEqual(self.read_file(tmux, "jobs.prn"), expected)
        self.assertEqual(exit_program(tmux), 0)

    # How soon it ends is the benchmark's (bench/end_requests.py): here, that
    # it ends as a break, not at the printer's time-out or the job's end.
    def test_an_end_request_ends_a_wait_for_a_printer_as_a_break(self):
        waits = [
            ("a spooler that has not ended", recording_pid("cat > /dev/null; exec sleep 60"), 1),
            ("a spooler that reads nothing", recording_pid("exec sleep 60"), 300),
            ("a capture file on a FIFO that nobody reads", "fifo", 300),
        ]
        for what, port, copies in waits:
            for signum in (signal.SIGTERM, signal.SIGHUP):
                with self.subTest(what, signal=signum.name):
                    tmux = self.start_spooled(port)
                    self.addCleanup(end_recorded, tmux.workdir)
                    fifo = os.path.join(tmux.workdir, "fifo")
                    os.mkfifo(fifo)
                    # A reader that never reads, so that writes find no room.
                    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
                    self.addCleanup(os.close, reader)
                    tmux.send_keys("2")
                    answer(tmux, "ENTER NUMBER OF LABELS", str(copies))
                    answer(tmux, "ENTER THE FILENAME", "MIXTAPE")
                    tmux.wait_for("PRINTING---PLEASE WAIT")
                    # Well into the wait, which would last ten seconds.
                    time.sleep(1)
                    tmux.signal(signum)
                    self.assertEqual(tmux.wait_for_exit(), 0)
                    screen = tmux.text()
                    self.assertIn("*Break*", screen)
                    self.assertNotIn(" at address ", screen)
                    self.assertEqual(tmux.stty_after(), tmux.stty_before())


if __name__ == "__main__":
    main()
