"""The program is the oracle of cassette-label-make: answers typed into the
real program in tmux and the same answers given to the tool make the same
label files, byte for byte, and print the same bytes.

Run as: make_oracle_test.py PATH-OF-cassette-label PATH-OF-cassette-label-make
"""

import os
import subprocess
import tempfile

from e2e_runner import ProgramTest, main
from label_dialogue import create_label, exit_program, label_answers, print_label


def padded(text, length):
    return text + "x" * (length - len(text))


# (file name, cassette name, titles, side, bottom lines); COMMAS is printed too.
LABELS = [
    ("THIRTY", "Thirty short titles", [f"T{i}" for i in range(1, 31)], "B", ("LIVE", "1983")),
    ("COMMAS", "Best of, 1983", ["Hello, Goodbye", "Help"], "A", ("LIVE, LOUD", "")),
    # The longest name, PC characters, the longest titles 9 and 10 can have,
    # an empty side and empty bottom lines. Last, since the side prompt of the
    # label after it would show the empty side.
    ("EDGES", padded("Café Müller £ ", 35), ["x"] * 8 + [padded("Tïtle nine ", 53),
                                                         padded("Title ten é ", 52)],
     "", ("", "")),
]


def typed(answer):
    """As the user types it: inside double quotes when it holds a comma."""
    return f'"{answer}"' if "," in answer else answer


class MakeOracleTest(ProgramTest):
    def make(self, directory, file_name, name, titles, side, bottom, *extra, env=None):
        source = os.path.join(directory, f"{file_name}.txt")
        with open(source, "w", encoding="utf-8") as f:
            f.write("".join(title + "\n" for title in titles))
        command = [self.arguments[0], "--name", name, "--side", side, "--bottom", bottom[0],
                   "--bottom", bottom[1], "-o", f"A:{file_name}", *extra, source]
        environment = {**os.environ, "CASSETTE_LABEL_DRIVE_A": directory, **(env or {})}
        result = subprocess.run(command, cwd=directory, env=environment, capture_output=True,
                                text=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(directory, f"{file_name}.lbl"), "rb") as f:
            return f.read()

    def test_the_tool_writes_and_prints_what_the_program_does(self):
        tmux = self.start_at_menu()
        for file_name, name, titles, side, bottom in LABELS:
            create_label(tmux, file_name, label_answers(
                typed(name), [typed(t) for t in titles], typed(side),
                tuple(typed(b) for b in bottom)))
        print_label(tmux, "COMMAS", 1)
        self.assertEqual(exit_program(tmux), 0)

        with tempfile.TemporaryDirectory(prefix="cassette-make-") as directory:
            for file_name, *answers in LABELS:
                with self.subTest(file_name):
                    self.assertEqual(self.make(directory, file_name, *answers),
                                     self.read_file(tmux, f"{file_name}.lbl"))
            printed = self.read_file(tmux, "lpt1.prn")
            self.assertIn(b" 1. Hello, Goodbye  2. Help \r\n", printed)
            self.assertIn(b"SIDE\r\n  A\x1bF\r\n", printed)
            capture = os.path.join(directory, "tool.prn")
            self.make(directory, *LABELS[1], "--force", "--print", "1",
                      env={"CASSETTE_LABEL_LPT1": capture})
            with open(capture, "rb") as f:
                self.assertEqual(f.read(), printed)


if __name__ == "__main__":
    main()
