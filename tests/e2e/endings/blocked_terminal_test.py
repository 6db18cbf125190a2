"""An end request while the terminal takes no output (a stalled link, a
stopped terminal): the program is blocked writing to it, and still ends at
once, with the terminal's modes given back and exit status 0, also when a
spooler's messages are still to be written to the same terminal.

The terminal is a pseudo-terminal of the test's own whose output is read
while keys are typed and never again; redraws after resizes fill it.

Run as: blocked_terminal_test.py PATH-OF-cassette-label
"""

import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import tempfile
import termios
import time

from e2e_runner import ProgramTest, golden, main

# A hang guard only: the time to exit is measured by the benchmark.
GUARD = 5
QUIET = 0.5

# The keys from the first title screen to the menu, and those of one print
# request of the MIXTAPE label back to the menu.
TO_MENU = [b"b", b" "]
PRINT_ONE = [b"2", b"1\r", b"MIXTAPE\r"]


def set_size(terminal, columns, rows):
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def read_until_quiet(terminal):
    """The bytes up to the first quiet half second."""
    seen = b""
    deadline = time.monotonic() + GUARD
    while time.monotonic() < deadline and (not seen or select.select([terminal], [], [], QUIET)[0]):
        seen += os.read(terminal, 65536)
    return seen


def writing_to_the_terminal(pid):
    """Whether the process sleeps in a system call on standard output, its
    first argument: the write that the terminal does not take."""
    with open(f"/proc/{pid}/syscall") as f:
        fields = f.read().split()
    return len(fields) > 1 and fields[1] == "0x1"


class BlockedTerminalTest(ProgramTest):
    def run_and_stall(self, keys, signum):
        master, slave = pty.openpty()
        self.addCleanup(os.close, master)
        set_size(master, 80, 25)
        modes = termios.tcgetattr(slave)
        workdir = tempfile.TemporaryDirectory()
        self.addCleanup(workdir.cleanup)
        with open(os.path.join(workdir.name, "MIXTAPE.lbl"), "wb") as f:
            f.write(golden("mixtape.lbl"))
        program = subprocess.Popen(
            [self.program], stdin=slave, stdout=slave, stderr=slave, start_new_session=True,
            cwd=workdir.name,
            env={**os.environ, "TERM": "xterm",
                 "CASSETTE_LABEL_LPT1": "|cat > /dev/null; echo request done"})
        self.addCleanup(program.kill)
        self.assertTrue(read_until_quiet(master))
        for key in keys:
            os.write(master, key)
            self.assertTrue(read_until_quiet(master))

        # Each resize draws the whole screen again; nobody reads it.
        for size in [(100, 30), (80, 25)] * 200:
            set_size(master, *size)
            program.send_signal(signal.SIGWINCH)
            time.sleep(0.002)
        time.sleep(QUIET)
        self.assertTrue(writing_to_the_terminal(program.pid))

        program.send_signal(signum)
        self.assertEqual(program.wait(GUARD), 0)
        self.assertEqual(termios.tcgetattr(slave), modes)
        os.close(slave)

    def test_an_end_request_ends_the_run_while_the_terminal_takes_no_output(self):
        for what, keys in [("at the first title screen", []),
                           ("after a print with messages", TO_MENU + PRINT_ONE)]:
            for signum in (signal.SIGTERM, signal.SIGHUP):
                with self.subTest(what, signal=signum.name):
                    self.run_and_stall(keys, signum)


if __name__ == "__main__":
    main()
