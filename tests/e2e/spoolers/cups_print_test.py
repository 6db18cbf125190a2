"""Through a CUPS scheduler of the test's own: each print request of the real
program is one job, completed while the program is still at its menu, and
the queue's device receives exactly what a capture file would.

Run as: cups_print_test.py PATH-OF-cassette-label
"""

import os
import re
import sys
import unittest

from cups_server import CupsServer
from spooler_session import captured_requests, label_ready, print_request, session, stderr_of

PROGRAM = None

JOB_PREFIX = b"\x1bC\x0b"


class CupsPrintTest(unittest.TestCase):
    def test_each_print_request_is_one_completed_job(self):
        two_copies, one_copy = captured_requests(PROGRAM, [2, 1])
        self.assertTrue(two_copies.startswith(JOB_PREFIX) and two_copies.endswith(b"\x0c"))
        self.assertEqual(len(two_copies) - len(JOB_PREFIX), 2 * (len(one_copy) - len(JOB_PREFIX)))

        with CupsServer() as cups:
            device = cups.add_file_queue("labels")
            tmux = session(PROGRAM, f"|lp -h {cups.address} -d labels -o raw")
            tmux.start()
            self.addCleanup(tmux.close)
            label_ready(tmux)
            self.assertEqual(cups.completed_jobs("labels"), [])
            for count, (copies, expected) in enumerate([(2, two_copies), (1, one_copy)], 1):
                print_request(tmux, copies)
                # Still at the menu: the job is printed by now.
                self.assertEqual(len(cups.wait_for_completed("labels", count)), count,
                                 cups.error_log())
                self.assertIsNotNone(tmux.program_pid())
                with open(device, "rb") as f:
                    self.assertEqual(f.read(), expected)
            tmux.send_keys("3")
            self.assertEqual(tmux.wait_for_exit(), 0)
            # lp's own words, after the port's name, once the run is over.
            self.assertRegex(stderr_of(tmux),
                             r"\ALPT1: request id is labels-1 .*\nLPT1: request id is labels-2 .*\n\Z")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
