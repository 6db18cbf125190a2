"""Every key the line editor knows arrives from a real terminal with its
code: the cassette name is edited with them, and the file keeps the line they
made.

Run as: editor_keys_test.py PATH-OF-cassette-label
"""

from e2e_runner import ProgramTest, main
from label_dialogue import answer

# (keys, whether they are tmux key names) in the order typed; the comment is
# the line and the cursor index after them. Typing starts in column 20.
EDITING = [
    ("zz", False),                        # "zz"
    (["Escape"], True),                   # "" (Esc empties the line)
    ("abcdef", False),                    # "abcdef", 6
    (["Left", "Left", "BSpace"], True),   # "abcef", 3
    (["DC"], True),                       # "abcf", 3
    (["IC"], True),                       # insert mode
    ("X", False),                         # "abcXf", 4
    (["Right"], True),                    # insert off, 5
    (["Home", "Up", "F1"], True),         # bells only
    (["Left", "Left", "Left", "C-End"], True),  # "ab", 2
    (["End"], True),                      # 2
    ("c", False),                         # "abc", 3, the cursor in column 23
    (["Tab"], True),                      # one blank to column 24: "abc "
    ("d", False),                         # "abc d"
    (["C-NPage"], True),                  # code 1: "abc d\x01"
]


class EditorKeysTest(ProgramTest):
    def test_editing_keys_reach_the_editor_and_ctrl_c_breaks(self):
        tmux = self.start_at_menu()
        tmux.send_keys("1")
        answer(tmux, "ENTER THE FILENAME", "KEYS")
        tmux.wait_for("ENTER CASSETTE NAME")
        for keys, named in EDITING:
            if named:
                tmux.send_keys(*keys)
            else:
                tmux.send_text(keys)
            # A lone Esc is told from the start of a key's sequence by the
            # quiet after it.
            tmux.wait_until_idle()
        tmux.send_keys("Enter")
        tmux.wait_for("ENTER THE # OF TITLES")
        tmux.send_keys("C-c")
        tmux.wait_for("*Break*")
        self.assertEqual(tmux.wait_for_exit(), 0)

        expected = b"abc d\x01\r\n\x1a"
        expected += b"\0" * (128 - len(expected))
        self.assertEqual(self.read_file(tmux, "KEYS.lbl"), expected)


if __name__ == "__main__":
    main()
