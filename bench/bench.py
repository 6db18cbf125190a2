"""Measures the built program against its budgets and prints one table:
what, measured, budget, within.

Usage: bench.py BUILD-DIR (cassette-label, cassette-label-preview, cassette-label-make,
cassette-label-card, bare-ncurses, exec-stamp and peak-rss in BUILD-DIR/bin). Exits with
status 1 when a budget is missed.
"""

import dataclasses
import itertools
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import textwrap
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tests", "support")]
from end_requests import end_request_rows  # noqa: E402
from make_labels import make_rows  # noqa: E402
from label_dialogue import MENU, answer, label_file, to_menu  # noqa: E402
from tmux_harness import TmuxSession  # noqa: E402

IDLE_SECONDS = 10
FRAME_PAIRS = 20
TYPED_CHARACTERS = 50
COPIES = 10_000
QUIET_SECONDS = 0.25  # the output has gone quiet after this long without a byte
TICKS_PER_SECOND = os.sysconf("SC_CLK_TCK")
MIB = 1024 * 1024
JOB_PREFIX_LENGTH = 3  # ESC C n, once per print request


@dataclasses.dataclass
class Row:
    what: str
    measured: str
    budget: str
    within: bool


# --- the process ---------------------------------------------------------------


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def status_field(pid, name):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, value = line.split(":", 1)
            if key == name:
                return int(value.split()[0])
    raise KeyError(name)


def wake_ups(pid):
    return (status_field(pid, "voluntary_ctxt_switches")
            + status_field(pid, "nonvoluntary_ctxt_switches"))


def idle_row(tmux, where):
    tmux.wait_until_idle()
    pid = tmux.program_pid()
    ticks, wakes = cpu_ticks(pid), wake_ups(pid)
    time.sleep(IDLE_SECONDS)
    ticks, wakes = cpu_ticks(pid) - ticks, wake_ups(pid) - wakes
    percent = 100 * ticks / TICKS_PER_SECOND / IDLE_SECONDS
    return Row(f"CPU waiting at {where}, {IDLE_SECONDS} s",
               f"{percent:.3f} %, {wakes} wake-ups", "0.000 %, 0 wake-ups",
               ticks == 0 and wakes == 0)


def resident_kib(tmux):
    tmux.wait_until_idle()
    return status_field(tmux.program_pid(), "VmRSS")


# --- waiting and typing -----------------------------------------------------------


def waiting_rows(program, bare):
    """Idle CPU at the three kinds of wait, the bytes of the first title
    screen and of typed characters, and the memory at the menu."""
    rows = []
    with TmuxSession([bare]) as tmux:
        tmux.wait_for("PRESS B TO BEGIN")
        bare_kib = resident_kib(tmux)
    with TmuxSession([program], record_output=True,
                     env={"CASSETTE_LABEL_LPT1": "lpt1.prn"}) as tmux:
        tmux.wait_for("PRESS B TO BEGIN")
        tmux.wait_until_idle()
        title_bytes = len(tmux.output())
        rows.append(Row("bytes of the first title screen", str(title_bytes), "<= 400",
                        title_bytes <= 400))
        rows.append(idle_row(tmux, "the first title screen"))

        to_menu(tmux)
        rows.append(idle_row(tmux, "the menu"))
        kib = resident_kib(tmux)
        rows.append(Row("resident memory at the menu",
                        f"{kib / 1024:.2f} MiB (bare {bare_kib / 1024:.2f} MiB)",
                        "<= bare + 2 MiB", kib * 1024 <= bare_kib * 1024 + 2 * MIB))

        tmux.send_keys("1")
        tmux.wait_for("ENTER THE FILENAME")
        rows.append(idle_row(tmux, "the file-name prompt"))

        start = len(tmux.output())
        typed = "".join(chr(ord("a") + i % 26) for i in range(TYPED_CHARACTERS))
        for count in range(1, TYPED_CHARACTERS + 1):
            tmux.send_text(typed[count - 1])
            tmux.wait_for("? " + typed[:count])
        tmux.wait_until_idle()
        per_key = (len(tmux.output()) - start) / TYPED_CHARACTERS
        rows.append(Row(f"bytes per typed character, {TYPED_CHARACTERS} at a prompt",
                        f"{per_key:.2f}", "<= 2", per_key <= 2))
    return rows


