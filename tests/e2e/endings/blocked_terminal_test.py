"""An end request while the terminal takes no output (a stalled link, a
stopped terminal): the program is blocked writing to it, and still ends at
once, with the terminal's modes given back and exit status 0.

The terminal is a pseudo-terminal of the test's own whose output is read
until the first screen and never again; redraws after resizes fill it.

Run as: blocked_terminal_test.py PATH-OF-cassette-label
"""

import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import termios
import time

from e2e_runner import ProgramTest, main

# A hang guard only: the time to exit is measured by the benchmark.
GUARD = 5


def set_size(terminal, columns, rows):
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


def read_first_screen(terminal):
    """The bytes up to the first quiet half second."""
    seen = b""
    deadline = time.monotonic() + GUARD
    while time.monotonic() < deadline and (not seen or select.select([terminal], [], [], 0.5)[0]):
        seen += os.read(terminal, 65536)
    return seen


def writing_to_the_terminal(pid):
    """Whether the process sleeps in a system call on standard output, its
    first argument: the write that the terminal does not take."""
    with open(f"/proc/{pid}/syscall") as f:
        fields = f.read().split()
    return len(fields) > 1 and fields[1] == "0x1"


class BlockedTerminalTest(ProgramTest):
    def test_an_end_request_ends_the_run_while_the_terminal_takes_no_output(self):
        for signum in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signum.name):
                master, slave = pty.openpty()
                self.addCleanup(os.close, master)
                set_size(master, 80, 25)
                modes = termios.tcgetattr(slave)
                program = subprocess.Popen([self.program], stdin=slave, stdout=slave,
                                           stderr=slave, start_new_session=True,
                                           env={**os.environ, "TERM": "xterm"})
                self.addCleanup(program.kill)
                self.assertTrue(read_first_screen(master))

                # Each resize draws the whole screen again; nobody reads it.
                for size in [(100, 30), (80, 25)] * 200:
                    set_size(master, *size)
                    program.send_signal(signal.SIGWINCH)
                    time.sleep(0.002)
                time.sleep(0.5)
                self.assertTrue(writing_to_the_terminal(program.pid))

                program.send_signal(signum)
                self.assertEqual(program.wait(GUARD), 0)
                self.assertEqual(termios.tcgetattr(slave), modes)
                os.close(slave)


if __name__ == "__main__":
    main()
