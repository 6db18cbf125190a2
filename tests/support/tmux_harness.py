"""Runs a program in a tmux server of its own, for end-to-end tests.

    from tmux_harness import TmuxSession

    with TmuxSession([binary], env={"CASSETTE_LABEL_LPT1": "out.prn"}) as tmux:
        rows = tmux.wait_for("PRESS B TO BEGIN")
        tmux.send_keys("b")
        ...
        status = tmux.wait_for_exit()

TmuxSession(command, *, cwd=None, env=None, width=80, height=25,
            term="xterm-256color", record_output=False)
    One private tmux server (-L with a unique name, -f /dev/null, so no user
    configuration) with one pane of exactly width x height. The command runs
    in a wrapper that records `stty -g` before and after it and its exit
    status; it starts only once the session is fully set up. Each session has
    a directory of its own, `workdir`, which is the command's working
    directory unless `cwd` is given. The command's environment is PATH, HOME,
    TERM=term, LC_ALL=C.UTF-8 and the sanitizers' options found in the
    environment, updated with `env`.

    start(), close(): or use the session as a context manager.
    rows(colors=False): the screen as `height` strings (capture-pane -p; with
        colors=True also -e -N, so the strings hold the SGR sequences).
    cells(): the screen as rows of Cell(char, fg, bg, bold, blink, reverse),
        parsed from capture-pane -e. fg and bg are colour numbers, None for the
        terminal's default. Cells that the program only erased and that no
        character follows on their row are not in tmux's capture: they show as
        blanks in the default colours; erase_backgrounds() tells their colour.
    wait_for(text_or_predicate, timeout=10): polls the screen until a row holds
        the text (or the predicate, given the rows, is true); returns the rows.
        Raises AssertionError with the screen when the time is up.
    wait_until_idle(timeout=10): waits until the program has taken all input
        and sent all output and sleeps, and the time in which a lone Esc may
        still become part of an escape sequence has passed since the last
        input; for checks that keys did nothing.
    send_keys(*names): tmux key names ("b", "Enter", "F1", "C-c", "Escape").
    send_text(text): the text literally. send_bytes(data): raw bytes.
    cursor(): (row, column), 1-based. cursor_visible(): bool.
    resize(width, height): the pane's new size (the program gets SIGWINCH).
    program_pid(): the program's process id while it runs, else None.
    signal(signum): sends a signal to the program.
    wait_for_exit(timeout=10): the exit status, once the program has ended.
    stty_before(), stty_after(): `stty -g` of the pane's terminal around the run.
    output(): with record_output=True, every byte the program sent to the
        terminal (tmux pipe-pane), from its very first one.
    erase_backgrounds(since=0): from output(), the background colour number in
        force at each erase of the screen or a line (CSI J, CSI K) from byte
        offset `since` on; None for the default background.
    backgrounds(): from output(), the background colour number (None: the
        default) of every cell, as the terminal fills them when it erases,
        scrolls and inserts. The one decoder of the program's output.
"""

import dataclasses
import fcntl
import itertools
import os
import re
import shlex
import subprocess
import tempfile
import termios
import time

_WRAPPER = """\
d=$1; shift
stty -g > "$d/stty.before"
while [ ! -e "$d/go" ]; do sleep 0.01; done
"$@"
echo $? > "$d/status.new"
stty -g > "$d/stty.after"
mv "$d/status.new" "$d/status"
exec sleep 2147483647
"""

_counter = itertools.count()
_POLL = 0.01
# Longer than the program waits for the rest of an escape sequence.
_ESCAPE_WAIT = 0.1
_SANITIZER_OPTIONS = ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
# tmux itself runs as if outside any tmux, also when the tests run inside one.
_TMUX_ENV = {k: v for k, v in os.environ.items() if k != "TMUX"}


@dataclasses.dataclass(frozen=True)
class Cell:
    char: str = " "
    fg: int | None = None
    bg: int | None = None
    bold: bool = False
    blink: bool = False
    reverse: bool = False


