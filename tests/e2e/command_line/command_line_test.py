"""The program's command line: --help and --version answer on standard output
and exit 0, anything else is one line on standard error and exit 2. None of
them touches the terminal, so they run without one.

Run as: command_line_test.py PATH-OF-cassette-label VERSION
"""

import subprocess

from e2e_runner import ProgramTest, main


class CommandLineTest(ProgramTest):
    def run_with(self, *arguments):
        return subprocess.run([self.program, *arguments], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=10)

    def test_help_tells_what_it_is_the_wiring_and_the_manual(self):
        result = self.run_with("--help")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        usage = result.stdout.decode()
        self.assertTrue(usage.startswith("Usage: cassette-label"), usage)
        for text in ("cassette", "CASSETTE_LABEL_DRIVE_A", "CASSETTE_LABEL_LPT1", "lpt1.prn",
                     ".lbl", "man cassette-label", "man -l man/cassette-label.1"):
            self.assertIn(text, usage)
        self.assertLessEqual(max(len(line) for line in usage.splitlines()), 80, usage)

    def test_version_is_the_name_and_the_version(self):
        result = self.run_with("--version")
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, f"cassette-label {self.arguments[0]}\n".encode(), b""))

    def test_an_answer_that_cannot_be_written_is_no_success(self):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([self.program, "--help"], stdin=subprocess.DEVNULL, stdout=full,
                                    timeout=10)
        self.assertEqual(result.returncode, 1)

    def test_any_other_command_line_is_one_line_on_standard_error_and_status_2(self):
        for arguments, named in [(["-h"], "-h"), (["file.lbl"], "file.lbl"), (["--"], "--"),
                                 (["--help", "extra"], "extra"), (["--version", "-v"], "-v"),
                                 (["--h\x1b[2J"], "--h^[[2J")]:
            with self.subTest(arguments=arguments):
                result = self.run_with(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                lines = result.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(f"'{named}'", lines[0])
                self.assertTrue(lines[0].startswith("cassette-label: "), lines[0])


if __name__ == "__main__":
    main()
