"""The real program printing to a port that fails: each gives its report on
the screen, and the label saved before in the same run is kept whole.

Run as: printer_faults_test.py PATH-OF-cassette-label
"""

from e2e_runner import ProgramTest, golden, main
from label_dialogue import MENU, MIXTAPE_ANSWERS, answer, create_label, to_menu, wait_for_report

# What CASSETTE_LABEL_LPT1 says, and whether the fault comes at the job
# prefix, which is flushed at once, so that the report is on the count's
# screen, before the file name is asked (None: there or later).
FAILING_PORTS = [
    ("a capture file in a missing directory", "missing/labels.prn", True),
    ("a device whose writes fail", "/dev/full", True),
    # A spooler is started for the job; that it has gone is seen at the
    # flush after the prefix if it has gone by then, and at the flush after
    # the copies at the latest.
    ("a spooler that exits at once", "|true", None),
]


def shows(rows, text):
    return any(text in row for row in rows)


class PrinterFaultsTest(ProgramTest):
    def test_a_failing_port_gives_device_fault_and_keeps_the_label(self):
        for what, port, at_prefix in FAILING_PORTS:
            with self.subTest(what):
                with self.session(printer=port) as tmux:
                    to_menu(tmux)
                    create_label(tmux, "MIXTAPE", MIXTAPE_ANSWERS)
                    tmux.wait_for(MENU)
                    tmux.send_keys("2")
                    answer(tmux, "ENTER NUMBER OF LABELS", "1")
                    rows = tmux.wait_for(lambda rows: shows(rows, "ENTER THE FILENAME")
                                         or shows(rows, "Device Fault"))
                    if at_prefix:
                        self.assertFalse(shows(rows, "ENTER THE FILENAME"))
                    if not shows(rows, "Device Fault"):
                        answer(tmux, "ENTER THE FILENAME", "MIXTAPE")
                    rows = wait_for_report(tmux, "Device Fault")
                    self.assertFalse(shows(rows, MENU))
                    self.assertEqual(tmux.wait_for_exit(), 0)
                    self.assertEqual(self.read_file(tmux, "MIXTAPE.lbl"),
                                     golden("mixtape.lbl"))


if __name__ == "__main__":
    main()