class TmuxSession:
    def __init__(self, command, *, cwd=None, env=None, width=80, height=25,
                 term="xterm-256color", record_output=False):
        self.command = list(command)
        self.width = width
        self.height = height
        self.record_output = record_output
        self._tempdir = tempfile.TemporaryDirectory(prefix="cassette-e2e-")
        self.workdir = cwd or os.path.join(self._tempdir.name, "work")
        self._control = os.path.join(self._tempdir.name, "control")
        self._socket = f"cassette-{os.getpid()}-{next(_counter)}"
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                    "HOME": os.environ.get("HOME", "/"),
                    "TERM": term, "LC_ALL": "C.UTF-8"}
        self.env.update({k: os.environ[k] for k in _SANITIZER_OPTIONS if k in os.environ})
        self.env.update(env or {})
        self._started = False
        self._last_input = 0.0

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()

    # --- lifetime -----------------------------------------------------------

    def start(self):
        os.makedirs(self.workdir, exist_ok=True)
        os.makedirs(self._control)
        wrapper = os.path.join(self._control, "wrapper.sh")
        with open(wrapper, "w") as f:
            f.write(_WRAPPER)
        environment = [f"{k}={v}" for k, v in self.env.items()]
        line = shlex.join(["env", "-i", *environment, "sh", wrapper, self._control,
                           *self.command])
        self._tmux("new-session", "-d", "-s", "main", "-x", str(self.width),
                   "-y", str(self.height), "-c", self.workdir, line)
        self._started = True
        self._tmux("set-option", "-t", "main", "status", "off")
        if self.record_output:
            path = os.path.join(self._control, "output")
            open(path, "wb").close()
            self._tmux("pipe-pane", "-t", "main", "cat >> " + shlex.quote(path))
        self._wait(lambda: os.path.exists(self._file("stty.before")), 10, "the wrapper to start")
        open(self._file("go"), "w").close()

    def close(self):
        if self._started:
            subprocess.run(["tmux", "-L", self._socket, "kill-server"], env=_TMUX_ENV,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self._started = False
        # The pane's processes end as the server goes, and one may still write
        # a last file (its status, the recorded output) while the directory is
        # being removed.
        give_up = time.monotonic() + 5
        while True:
            try:
                self._tempdir.cleanup()
                return
            except OSError:
                if time.monotonic() > give_up:
                    raise
                time.sleep(_POLL)

    # --- the screen ---------------------------------------------------------

    def rows(self, colors=False):
        flags = ["-p", "-e", "-N"] if colors else ["-p"]
        text = self._tmux("capture-pane", "-t", "main", *flags)
        rows = text.split("\n")[: self.height]
        return rows + [""] * (self.height - len(rows))

    def text(self):
        return "\n".join(self.rows())

    def cells(self):
        return [_parse_cells(row, self.width) for row in _carry_sgr(self.rows(colors=True))]

    def cursor(self):
        x, y = self._tmux("display-message", "-p", "-t", "main",
                          "#{cursor_x} #{cursor_y}").split()
        return int(y) + 1, int(x) + 1

    def cursor_visible(self):
        return self._tmux("display-message", "-p", "-t", "main", "#{cursor_flag}").strip() == "1"

    def wait_for(self, what, timeout=10):
        found = what if callable(what) else (lambda rows: any(what in row for row in rows))
        rows = None

        def check():
            nonlocal rows
            rows = self.rows()
            return found(rows)

        if not self._poll(check, timeout):
            raise AssertionError(f"timed out waiting for {what!r}; the screen:\n"
                                 + "\n".join(rows))
        return rows

    def wait_until_idle(self, timeout=10):
        # Idle twice in a row: nothing queued either way, the program asleep.
        settled = [0]

        def check():
            settled[0] = settled[0] + 1 if self._idle() else 0
            return settled[0] >= 2

        self._wait(check, timeout, "the program to go idle")

    # --- input --------------------------------------------------------------

    def send_keys(self, *names):
        self._send("send-keys", "-t", "main", *names)

    def send_text(self, text):
        self._send("send-keys", "-t", "main", "-l", text)

    def send_bytes(self, data):
        self._send("send-keys", "-t", "main", "-H", *(f"{b:02x}" for b in data))

    def _send(self, *args):
        self._tmux(*args)
        self._last_input = time.monotonic()

    def resize(self, width, height):
        self._tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    # --- the process --------------------------------------------------------

    def program_pid(self):
        shell = int(self._tmux("display-message", "-p", "-t", "main", "#{pane_pid}"))
        try:
            with open(f"/proc/{shell}/task/{shell}/children") as f:
                children = f.read().split()
        except FileNotFoundError:
            return None
        if not children:
            return None
        pid = int(children[0])
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            if f.read().split(b"\0")[0].endswith(b"sleep"):
                return None
        return pid

    def signal(self, signum):
        pid = self.program_pid()
        if pid is None:
            raise AssertionError("the program is not running")
        os.kill(pid, signum)

    def wait_for_exit(self, timeout=10):
        self._wait(lambda: os.path.exists(self._file("status")), timeout, "the program to end")
        with open(self._file("status")) as f:
            return int(f.read())

    def stty_before(self):
        return self._read("stty.before")

    def stty_after(self):
        return self._read("stty.after")

    def output(self):
        if not self.record_output:
            raise AssertionError("start the session with record_output=True")
        with open(self._file("output"), "rb") as f:
            return f.read()

    def erase_backgrounds(self, since=0):
        data = self.output()
        tracker = _BackgroundTracker(self.width, self.height)
        tracker.feed(data[:since])
        tracker.erases.clear()
        tracker.feed(data[since:])
        return tracker.erases

    def backgrounds(self):
        return _BackgroundTracker(self.width, self.height).feed(self.output())

    # --- plumbing -----------------------------------------------------------

    def _tmux(self, *args):
        result = subprocess.run(["tmux", "-L", self._socket, "-f", "/dev/null", *args],
                                capture_output=True, text=True, env=_TMUX_ENV)
        if result.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout

    def _file(self, name):
        return os.path.join(self._control, name)

    def _read(self, name):
        with open(self._file(name)) as f:
            return f.read().strip()

    @staticmethod
    def _poll(check, timeout):
        end = time.monotonic() + timeout
        while True:
            if check():
                return True
            if time.monotonic() > end:
                return False
            time.sleep(_POLL)

    def _wait(self, check, timeout, what):
        if not self._poll(check, timeout):
            raise AssertionError(f"timed out waiting for {what}")

    def _idle(self):
        if time.monotonic() - self._last_input < _ESCAPE_WAIT:
            return False
        pid = self.program_pid()
        if pid is None:
            return True
        tty = self._tmux("display-message", "-p", "-t", "main", "#{pane_tty}").strip()
        fd = os.open(tty, os.O_RDWR | os.O_NOCTTY)
        try:
            waiting_in = _queued(fd, termios.FIONREAD)
            waiting_out = _queued(fd, termios.TIOCOUTQ)
        finally:
            os.close(fd)
        try:
            with open(f"/proc/{pid}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except FileNotFoundError:
            return True
        return waiting_in == 0 and waiting_out == 0 and state == "S"


def _queued(fd, request):
    return int.from_bytes(fcntl.ioctl(fd, request, b"\0\0\0\0"), "little")


_SGR_TEXT = re.compile(r"\x1b\[([0-9;:]*)m")


def _apply_sgr(cell, params):
    codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            cell = Cell()
        elif code == 1:
            cell = dataclasses.replace(cell, bold=True)
        elif code == 22:
            cell = dataclasses.replace(cell, bold=False)
        elif code in (5, 6):
            cell = dataclasses.replace(cell, blink=True)
        elif code == 25:
            cell = dataclasses.replace(cell, blink=False)
        elif code == 7:
            cell = dataclasses.replace(cell, reverse=True)
        elif code == 27:
            cell = dataclasses.replace(cell, reverse=False)
        elif 30 <= code <= 37:
            cell = dataclasses.replace(cell, fg=code - 30)
        elif 90 <= code <= 97:
            cell = dataclasses.replace(cell, fg=code - 90 + 8)
        elif code == 39:
            cell = dataclasses.replace(cell, fg=None)
        elif 40 <= code <= 47:
            cell = dataclasses.replace(cell, bg=code - 40)
        elif 100 <= code <= 107:
            cell = dataclasses.replace(cell, bg=code - 100 + 8)
        elif code == 49:
            cell = dataclasses.replace(cell, bg=None)
        elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            field = "fg" if code == 38 else "bg"
            cell = dataclasses.replace(cell, **{field: codes[i + 2]})
            i += 2
        elif code in (38, 48) and i + 1 < len(codes) and codes[i + 1] == 2:
            i += 4  # a direct colour: none of the 256
        i += 1
    return cell


def _carry_sgr(rows):
    # capture-pane -e carries the attributes from one row into the next.
    state = Cell()
    for row in rows:
        yield state, row
        for match in _SGR_TEXT.finditer(row):
            state = _apply_sgr(state, match.group(1))


def _parse_cells(start_and_row, width):
    state, row = start_and_row
    cells = []
    position = 0
    while position < len(row):
        match = _SGR_TEXT.match(row, position)
        if match:
            state = _apply_sgr(state, match.group(1))
            position = match.end()
            continue
        cells.append(dataclasses.replace(state, char=row[position]))
        position += 1
    return (cells + [Cell()] * width)[:width]


_SEQUENCE = re.compile(r"\x1b\[([0-?]*)[ -/]*([@-~])"   # CSI
                       r"|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)"  # OSC
                       r"|\x1b[ -/]*[0-~]"                # other escapes
                       r"|[\x00-\x1f\x7f]"                # C0 controls
                       r"|[^\x00-\x1f\x7f\x1b]+")         # text


class _BackgroundTracker:
    """The background colour number (None: the default) of each cell of a
    terminal of width x height that was sent `data`, where erasing, scrolling
    and inserting fill with the current background as xterm and tmux do; and
    the background in force at each erase of the screen or a line."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.grid = [[None] * width for _ in range(height)]
        self.row = self.column = 0
        self.state = Cell()
        self.top, self.bottom = 0, height - 1
        self.wrap_pending = False
        self.saved = (0, 0, Cell())
        self.erases = []

    def feed(self, data):
        for match in _SEQUENCE.finditer(data.decode("utf-8", errors="replace")):
            piece = match.group(0)
            if match.group(2) is not None:
                self._csi(match.group(1), match.group(2))
            elif piece[0] == "\x1b":
                self._escape(piece[1:])
            elif len(piece) == 1 and (piece < " " or piece == "\x7f"):
                self._control(piece)
            else:
                for _ in piece:
                    self._put()
        return self.grid

    def _blank(self):
        return [self.state.bg] * self.width

    def _put(self):
        if self.wrap_pending:
            self.column = 0
            self._line_feed()
        self.grid[self.row][self.column] = self.state.bg
        if self.column == self.width - 1:
            self.wrap_pending = True
        else:
            self.column += 1

    def _line_feed(self):
        if self.row == self.bottom:
            self._scroll_up(self.top, 1)
        elif self.row < self.height - 1:
            self.row += 1

    def _scroll_up(self, first, count):
        for _ in range(count):
            del self.grid[first]
            self.grid.insert(self.bottom, self._blank())

    def _scroll_down(self, first, count):
        for _ in range(count):
            del self.grid[self.bottom]
            self.grid.insert(first, self._blank())

    def _move(self, row, column):
        self.row = max(0, min(self.height - 1, row))
        self.column = max(0, min(self.width - 1, column))
        self.wrap_pending = False

    def _control(self, char):
        if char == "\r":
            self._move(self.row, 0)
        elif char in "\n\x0b\x0c":
            self.wrap_pending = False
            self._line_feed()
        elif char == "\b":
            self._move(self.row, self.column - 1)
        elif char == "\t":
            self._move(self.row, (self.column // 8 + 1) * 8)

    def _escape(self, rest):
        if rest == "7":
            self.saved = (self.row, self.column, self.state)
        elif rest == "8":
            row, column, self.state = self.saved
            self._move(row, column)
        elif rest == "D":
            self._line_feed()
        elif rest == "E":
            self._move(self.row, 0)
            self._line_feed()
        elif rest == "M":
            if self.row == self.top:
                self._scroll_down(self.top, 1)
            else:
                self._move(self.row - 1, self.column)
        elif rest == "c":
            self.__init__(self.width, self.height)

    def _csi(self, params, final):
        if final == "m":
            self.state = _apply_sgr(self.state, params)
            return
        if params.startswith(("?", ">", "<", "=")):
            return
        if final in "JK":
            self.erases.append(self.state.bg)
        numbers = [int(p) if p.isdigit() else 0 for p in params.split(";")] if params else []
        first = numbers[0] if numbers else 0
        n = max(first, 1)
        row, column = self.row, self.column
        if final in "Hf":
            self._move((numbers[0] if numbers else 1) - 1,
                       (numbers[1] if len(numbers) > 1 else 1) - 1)
        elif final == "A":
            self._move(row - n, column)
        elif final == "B":
            self._move(row + n, column)
        elif final == "C":
            self._move(row, column + n)
        elif final == "D":
            self._move(row, column - n)
        elif final == "E":
            self._move(row + n, 0)
        elif final == "F":
            self._move(row - n, 0)
        elif final in "G`":
            self._move(row, n - 1)
        elif final == "d":
            self._move(n - 1, column)
        elif final == "J":
            if first in (2, 3):
                self.grid = [self._blank() for _ in range(self.height)]
            else:
                rows = range(row + 1, self.height) if first == 0 else range(row)
                for r in rows:
                    self.grid[r] = self._blank()
                self._erase_in_row(first)
        elif final == "K":
            self._erase_in_row(first)
        elif final == "X":
            self._fill(row, column, min(self.width, column + n))
        elif final == "@":
            line = self.grid[row]
            line[column:] = ([self.state.bg] * n + line[column:])[: self.width - column]
        elif final == "P":
            line = self.grid[row]
            line[column:] = (line[column + n:] + [self.state.bg] * n)[: self.width - column]
        elif final in "LM" and self.top <= row <= self.bottom:
            saved_top, self.top = self.top, row
            (self._scroll_down if final == "L" else self._scroll_up)(row, n)
            self.top = saved_top
            self._move(row, 0)
        elif final == "S":
            self._scroll_up(self.top, n)
        elif final == "T":
            self._scroll_down(self.top, n)
        elif final == "r":
            top = (numbers[0] if numbers and numbers[0] else 1) - 1
            bottom = (numbers[1] if len(numbers) > 1 and numbers[1] else self.height) - 1
            if top < bottom:
                self.top, self.bottom = top, min(bottom, self.height - 1)
                self._move(0, 0)
        elif final == "b":
            for _ in range(n):
                self._put()

    def _erase_in_row(self, mode):
        if mode == 0:
            self._fill(self.row, self.column, self.width)
        elif mode == 1:
            self._fill(self.row, 0, self.column + 1)
        else:
            self._fill(self.row, 0, self.width)

    def _fill(self, row, start, end):
        self.grid[row][start:end] = [self.state.bg] * (end - start)