# --- exec to the first complete frame --------------------------------------------

_STAMPED_WRAPPER = """\
while [ ! -e "$1/go" ]; do sleep 0.01; done
exec "$2" "$1/exec" "$3"
"""
_runs = itertools.count()


def tmux(socket, *args):
    subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", *args], check=True,
                   stdout=subprocess.DEVNULL)


def wait_for_file(path, timeout=10):
    end = time.monotonic() + timeout
    while not os.path.exists(path):
        if time.monotonic() > end:
            raise TimeoutError(f"no {path}")
        time.sleep(0.005)


def read_chunks(path):
    with open(path) as f:
        return [tuple(int(n) for n in line.split()) for line in f if line.endswith("\n")]


def exec_to_frame(program, exec_stamp):
    """Seconds from the program's exec to the last byte before its output goes
    quiet, as tmux hands the bytes on. The pipe is reading before the program
    starts."""
    with tempfile.TemporaryDirectory(prefix="cassette-bench-") as scratch:
        socket = f"cassette-bench-{os.getpid()}-{next(_runs)}"
        wrapper = os.path.join(scratch, "wrapper.sh")
        with open(wrapper, "w") as f:
            f.write(_STAMPED_WRAPPER)
        environment = ["PATH=" + os.environ.get("PATH", "/usr/bin:/bin"), "HOME=" + scratch,
                       "TERM=xterm-256color", "LC_ALL=C.UTF-8",
                       "CASSETTE_LABEL_LPT1=" + os.path.join(scratch, "lpt1.prn")]
        line = shlex.join(["env", "-i", *environment, "sh", wrapper, scratch, exec_stamp,
                           program])
        out = os.path.join(scratch, "out")
        tmux(socket, "new-session", "-d", "-s", "main", "-x", "80", "-y", "25", "-c", scratch,
             line)
        try:
            tmux(socket, "set-option", "-t", "main", "status", "off")
            tmux(socket, "pipe-pane", "-t", "main",
                 shlex.join([sys.executable, os.path.join(HERE, "stamp_pipe.py"), out]))
            wait_for_file(out + ".ready")
            open(os.path.join(scratch, "go"), "w").close()
            end = time.monotonic() + 10
            chunks = []
            while not chunks or time.monotonic_ns() - chunks[-1][0] < QUIET_SECONDS * 1e9:
                if time.monotonic() > end:
                    raise TimeoutError(f"{program} drew nothing")
                time.sleep(0.01)
                chunks = read_chunks(out + ".times")
        finally:
            subprocess.run(["tmux", "-L", socket, "kill-server"], stderr=subprocess.DEVNULL)
        with open(out + ".bytes", "rb") as f:
            if b"PRESS B TO BEGIN" not in f.read():
                raise AssertionError(f"{program} did not draw its first screen")
        with open(os.path.join(scratch, "exec")) as f:
            started = int(f.read())
        return (chunks[-1][0] - started) / 1e9


def frame_row(program, bare, exec_stamp):
    times = {program: [], bare: []}
    exec_to_frame(program, exec_stamp)  # warm the caches
    exec_to_frame(bare, exec_stamp)
    for pair in range(FRAME_PAIRS):
        order = (program, bare) if pair % 2 == 0 else (bare, program)
        for which in order:
            times[which].append(exec_to_frame(which, exec_stamp))
    ratio = statistics.median(p / b for p, b in zip(times[program], times[bare]))
    return Row(f"exec to first complete frame, median of {FRAME_PAIRS} pairs",
               f"{statistics.median(times[program]) * 1e3:.2f} ms "
               f"(bare {statistics.median(times[bare]) * 1e3:.2f} ms), {ratio:.2f}x",
               "<= 1.2x bare", ratio <= 1.2)


# --- printing ----------------------------------------------------------------------


BENCH_LABEL = label_file([b"BENCH MARKS", b" 1. Alpha  2. Beta  3. Gamma ", b" 4. Delta ", b"",
                          b"", b"", b"", b"LIVE", b"1999", b"A"])


