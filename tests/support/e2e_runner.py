"""What every end-to-end script shares: the program's path from its command
line, sessions that are closed when their test ends, the way to the menu, the
golden files, and the exit status that tells ctest the outcome.

    from e2e_runner import ProgramTest, golden, main

    class MixtapeLabelTest(ProgramTest):
        def test_typed_label_gives_its_file(self):
            tmux = self.start_at_menu()
            ...
            self.assertEqual(self.read_file(tmux, "MIXTAPE.lbl"), golden("mixtape.lbl"))

    if __name__ == "__main__":
        main()

ProgramTest, a unittest.TestCase:
    program                       the path of the program under test
    arguments                     the script's arguments after that path
    session(command=None, printer="lpt1.prn", env=None, **options)
                                  a TmuxSession of the command (the program
                                  by default) with CASSETTE_LABEL_LPT1 set to
                                  `printer` (None: not set), not started: for
                                  a `with` block
    start(...)                    the same, started; closed when the test ends
    start_at_menu(...)            started and led past both title screens
    read_file(tmux, name)         the bytes of a file in the session's
                                  working directory
golden(name)                      the bytes of tests/golden/NAME
main()                            takes the program's path and the arguments
                                  from the command line, runs the script's
                                  tests and exits 0 when all passed, 1 when
                                  one failed, SKIPPED (77) when none failed
                                  but one was skipped: ctest (SKIP_RETURN_CODE
                                  77) then shows a check that did not run as
                                  skipped, never as passed
"""

import os
import sys
import unittest

from label_dialogue import to_menu
from tmux_harness import TmuxSession

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden")

SKIPPED = 77

_command_line = []


def golden(name):
    with open(os.path.join(GOLDEN, name), "rb") as f:
        return f.read()


class ProgramTest(unittest.TestCase):
    @property
    def program(self):
        return _command_line[0]

    @property
    def arguments(self):
        return _command_line[1:]

    def session(self, command=None, *, printer="lpt1.prn", env=None, **options):
        environment = {} if printer is None else {"CASSETTE_LABEL_LPT1": printer}
        environment.update(env or {})
        return TmuxSession(command or [self.program], env=environment, **options)

    def start(self, command=None, **options):
        tmux = self.session(command, **options)
        tmux.start()
        self.addCleanup(tmux.close)
        return tmux

    def start_at_menu(self, command=None, **options):
        tmux = self.start(command, **options)
        to_menu(tmux)
        return tmux

    @staticmethod
    def read_file(tmux, name):
        with open(os.path.join(tmux.workdir, name), "rb") as f:
            return f.read()


def main():
    _command_line[:] = sys.argv[1:]
    del sys.argv[1:]
    result = unittest.main(module="__main__", exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(SKIPPED if result.skipped else 0)
