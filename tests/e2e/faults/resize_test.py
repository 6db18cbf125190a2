"""The terminal resized while a prompt is being edited: the screen is drawn
again at the new size with the typed line as it was (in a terminal too small
for it, a notice of the size needed stands in its place), typing goes on
where it stopped, and Enter gives the whole line.

Run as: resize_test.py PATH-OF-cassette-label
"""

from e2e_runner import ProgramTest, main
from label_dialogue import answer_all, exit_program, label_answers, label_file

# The typing row of the file-name and the cassette-name prompts: 17 blanks,
# then "? " (row 12 of the screen).
INPUT_ROW = 12
INPUT_LEFT = " " * 17 + "? "


def shows_input(typed, top=0, left=0):
    def check(rows):
        return rows[top + INPUT_ROW - 1][left:].rstrip() == INPUT_LEFT + typed
    return check


class ResizeTest(ProgramTest):
    def test_a_resize_keeps_the_line_being_typed(self):
        tmux = self.start_at_menu()
        tmux.send_keys("1")
        tmux.wait_for("ENTER THE FILENAME")

        # Larger: the screen centred in its frame.
        tmux.send_text("RESI")
        tmux.wait_for(shows_input("RESI"))
        tmux.resize(100, 30)
        rows = tmux.wait_for(shows_input("RESI", top=2, left=10))
        self.assertEqual(rows[2 + 10].rstrip(), " " * 29 + "ENTER THE FILENAME")
        tmux.send_text("ZED")
        tmux.wait_for(shows_input("RESIZED", top=2, left=10))
        tmux.send_keys("Enter")

        # Smaller: one centred line in place of the screen, while the keys
        # go on reaching the prompt. Then back to the size of the screen.
        tmux.wait_for("ENTER CASSETTE NAME")
        tmux.send_text("NAME")
        tmux.wait_for(shows_input("NAME", top=2, left=10))
        tmux.resize(60, 20)
        notice = "Cassette Label needs 80x25; this terminal is 60x20"
        rows = tmux.wait_for(notice)
        self.assertEqual(rows[10], " " * ((60 - len(notice)) // 2) + notice)
        self.assertEqual([row for row in rows if row.strip()], [rows[10]])
        tmux.send_text(" AFT")
        tmux.wait_until_idle()
        self.assertEqual(tmux.rows(), rows)
        tmux.resize(80, 25)
        tmux.wait_for(shows_input("NAME AFT"))
        tmux.send_text("ER")
        tmux.wait_for(shows_input("NAME AFTER"))
        tmux.send_keys("Enter")

        # The answers after the cassette's name.
        answer_all(tmux, label_answers("NAME AFTER")[1:])
        self.assertEqual(exit_program(tmux), 0)
        self.assertEqual(self.read_file(tmux, "RESIZED.lbl"),
                         label_file([b"NAME AFTER", *[b""] * 8, b"A"]))

    def test_the_size_notice_fits_any_width(self):
        tmux = self.start_at_menu()
        for columns, notice in [(60, "Cassette Label needs 80x25; this terminal is 60x20"),
                                (30, "Needs 80x25; has 30x20"), (12, "80x25")]:
            with self.subTest(columns=columns):
                tmux.resize(columns, 20)
                rows = tmux.wait_for(notice)
                self.assertEqual(rows[10], " " * ((columns - len(notice)) // 2) + notice)
        tmux.resize(80, 25)
        tmux.wait_for("<3> EXIT PROGRAM")
        self.assertEqual(exit_program(tmux), 0)


if __name__ == "__main__":
    main()
