"""A label typed into the real program and then printed twice reaches the
printer's capture file byte for byte.

Run as: print_twice_test.py PATH-OF-cassette-label
"""

from e2e_runner import ProgramTest, golden, main
from label_dialogue import MENU, MIXTAPE_ANSWERS, create_label, exit_program, print_label

JOB_PREFIX = golden("job_prefix.prn")
# One print request of one copy: the job prefix, then the copy.
COPY = golden("mixtape.prn").removeprefix(JOB_PREFIX)


class PrintTwiceTest(ProgramTest):
    def test_created_label_printed_twice(self):
        tmux = self.start_at_menu(printer="labels.prn")
        create_label(tmux, "MIXTAPE", MIXTAPE_ANSWERS)
        tmux.wait_for(MENU)
        print_label(tmux, "MIXTAPE", 2)
        self.assertEqual(exit_program(tmux), 0)

        self.assertEqual(self.read_file(tmux, "labels.prn"), JOB_PREFIX + COPY * 2)


if __name__ == "__main__":
    main()
