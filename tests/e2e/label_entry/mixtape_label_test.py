"""The MIXTAPE label typed into the real program is saved in the working
directory, byte for byte.

Run as: mixtape_label_test.py PATH-OF-cassette-label
"""

from e2e_runner import ProgramTest, golden, main
from label_dialogue import MIXTAPE_ANSWERS, create_label, exit_program


class MixtapeLabelTest(ProgramTest):
    def test_typed_label_gives_its_file(self):
        tmux = self.start_at_menu()
        create_label(tmux, "MIXTAPE", MIXTAPE_ANSWERS)
        self.assertEqual(exit_program(tmux), 0)

        self.assertEqual(self.read_file(tmux, "MIXTAPE.lbl"), golden("mixtape.lbl"))


if __name__ == "__main__":
    main()
