"""The real program printing to a port that fails: each gives its report on
the screen, and the label saved before in the same run is kept whole.

Run as: printer_faults_test.py PATH-OF-cassette-label
"""

from e2e_runner import ProgramTest, golden, main
from label_dialogue import MENU, MIXTAPE_ANSWERS, answer, create_label, to_menu, wait_for_report

# What CASSETTE_LABEL_LPT1 says, and whether the fault comes at the job
# prefix, which is flushed at once, so that the report is on the count's
# screen, before the file name is asked.
FAILING_PORTS = [
    ("a capture file in a missing directory", "missing/labels.prn", True),
    ("a device whose writes fail", "/dev/full", True),
    # A spooler is started for the job; that it has gone is seen at the
    # flush after the copies at the latest.
    ("a spooler that exits at once", "|true", False),
]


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
                    if at_prefix:
                        rows = wait_for_report(tmux, "Device Fault")
                        self.assertFalse(any("ENTER THE FILENAME" in row for row in rows))
                    else:
                        answer(tmux, "ENTER THE FILENAME", "MIXTAPE")
                        rows = wait_for_report(tmux, "Device Fault")
                    self.assertFalse(any(MENU in row for row in rows))
                    self.assertEqual(tmux.wait_for_exit(), 0)
                    self.assertEqual(self.read_file(tmux, "MIXTAPE.lbl"),
                                     golden("mixtape.lbl"))


if __name__ == "__main__":
    main()
