"""The real program printing to a port that fails: each gives its report on
the screen, and the label saved before in the same run is kept whole.

Run as: printer_faults_test.py PATH-OF-cassette-label
"""

from e2e_runner import ProgramTest, golden, main
from label_dialogue import MENU, MIXTAPE_ANSWERS, answer, create_label, to_menu, wait_for_report

# What CASSETTE_LABEL_LPT1 says.
FAILING_PORTS = [
    ("a capture file in a missing directory", "missing/labels.prn"),
    ("a device whose writes fail", "/dev/full"),
    ("a spooler that exits at once", "|true"),
]


class PrinterFaultsTest(ProgramTest):
    def test_a_failing_port_gives_device_fault_and_keeps_the_label(self):
        for what, port in FAILING_PORTS:
            with self.subTest(what):
                with self.session(printer=port) as tmux:
                    to_menu(tmux)
                    create_label(tmux, "MIXTAPE", MIXTAPE_ANSWERS)
                    tmux.wait_for(MENU)
                    tmux.send_keys("2")
                    answer(tmux, "ENTER NUMBER OF LABELS", "1")
                    # The job prefix is flushed at once, so a port that fails
                    # reports it on the count's screen, before the file name
                    # is asked.
                    rows = wait_for_report(tmux, "Device Fault")
                    self.assertFalse(any("ENTER THE FILENAME" in row for row in rows))
                    self.assertEqual(tmux.wait_for_exit(), 0)
                    self.assertEqual(self.read_file(tmux, "MIXTAPE.lbl"),
                                     golden("mixtape.lbl"))


if __name__ == "__main__":
    main()
