"""The program in a real terminal: its screens, keys, frame, end and the
terminal it leaves behind.

Run as: test_terminal.py PATH-OF-cassette-label
"""

import signal

from e2e_runner import ProgramTest, main

BLUE, LIGHT_GREY = 4, 7  # the ANSI numbers of PC colours 1 and 7

FIRST_TITLE = {7: (32, "CASSETTE LABEL"), 9: (35, "PROGRAM"), 23: (31, "PRESS B TO BEGIN")}
SECOND_TITLE = {
    7: (1, "The program is designed to use pinfeed audio cassette labels in an Epson"),
    8: (1, "MX-80 or equivalent printer."),
    11: (1, "Labels may be purchased from the author at $40.00 per thousand, in"),
    12: (1, "minimum quantities of 100 labels  plus $2.50 shipping and handling per order"),
    23: (30, "Press space bar to continue"),
}
MENU = {10: (10, "<1> CREATE A LABEL"), 11: (10, "<2> PRINT LABELS"), 12: (10, "<3> EXIT PROGRAM")}
# The author's notice: 24 blanks, then the name, the street, and the city
# with ",", two blanks, the state and the postal code.
NOTICE_ROWS = (15, 16, 17)


def screen_lines(texts):
    """The 25 rows of a screen that holds only the texts {row: (column, text)}."""
    rows = [""] * 25
    for row, (column, text) in texts.items():
        rows[row - 1] = " " * (column - 1) + text
    return rows


class TerminalTest(ProgramTest):
    def assertTexts(self, rows, texts, top=0, left=0):
        for row, (column, text) in texts.items():
            self.assertEqual(rows[top + row - 1][left + column - 1:].rstrip(), text,
                             f"row {row}:\n" + "\n".join(rows))

    def assertTitleScreen(self, rows, top=0, left=0):
        self.assertTexts(rows, FIRST_TITLE, top, left)
        for row in NOTICE_ROWS:
            line = rows[top + row - 1][left:]
            self.assertRegex(line, r"^ {24}\S", f"row {row}")
        self.assertRegex(rows[top + 16][left:], r"^ {24}\S.*,  \S")
        shown = {top + row - 1 for row in (*FIRST_TITLE, *NOTICE_ROWS)}
        for index, line in enumerate(rows):
            if index not in shown:
                self.assertEqual(line.strip(), "", f"terminal row {index + 1}")

    def test_title_screens_menu_and_exit(self):
        tmux = self.start(printer=None, record_output=True)
        rows = tmux.wait_for("PRESS B TO BEGIN")
        self.assertTitleScreen(rows)
        title = tmux.cells()[6][31]
        self.assertEqual((title.char, title.fg, title.bg), ("C", BLUE, LIGHT_GREY))
        self.assertFalse(tmux.cursor_visible())

        tmux.send_keys("b")
        rows = tmux.wait_for("Press space bar to continue")
        self.assertEqual(rows, screen_lines(SECOND_TITLE))

        tmux.send_keys("Space")
        rows = tmux.wait_for("<3> EXIT PROGRAM")
        self.assertEqual(rows, screen_lines(MENU))
        cursor = tmux.cursor()

        tmux.send_keys("4", "Enter", "F1", "C-c")
        tmux.wait_until_idle()
        self.assertEqual(tmux.rows(), screen_lines(MENU))
        self.assertEqual(tmux.cursor(), cursor)

        before_exit = len(tmux.output())
        tmux.send_keys("3")
        self.assertEqual(tmux.wait_for_exit(), 0)
        self.assertEqual(tmux.rows(), [""] * 25)
        self.assertEqual(tmux.cursor(), (2, 1))
        self.assertTrue(tmux.cursor_visible())
        self.assertEqual(tmux.stty_after(), tmux.stty_before())
        # The clear is in the menu's colours; then the colours are reset for
        # the shell.
        erased = tmux.erase_backgrounds(since=before_exit)
        self.assertTrue(erased)
        self.assertEqual(set(erased), {LIGHT_GREY})
        self.assertNotIn(b"\x1b[?1049", tmux.output())
        last_colours = tmux.output().rsplit(b"\x1b[", 1)[1]
        self.assertIn(last_colours, (b"m", b"0m", b"39;49m"))

    def test_tmux_own_terminal_types_show_the_same_screens(self):
        # tmux's descriptions leave out its colour erase; the program writes
        # for xterm inside tmux, so the screens and the bytes are the same.
        def run(term):
            tmux = self.start(printer=None, term=term, env={"TMUX": "/tmp/tmux-test,1,0"},
                              record_output=True)
            tmux.wait_for("PRESS B TO BEGIN")
            tmux.send_keys("b")
            tmux.wait_for("Press space bar to continue")
            tmux.send_keys("Space")
            tmux.wait_for("<3> EXIT PROGRAM")
            return tmux.rows(colors=True), tmux.output()

        expected = run("xterm-256color")
        for term in ("tmux-256color", "screen"):
            self.assertEqual(run(term), expected, term)

    def test_a_larger_terminal_frames_the_screen_and_follows_resizes(self):
        tmux = self.start(printer=None, width=100, height=30)
        rows = tmux.wait_for("PRESS B TO BEGIN")
        self.assertTitleScreen(rows, top=2, left=10)
        frame = tmux.cells()[8][0]  # left of "CASSETTE LABEL"
        self.assertEqual(frame.bg, LIGHT_GREY)

        tmux.resize(80, 25)
        rows = tmux.wait_for(lambda rows: rows[6][31:45] == "CASSETTE LABEL")
        self.assertTitleScreen(rows)

        tmux.resize(120, 40)
        rows = tmux.wait_for(lambda rows: rows[13][51:65] == "CASSETTE LABEL")
        self.assertTitleScreen(rows, top=7, left=20)

        # Too small: one centred line in the PC's plain light grey on black.
        tmux.resize(60, 20)
        notice = "Cassette Label needs 80x25; this terminal is 60x20"
        rows = tmux.wait_for(notice)
        self.assertEqual([row.strip() for row in rows if row.strip()], [notice])
        left = rows[10].index(notice)
        self.assertEqual(left, (60 - len(notice)) // 2)
        cell = tmux.cells()[10][left]
        self.assertEqual((cell.char, cell.fg, cell.bg), ("C", 7, 0))
        self.assertFalse(tmux.cursor_visible())

        tmux.resize(80, 25)
        rows = tmux.wait_for(lambda rows: rows[6][31:45] == "CASSETTE LABEL")
        self.assertTitleScreen(rows)

    def test_sigterm_ends_the_run_and_gives_the_terminal_back(self):
        tmux = self.start(printer=None)
        tmux.wait_for("PRESS B TO BEGIN")
        tmux.signal(signal.SIGTERM)
        self.assertEqual(tmux.wait_for_exit(), 0)
        self.assertEqual(tmux.stty_after(), tmux.stty_before())
        self.assertTrue(tmux.cursor_visible())
        self.assertIn("CASSETTE LABEL", tmux.text())


if __name__ == "__main__":
    main()