def print_labels(tmux, copies):
    """Seconds from the Enter after the file name to the menu drawn again."""
    tmux.send_keys("2")
    answer(tmux, "ENTER NUMBER OF LABELS", str(copies))
    tmux.wait_for("ENTER THE FILENAME")
    tmux.send_text("BENCH")
    started = time.monotonic()
    tmux.send_keys("Enter")
    tmux.wait_for(MENU, timeout=60)
    return time.monotonic() - started


def printing_rows(program):
    """One copy, to learn its bytes, then the many copies: the same job
    prefix, then that copy again and again. Returns the one copy's capture and
    the rows."""
    with TmuxSession([program], env={"CASSETTE_LABEL_LPT1": "labels.prn"}) as tmux:
        with open(os.path.join(tmux.workdir, "BENCH.lbl"), "wb") as f:
            f.write(BENCH_LABEL)
        capture = os.path.join(tmux.workdir, "labels.prn")
        to_menu(tmux)
        print_labels(tmux, 1)
        with open(capture, "rb") as f:
            one = f.read()
        seconds = print_labels(tmux, COPIES)
        with open(capture, "rb") as f:
            many = f.read()[len(one):]
    expected = one[:JOB_PREFIX_LENGTH] + one[JOB_PREFIX_LENGTH:] * COPIES
    return one, [Row(f"{COPIES} copies into a capture file, wall time", f"{seconds:.3f} s", "< 1 s",
                seconds < 1),
            Row(f"{COPIES} copies into a capture file, bytes", str(len(many)),
                f"{JOB_PREFIX_LENGTH} + {COPIES} x {len(one) - JOB_PREFIX_LENGTH}, as one copy",
                many == expected)]


MANY_COPIES = 1_000_000
FLOOR_BLOCK = 64 * 1024  # what a plain program's buffered writes take at a time
FLOOR_RATIO = 3


