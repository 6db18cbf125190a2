"""Signals reaching the real program: an end in the middle of a label entry
keeps what the file holds so far, a break at the menu does nothing.

Run as: signals_test.py PATH-OF-cassette-label
"""

import signal

from e2e_runner import ProgramTest, main
from label_dialogue import MIXTAPE_ANSWERS, answer, label_file, to_menu

# The MIXTAPE label's lines in its file: after the titles the six label lines
# are there as well.
NAME_ONLY = [b"MIXTAPE"]
WITH_LABEL_LINES = [b"MIXTAPE", b" 1. Alpha  2. Beta ", b"", b"", b"", b"", b""]

# The signal, the prompt it interrupts (with something half typed there) and
# the lines the file keeps.
MID_ENTRY = [
    (signal.SIGTERM, "ENTER TITLE #  2", NAME_ONLY),
    (signal.SIGHUP, "ENTER BOTTOM OF LABEL COPY  LINE  2", WITH_LABEL_LINES),
    (signal.SIGINT, "ENTER TITLE #  2", NAME_ONLY),
    # Beyond the usual end signals: every signal whose default ends a process.
    (signal.SIGIO, "ENTER TITLE #  2", NAME_ONLY),
    (signal.SIGRTMIN, "ENTER BOTTOM OF LABEL COPY  LINE  2", WITH_LABEL_LINES),
]


class SignalsTest(ProgramTest):
    def test_an_end_in_the_middle_of_an_entry_keeps_the_lines_written(self):
        for signum, stop, lines in MID_ENTRY:
            with self.subTest(signal=signum.name, at=stop), self.session() as tmux:
                to_menu(tmux)
                tmux.send_keys("1")
                answer(tmux, "ENTER THE FILENAME", "MIXTAPE")
                for prompt, text in MIXTAPE_ANSWERS:
                    if prompt == stop:
                        break
                    answer(tmux, prompt, text)
                tmux.wait_for(stop)
                tmux.send_text("Hal")
                tmux.wait_for("? Hal")
                tmux.signal(signum)

                self.assertEqual(tmux.wait_for_exit(), 0)
                self.assertEqual(tmux.stty_after(), tmux.stty_before())
                self.assertEqual(self.read_file(tmux, "MIXTAPE.lbl"), label_file(lines))
                if signum == signal.SIGINT:
                    self.assertIn("*Break*", tmux.text())

    def test_a_break_at_the_menu_is_ignored_and_at_a_prompt_ends_the_run(self):
        tmux = self.start_at_menu()
        tmux.wait_until_idle()
        menu = tmux.rows()
        tmux.signal(signal.SIGINT)
        tmux.wait_until_idle()
        self.assertEqual(tmux.rows(), menu)
        self.assertIsNotNone(tmux.program_pid())

        # The menu took the break: the prompt does not end at once.
        tmux.send_keys("1")
        tmux.wait_for("ENTER THE FILENAME")
        tmux.wait_until_idle()
        self.assertNotIn("*Break*", tmux.text())

        tmux.signal(signal.SIGINT)
        tmux.wait_for("*Break*")
        self.assertEqual(tmux.wait_for_exit(), 0)
        self.assertEqual(tmux.stty_after(), tmux.stty_before())


if __name__ == "__main__":
    main()
