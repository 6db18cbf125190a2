"""Through a CUPS scheduler of the test's own: each print request of the real
program is one job, completed while the program is still at its menu, and
the queue's device receives exactly what a capture file would.

Run as: cups_print_test.py PATH-OF-cassette-label
"""

import os
import subprocess

from cups_server import CupsServer
from e2e_runner import main
from label_dialogue import exit_program
from spooler_test import SpoolerTest, print_request, request


class CupsPrintTest(SpoolerTest):
    def test_each_print_request_is_one_completed_job(self):
        cups = CupsServer()
        cups.start()
        self.addCleanup(cups.stop)
        device = cups.add_file_queue("labels")
        tmux = self.start_spooled(f"|lp -h {cups.address} -d labels -o raw")
        self.assertEqual(cups.completed_jobs("labels"), [])
        for count, copies in enumerate([2, 1], 1):
            print_request(tmux, copies)
            # Still at the menu: the job is printed by now.
            self.assertEqual(len(cups.wait_for_completed("labels", count)), count,
                             cups.error_log())
            self.assertIsNotNone(tmux.program_pid())
            with open(device, "rb") as f:
                self.assertEqual(f.read(), request(copies))
        self.assertEqual(exit_program(tmux), 0)
        # lp's own words, after the port's name, once the run is over.
        self.assertRegex(self.stderr_of(tmux),
                         r"\ALPT1: request id is labels-1 .*\nLPT1: request id is labels-2 .*\n\Z")

    def test_a_print_request_reaches_any_printer_as_a_sheet_of_labels(self):
        # The README's route for a printer that does not speak Epson: the
        # preview lays each job out on a sheet as a PDF, which CUPS prints.
        # The test's queue passes the PDF on unchanged, to be read back.
        cups = CupsServer()
        cups.start()
        self.addCleanup(cups.stop)
        device = cups.add_file_queue("office")
        preview = os.path.join(os.path.dirname(self.program), "cassette-label-preview")
        tmux = self.start_spooled(f"|'{preview}' --sheet 'Begalabel M-1000' -o - --format pdf"
                                  f" | lp -h {cups.address} -d office -o raw")
        print_request(tmux, 14)
        self.assertEqual(len(cups.wait_for_completed("office", 1)), 1, cups.error_log())
        info = subprocess.run(["pdfinfo", device], capture_output=True, text=True,
                              check=True).stdout
        self.assertRegex(info, r"Pages: +2\n")
        self.assertRegex(info, r"Page size: +612 x 792 pts")
        text = subprocess.run(["pdftotext", device, "-"], capture_output=True, text=True,
                              check=True).stdout
        self.assertEqual(text.count("MIXTAPE"), 14)
        self.assertEqual(exit_program(tmux), 0)


if __name__ == "__main__":
    main()
