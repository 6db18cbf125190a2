"""What the real program takes from outside without locking up or losing
work: pastes of any size, a second run on the same label, and no terminal.

Run as: input_limits_test.py PATH-OF-cassette-label
"""

import os
import subprocess
import tempfile
import time

from e2e_runner import ProgramTest, main
from label_dialogue import (answer, answer_all, exit_program, label_answers, label_file,
                            shows_report, to_menu)

# A hang guard only: the benchmark measures how fast a paste is taken.
GUARD = 5


def paste(tmux, text):
    """Pastes the text as a terminal's paste does: all of it at once."""
    with tempfile.NamedTemporaryFile("w", delete=False) as f:
        f.write(text)
    try:
        tmux._tmux("load-buffer", f.name)
        tmux._tmux("paste-buffer", "-t", "main")
    finally:
        os.unlink(f.name)


class PasteTest(ProgramTest):
    def setUp(self):
        self.tmux = self.start_at_menu()

    def test_a_huge_paste_at_a_prompt_then_ctrl_c_is_a_break(self):
        self.tmux.send_keys("1")
        self.tmux.wait_for("ENTER THE FILENAME")
        paste(self.tmux, "x" * 100_000)
        self.tmux.send_keys("C-c")
        self.tmux.wait_for("*Break*", GUARD)
        self.assertEqual(self.tmux.wait_for_exit(GUARD), 0)
        self.assertEqual(self.tmux.stty_after(), self.tmux.stty_before())

    def test_a_huge_paste_at_the_menu_then_3_ends_the_run(self):
        paste(self.tmux, "x" * 1_000_000)
        self.assertEqual(exit_program(self.tmux, GUARD), 0)

    def test_a_paste_that_fits_the_line_is_kept_whole(self):
        self.tmux.send_keys("1")
        self.tmux.wait_for("ENTER THE FILENAME")
        line = "".join(chr(ord("a") + i % 26) for i in range(255))
        paste(self.tmux, line)
        # The line wraps from the prompt's "? " on over the rows below it.
        def shows_line(rows):
            screen = "".join(row.ljust(80) for row in rows)
            return screen[screen.find("? ") + 2:].rstrip() == line
        self.tmux.wait_for(shows_line, GUARD)
        self.tmux.send_keys("C-c")
        self.tmux.wait_for("*Break*")


    def test_keys_are_dated_when_they_arrive_while_bells_ring(self):
        # A full line: each further key rings the editor's bell, and the
        # program is busy with the bells while Esc and, half a second
        # later, x arrive. They are Esc (the line emptied) and then x, not
        # Alt-x.
        self.tmux.send_keys("1")
        self.tmux.wait_for("ENTER THE FILENAME")
        self.tmux.send_text("a" * 255)
        self.tmux.wait_until_idle()
        self.tmux.send_text("b" * 10)
        self.tmux.send_keys("Escape")
        time.sleep(0.5)
        self.tmux.send_text("x")
        self.tmux.wait_for(lambda rows: rows[11].rstrip() == " " * 17 + "? x", GUARD)


class TwoRunsTest(ProgramTest):
    def test_a_second_run_creating_the_same_label_is_refused(self):
        answers = label_answers("FIRST", side="A")
        first = self.start()
        second = self.start(cwd=first.workdir)

        # The file is made once the cassette's name is known.
        to_menu(first)
        first.send_keys("1")
        answer(first, "ENTER THE FILENAME", "SHARED")
        answer(first, *answers[0])
        first.wait_for(answers[1][0])

        to_menu(second)
        second.send_keys("1")
        answer(second, "ENTER THE FILENAME", "SHARED")
        answer(second, "ENTER CASSETTE NAME", "SECOND")
        second.wait_for(lambda rows: shows_report(rows, "File already open"))
        self.assertEqual(second.wait_for_exit(), 0)

        answer_all(first, answers[1:])
        self.assertEqual(exit_program(first), 0)
        self.assertEqual(self.read_file(first, "SHARED.lbl"),
                         label_file([b"FIRST", *[b""] * 8, b"A"]))


class NoTerminalTest(ProgramTest):
    def test_standard_input_that_is_no_terminal(self):
        result = subprocess.run([self.program], stdin=subprocess.DEVNULL, capture_output=True)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr, b"cassette-label: standard input is not a terminal\n")

    def test_terminals_that_cannot_show_the_screen(self):
        for term, line in [
            ("dumb", 'cassette-label: terminal type "dumb" (TERM) cannot move the cursor'),
            ("vt-nothing", 'cassette-label: terminal type "vt-nothing" (TERM)'
                           " is not in the terminfo database"),
            # A value from outside: it cannot clear the screen it is shown on.
            ("vt\x1b[2J\x07", 'cassette-label: terminal type "vt^[[2J^G" (TERM)'
                                " is not in the terminfo database"),
        ]:
            with self.subTest(term=term):
                tmux = self.start(term=term)
                self.assertEqual(tmux.wait_for_exit(), 1)
                self.assertEqual("".join(tmux.rows()), line)


if __name__ == "__main__":
    main()
