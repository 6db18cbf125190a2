"""cassette-label-make as a script runs it: its exit statuses and the one line
it says for each problem, its files in the working directory, a directory or a
drive, and printing through the same port wiring as the program.

Run as: make_command_line_test.py PATH-OF-cassette-label PATH-OF-cassette-label-make
"""

import os
import signal
import subprocess
import tempfile
import time

from e2e_runner import ProgramTest, golden, main

MIXTAPE_LIST = "Alpha\nBeta\n"
MIXTAPE_OPTIONS = ["--name", "MIXTAPE", "--side", "A", "--bottom", "LIVE"]
JOB_PREFIX = b"\x1bC\x0b"


class MakeCommandLineTest(ProgramTest):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="cassette-make-")
        self.addCleanup(scratch.cleanup)
        self.directory = scratch.name

    def path(self, name):
        return os.path.join(self.directory, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write(text)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def run_tool(self, *arguments, input_text=None, env=None):
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith("CASSETTE_LABEL_")}
        environment.update(env or {})
        return subprocess.run([self.arguments[0], *arguments], cwd=self.directory,
                              env=environment, input=input_text, capture_output=True, text=True,
                              timeout=30)

    def assert_one_line(self, result, status, text):
        self.assertEqual(result.returncode, status, result.stderr)
        self.assertEqual(result.stderr.count("\n"), 1, result.stderr)
        self.assertIn(text, result.stderr)

    def test_a_bad_command_line_is_status_2_and_one_line(self):
        source = self.write("list.txt", MIXTAPE_LIST)
        cases = [
            ([], "no source"),
            (["--bogus", source], "unknown option --bogus"),
            (["--tape", "C100", source], "--tape: 'C100'"),
            (["--bottom", "a", "--bottom", "b", "--bottom", "c", source], "two bottom lines"),
            (["--tape", "C60", "--side", "A", source], "--side and --tape"),
            (["--print", "0", source], "--print: '0'"),
            (["--port", "4", "--print", "1", source], "--port: '4'"),
            (["--title-format", "{album}", source], "--title-format"),
            (["-o", "A:TOOLONGNAME", source], "at most 8"),
            (["--name"], "--name needs a value"),
            (["-"], "--name"),
        ]
        for arguments, text in cases:
            with self.subTest(arguments=arguments):
                self.assert_one_line(self.run_tool(*arguments, input_text=""), 2, text)
        self.assertEqual(os.listdir(self.directory), ["list.txt"])

    def test_outside_text_in_a_line_shows_its_control_characters(self):
        missing = os.path.join(self.directory, "\x1b[31mgone.txt")
        cases = [
            (["--\x1b[31mred"], 2, "unknown option --^[[31mred (see --help)"),
            ([missing], 1, os.path.join(self.directory, "^[[31mgone.txt: no such file or directory")),
        ]
        for arguments, status, line in cases:
            with self.subTest(arguments=arguments):
                result = self.run_tool(*arguments)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(result.stderr, f"cassette-label-make: {line}\n")

    def test_help_and_version_go_to_standard_output(self):
        for option, text in (("--help", "Usage: cassette-label-make"),
                             ("--version", "cassette-label-make ")):
            result = self.run_tool(option)
            self.assertEqual(result.returncode, 0)
            self.assertTrue(result.stdout.startswith(text), result.stdout)

    def test_a_list_on_standard_input_gives_the_programs_mixtape_file(self):
        result = self.run_tool(*MIXTAPE_OPTIONS, "-", input_text=MIXTAPE_LIST)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("MIXTAPE.lbl"), golden("mixtape.lbl"))

    def test_a_source_that_cannot_be_read_is_status_1_naming_it(self):
        self.assert_one_line(self.run_tool(self.path("missing.m3u")), 1,
                             "missing.m3u: no such file or directory")
        self.assertEqual(os.listdir(self.directory), [])

    def test_a_track_longer_than_a_side_is_refused_in_one_line(self):
        source = self.write("long.txt", "3:00\tIntro\n31:00\tSuite\n")
        self.assert_one_line(self.run_tool("--tape", "C60", source), 1,
                             "track 2 (31:00) is longer than a side of the C60 (30:00)")
        self.assertEqual(os.listdir(self.directory), ["long.txt"])

    def test_a_one_minute_tape_takes_an_answering_machines_loop(self):
        source = self.write("loop.txt", "0:20\tGreeting\n0:25\tAfter hours\n")
        result = self.run_tool("--tape", "1", "--name", "Loop", "--summary", source)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Side A (LoopA.lbl): 1 track, 0:20 of 0:30, 0:10 left", result.stdout)
        self.assertIn("Side B (LoopB.lbl): 1 track, 0:25 of 0:30, 0:05 left", result.stdout)

    def test_a_binary_file_is_one_line_and_nothing_is_written(self):
        with open(self.path("tag.id3"), "wb") as f:
            f.write(b"ID3\x04\x00\x00\x00\x00\x00\x0bTIT2\x00\x00\x00\x01\x00\x00\x00")
        with open(self.path("noise"), "wb") as f:
            f.write(bytes(range(256)))
        self.assert_one_line(self.run_tool("--summary", "--name", "T", self.path("tag.id3")), 1,
                             "tag.id3: cannot be read as MP3 audio")
        result = self.run_tool("--summary", "--name", "T", self.path("noise"))
        self.assert_one_line(result, 1, "noise: not a track list or an audio file this tool reads")
        self.assertEqual(result.stdout, "")
        self.assertEqual(sorted(os.listdir(self.directory)), ["noise", "tag.id3"])

    def test_a_fifo_or_a_device_as_an_audio_entry_is_refused_at_once(self):
        os.mkfifo(self.path("fifo.mp3"))
        os.symlink("/dev/zero", self.path("zero.flac"))
        playlist = self.write("list.m3u", "fifo.mp3\nzero.flac\n")
        started = time.monotonic()
        result = self.run_tool("--name", "T", playlist)
        self.assertLess(time.monotonic() - started, 5)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr.count("not a regular file"), 2, result.stderr)
        for name in ("fifo.mp3", "zero.flac"):
            self.assert_one_line(self.run_tool("--name", "T", self.path(name)), 1,
                                 f"{name}: not a regular file")

    def test_an_existing_file_stays_without_force(self):
        source = self.write("list.txt", MIXTAPE_LIST)
        self.write("MIXTAPE.lbl", "mine")
        self.assert_one_line(self.run_tool(*MIXTAPE_OPTIONS, source), 1,
                             "MIXTAPE.lbl: the file exists")
        self.assertEqual(self.read("MIXTAPE.lbl"), b"mine")
        self.assertEqual(self.run_tool(*MIXTAPE_OPTIONS, "--force", source).returncode, 0)
        self.assertEqual(self.read("MIXTAPE.lbl"), golden("mixtape.lbl"))

    def test_the_files_go_to_a_directory_or_a_drive(self):
        source = self.write("list.txt", MIXTAPE_LIST)
        os.mkdir(self.path("out"))
        os.mkdir(self.path("floppy"))
        self.assertEqual(self.run_tool(*MIXTAPE_OPTIONS, "-o", "out", source).returncode, 0)
        self.assertEqual(self.read("out/MIXTAPE.lbl"), golden("mixtape.lbl"))
        result = self.run_tool(*MIXTAPE_OPTIONS, "-o", "b:MIX", source,
                               env={"CASSETTE_LABEL_DRIVE_B": self.path("floppy")})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("floppy/MIX.lbl"), golden("mixtape.lbl"))
        self.assert_one_line(self.run_tool(*MIXTAPE_OPTIONS, "-o", "C:", source), 1,
                             "C:MIXTAPE.lbl: Disk not Ready")

    def test_print_sends_the_copies_of_menu_choice_2_to_the_port(self):
        source = self.write("list.txt", MIXTAPE_LIST)
        copy = golden("mixtape.prn")[len(JOB_PREFIX):]
        result = self.run_tool(*MIXTAPE_OPTIONS, "--print", "2", source,
                               env={"CASSETTE_LABEL_LPT1": "capture.prn"})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("capture.prn"), JOB_PREFIX + copy + copy)
        result = self.run_tool(*MIXTAPE_OPTIONS, "--force", "--print", "1", "--port", "2", source,
                               env={"CASSETTE_LABEL_LPT2": "second.prn"})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.read("second.prn"), JOB_PREFIX + copy)
        self.assertFalse(os.path.exists(self.path("lpt1.prn")))

    def test_a_spooler_gets_one_job_for_each_label(self):
        source = self.write("list.txt", "".join(f"10:00\tSong {i}\n" for i in range(1, 6)))
        result = self.run_tool("--tape", "C60", "--name", "Spool", "--print", "1", source,
                               env={"CASSETTE_LABEL_LPT1": "|(cat; echo) >> jobs.txt"})
        self.assertEqual(result.returncode, 0, result.stderr)
        jobs = self.read("jobs.txt")
        self.assertEqual(jobs.count(b"\x0c\n"), 2)
        self.assertEqual(jobs.count(JOB_PREFIX), 2)

    def test_a_printer_fault_is_the_programs_report_and_status_1(self):
        source = self.write("list.txt", MIXTAPE_LIST)
        self.assert_one_line(self.run_tool(*MIXTAPE_OPTIONS, "--print", "1", source,
                                           env={"CASSETTE_LABEL_LPT1": ""}),
                             1, "printer port 1: Device Unavailable")
        self.assert_one_line(self.run_tool(*MIXTAPE_OPTIONS, "--force", "--print", "1", source,
                                           env={"CASSETTE_LABEL_LPT1": "|exit 3"}),
                             1, "printer port 1: Device Fault")

    def test_a_break_while_a_spooler_prints_ends_the_tool_with_one_line(self):
        source = self.write("list.txt", MIXTAPE_LIST)
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith("CASSETTE_LABEL_")}
        # The spooler takes the job and then keeps the tool waiting for its exit.
        environment["CASSETTE_LABEL_LPT1"] = "|cat >/dev/null; touch taken; exec sleep 5"
        with subprocess.Popen([self.arguments[0], *MIXTAPE_OPTIONS, "--print", "1", source],
                              cwd=self.directory, env=environment, stderr=subprocess.PIPE,
                              text=True) as tool:
            for _ in range(200):
                if os.path.exists(self.path("taken")):
                    break
                time.sleep(0.05)
            tool.send_signal(signal.SIGINT)
            _, stderr = tool.communicate(timeout=4)
        self.assertEqual(tool.returncode, 1, stderr)
        self.assertEqual(stderr, "cassette-label-make: printer port 1: printing was interrupted\n")
        self.assertEqual(self.read("MIXTAPE.lbl"), golden("mixtape.lbl"))


if __name__ == "__main__":
    main()