def write_floor_seconds(path, one, copies):
    """Seconds to write that print request's bytes to a new file through a
    buffer of FLOOR_BLOCK bytes: the floor of a capture of them."""
    prefix, copy = one[:JOB_PREFIX_LENGTH], one[JOB_PREFIX_LENGTH:]
    cycle = memoryview(copy * (FLOOR_BLOCK // len(copy) + 2))
    total = len(copy) * copies
    started = time.monotonic()
    with open(path, "wb", buffering=0) as f:
        f.write(prefix)
        for offset in range(0, total, FLOOR_BLOCK):
            start = offset % len(copy)
            f.write(cycle[start:start + min(FLOOR_BLOCK, total - offset)])
    seconds = time.monotonic() - started
    os.unlink(path)
    return seconds


def holds_copies(path, one, copies):
    """Whether the file holds the job prefix and that many copies, and nothing
    else, read a block at a time."""
    prefix, copy = one[:JOB_PREFIX_LENGTH], one[JOB_PREFIX_LENGTH:]
    block = copy * (FLOOR_BLOCK // len(copy) + 1)
    with open(path, "rb") as f:
        if f.read(len(prefix)) != prefix:
            return False
        for left in range(copies, 0, -(len(block) // len(copy))):
            want = block[:min(left, len(block) // len(copy)) * len(copy)]
            if f.read(len(want)) != want:
                return False
        return f.read(1) == b""


def many_copies_rows(program, one):
    """A million copies into a capture file, beside the floor of writing the
    same bytes in blocks of 64 KiB in the same directory."""
    with TmuxSession([program], env={"CASSETTE_LABEL_LPT1": "labels.prn"}) as tmux:
        with open(os.path.join(tmux.workdir, "BENCH.lbl"), "wb") as f:
            f.write(BENCH_LABEL)
        capture = os.path.join(tmux.workdir, "labels.prn")
        to_menu(tmux)
        seconds = print_labels(tmux, MANY_COPIES)
        whole = holds_copies(capture, one, MANY_COPIES)
        os.unlink(capture)
        floor = write_floor_seconds(os.path.join(tmux.workdir, "floor.prn"), one, MANY_COPIES)
    return [Row(f"{MANY_COPIES:,} copies into a capture file, wall time",
                f"{seconds:.3f} s (floor {floor:.3f} s), {seconds / floor:.1f}x",
                f"<= {FLOOR_RATIO}x the floor", seconds <= FLOOR_RATIO * floor),
            Row(f"{MANY_COPIES:,} copies into a capture file, bytes",
                "as one copy" if whole else "differ",
                f"{JOB_PREFIX_LENGTH} + {MANY_COPIES:,} x {len(one) - JOB_PREFIX_LENGTH}", whole)]


# --- the preview -------------------------------------------------------------------

PREVIEW_LABELS = 1_000
PREVIEW_PAGE_COUNTS = (10, 1_000, 100_000)
PREVIEW_RUNS = 3
PDF_PAGE_BYTES = 4096
PNG_BENCH_DPI = 50  # 100,000 labels at 300 dpi are more pixels than the preview draws


def run_measured(peak_rss, command):
    """Seconds and peak resident KiB of a command, which must succeed; its
    standard output is thrown away."""
    with tempfile.NamedTemporaryFile(prefix="cassette-bench-rss-") as peak:
        started = time.monotonic()
        result = subprocess.run([peak_rss, peak.name, *command], stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        seconds = time.monotonic() - started
        if result.returncode != 0:
            raise AssertionError(f"{command[0]} failed: {result.stderr.decode()}")
        return seconds, int(peak.read())


def write_capture(path, one, copies):
    """The capture of one print request of that many copies."""
    with open(path, "wb") as f:
        f.write(one[:JOB_PREFIX_LENGTH])
        for _ in range(copies):
            f.write(one[JOB_PREFIX_LENGTH:])


def preview_pdf_rows(preview, peak_rss, one, scratch):
    """1,000 labels to PDF, against enscript piped to ps2pdf on the same text,
    in turns, the median of each."""
    capture = os.path.join(scratch, "labels.prn")
    write_capture(capture, one, PREVIEW_LABELS)
    pdf = os.path.join(scratch, "labels.pdf")
    text = os.path.join(scratch, "labels.txt")
    reference = os.path.join(scratch, "enscript.pdf")
    ours, theirs = [], []
    for run in range(PREVIEW_RUNS):
        ours.append(run_measured(peak_rss, [preview, capture, "-o", pdf])[0])
        if run == 0:
            subprocess.run(["pdftotext", "-layout", pdf, text], check=True)
        theirs.append(run_measured(peak_rss, [
            "/bin/sh", "-c", 'enscript -q -p - "$1" | ps2pdf - "$2"', "sh", text, reference])[0])
    preview_seconds, enscript_seconds = statistics.median(ours), statistics.median(theirs)
    per_page = os.path.getsize(pdf) / PREVIEW_LABELS
    return [Row(f"preview: {PREVIEW_LABELS:,} labels to PDF, median of {PREVIEW_RUNS}",
                f"{preview_seconds:.3f} s (enscript | ps2pdf {enscript_seconds:.3f} s)",
                "<= enscript | ps2pdf", preview_seconds <= enscript_seconds),
            Row("preview: bytes of a PDF page", f"{per_page:.0f}", f"< {PDF_PAGE_BYTES}",
                per_page < PDF_PAGE_BYTES)]


def preview_memory_rows(preview, peak_rss, one, scratch):
    """Peak memory drawing 10, 1,000 and 100,000 labels in each format, to a
    pipe that throws them away."""
    rows = []
    capture = os.path.join(scratch, "pages.prn")
    peaks = {}
    for pages in PREVIEW_PAGE_COUNTS:
        write_capture(capture, one, pages)
        for kind, extra in (("pdf", []), ("svg", []), ("png", ["--dpi", str(PNG_BENCH_DPI)])):
            seconds, kib = run_measured(peak_rss,
                                        [preview, capture, "-o", "-", "--format", kind, *extra])
            peaks[kind, pages] = (kib, seconds)
    for kind in ("pdf", "svg", "png"):
        first, last = PREVIEW_PAGE_COUNTS[0], PREVIEW_PAGE_COUNTS[-1]
        measured = ", ".join(f"{pages:,}: {peaks[kind, pages][0] / 1024:.1f} MiB "
                             f"in {peaks[kind, pages][1]:.2f} s" for pages in PREVIEW_PAGE_COUNTS)
        what = f"preview: peak memory, {kind}" + (f" at {PNG_BENCH_DPI} dpi" if kind == "png" else "")
        rows.append(Row(what, measured, f"{last:,} <= 1.5x {first}",
                        peaks[kind, last][0] <= 1.5 * peaks[kind, first][0]))
    return rows


def preview_rows(preview, peak_rss, one):
    with tempfile.TemporaryDirectory(prefix="cassette-bench-preview-") as scratch:
        return (preview_pdf_rows(preview, peak_rss, one, scratch)
                + preview_memory_rows(preview, peak_rss, one, scratch))


# --- the card ----------------------------------------------------------------------

CARD_RUNS = 5
CARD_SECONDS = 0.2
CARD_COUNTS = (10, 1_000)
MIXTAPE_LABEL = os.path.join(HERE, "..", "tests", "golden", "mixtape.lbl")


def card_rows(card, peak_rss):
    """One card of the MIXTAPE label to PDF, the median of a few runs; and the peak
    memory of 10 and of 1,000 cards in each format, to a pipe that throws them away."""
    with tempfile.TemporaryDirectory(prefix="cassette-bench-card-") as scratch:
        pdf = os.path.join(scratch, "card.pdf")
        seconds = statistics.median(run_measured(peak_rss, [card, MIXTAPE_LABEL, "-o", pdf])[0]
                                    for _ in range(CARD_RUNS))
    rows = [Row(f"card: one card to PDF, median of {CARD_RUNS}", f"{seconds:.3f} s",
                f"< {CARD_SECONDS} s", seconds < CARD_SECONDS)]
    for kind, extra in (("pdf", []), ("svg", []), ("png", ["--dpi", str(PNG_BENCH_DPI)])):
        peaks = {count: run_measured(peak_rss, [card, MIXTAPE_LABEL, "--copies", str(count),
                                                "-o", "-", "--format", kind, *extra])
                 for count in CARD_COUNTS}
        first, last = CARD_COUNTS
        measured = ", ".join(f"{count:,}: {kib / 1024:.1f} MiB in {taken:.2f} s"
                             for count, (taken, kib) in peaks.items())
        what = f"card: peak memory, {kind}" + (f" at {PNG_BENCH_DPI} dpi" if kind == "png" else "")
        rows.append(Row(what, measured, f"{last:,} <= 1.5x {first}",
                        peaks[last][1] <= 1.5 * peaks[first][1]))
    return rows


def main():
    binaries = os.path.join(os.path.abspath(sys.argv[1]), "bin")
    program, preview, make, card, bare, exec_stamp, peak_rss = (
        os.path.join(binaries, name)
        for name in ("cassette-label", "cassette-label-preview", "cassette-label-make",
                     "cassette-label-card", "bare-ncurses", "exec-stamp", "peak-rss"))
    rows = waiting_rows(program, bare)
    rows.append(frame_row(program, bare, exec_stamp))
    one, copies_rows = printing_rows(program)
    rows.extend(copies_rows)
    rows.extend(many_copies_rows(program, one))
    rows.extend(preview_rows(preview, peak_rss, one))
    rows.extend(card_rows(card, peak_rss))
    rows.extend(end_request_rows(program, Row))
    rows.extend(make_rows(make, peak_rss, Row))

    table = [("what", "measured", "budget", "within")]
    table += [(r.what, r.measured, r.budget, "yes" if r.within else "NO") for r in rows]
    for line in table_lines(table, COLUMN_WIDTHS):
        print(line)
    return 0 if all(r.within for r in rows) else 1


# what, measured, budget and within, two blanks apart: 80 columns.
COLUMN_WIDTHS = (34, 22, 12, 6)


def table_lines(table, widths):
    """The rows of cells, each cell wrapped at blanks to at most its column's
    width, a column no wider than its widest cell; a row of more than one line
    is set apart by an empty line."""
    widths = [min(width, max(len(line[i]) for line in table)) for i, width in enumerate(widths)]
    apart = False
    for line in table:
        cells = [textwrap.wrap(cell, width) or [""] for cell, width in zip(line, widths)]
        height = max(len(cell) for cell in cells)
        if height > 1 and not apart:
            yield ""
        for parts in itertools.zip_longest(*cells, fillvalue=""):
            yield "  ".join(part.ljust(width) for part, width in zip(parts, widths)).rstrip()
        apart = height > 1
        if apart:
            yield ""


if __name__ == "__main__":
    sys.exit(main())
