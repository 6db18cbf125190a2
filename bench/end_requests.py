"""The time from an end request to the process's exit, in every state the
program can be in: waiting at the menu, printing a long job, stalled on a
printer that takes nothing, awaiting a spooler that does not end (one that
takes SIGTERM, and one that does not), reading a huge label file, and with
keys queued behind a full line. An end request is SIGTERM, SIGHUP, or the terminal going
away (the tmux server killed).
"""

import os
import signal
import subprocess
import tempfile
import time

from label_dialogue import label_file, print_label, to_menu
from process_state import end_recorded, ended, recording_pid
from tmux_harness import TmuxSession

LABEL = label_file([b"BENCH MARKS", b" 1. Alpha ", *[b""] * 6, b"A", b"LIVE"])
BUDGET_SECONDS = 1.0


def _print_many(tmux):
    to_menu(tmux)
    print_label(tmux, "BENCH", 10**7)
    tmux.wait_for("PRINTING---PLEASE WAIT")


def _long_print(tmux):
    _print_many(tmux)
    capture = os.path.join(tmux.workdir, "lpt1.prn")
    while not os.path.exists(capture) or os.path.getsize(capture) < 100_000:
        time.sleep(0.01)


def _printer_stall(tmux):
    # The spooler takes nothing: the pipe fills and the printer stalls.
    _print_many(tmux)
    time.sleep(1)


def _spooler_running(tmux):
    # The job's input is closed and the command does not end: it is ended.
    to_menu(tmux)
    print_label(tmux, "BENCH", 1)
    tmux.wait_for("PRINTING---PLEASE WAIT")
    time.sleep(1)


def _huge_file(tmux):
    subprocess.run(["truncate", "-s", "100G", os.path.join(tmux.workdir, "HUGE.lbl")], check=True)
    to_menu(tmux)
    print_label(tmux, "HUGE", 1)
    tmux.wait_for("PRINTING---PLEASE WAIT")
    time.sleep(0.3)


def _keys_queued(tmux):
    # A full line, then a paste: every key of it rings the bell.
    to_menu(tmux)
    tmux.send_keys("1")
    tmux.wait_for("ENTER THE FILENAME")
    tmux.send_text("x" * 255)
    with tempfile.NamedTemporaryFile("w") as f:
        f.write("y" * 100_000)
        f.flush()
        tmux._tmux("load-buffer", f.name)
    tmux._tmux("paste-buffer", "-t", "main")
    time.sleep(0.5)


# Each spooler leaves its process id, so that whatever of it outlives the
# program is ended after the measurement.
STATES = [("waiting at the menu", to_menu, {}),
          ("printing 10^7 copies", _long_print, {}),
          ("printer stall", _printer_stall,
           {"CASSETTE_LABEL_LPT1": recording_pid("exec sleep 600")}),
          ("spooler not ending", _spooler_running,
           {"CASSETTE_LABEL_LPT1": recording_pid("cat > /dev/null; exec sleep 600")}),
          ("spooler deaf to SIGTERM", _spooler_running,
           {"CASSETTE_LABEL_LPT1": recording_pid(
               "trap '' TERM; cat > /dev/null; while :; do sleep 1; done")}),
          ("reading a 100 GiB file", _huge_file, {}),
          ("keys queued behind a full line", _keys_queued, {})]


def _seconds_to_exit(program, reach, env, end):
    tmux = TmuxSession([program], env={"CASSETTE_LABEL_LPT1": "lpt1.prn", **env})
    tmux.start()
    try:
        with open(os.path.join(tmux.workdir, "BENCH.lbl"), "wb") as f:
            f.write(LABEL)
        reach(tmux)
        pid = tmux.program_pid()
        started = time.monotonic()
        if end is None:
            tmux._tmux("kill-server")
        else:
            os.kill(pid, end)
        while not ended(pid) and time.monotonic() - started < 30:
            time.sleep(0.001)
        seconds = time.monotonic() - started
        if not ended(pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:  # it ended at the last moment
                pass
        if end is not None:
            tmux.wait_for_exit()  # and the session's own files written
        return seconds
    finally:
        end_recorded(tmux.workdir)
        tmux.close()


def end_request_rows(program, row):
    """One row for each state, with the time of each kind of end request."""
    rows = []
    for state, reach, env in STATES:
        times = [(name, _seconds_to_exit(program, reach, env, end))
                 for name, end in [("SIGTERM", signal.SIGTERM), ("SIGHUP", signal.SIGHUP),
                                   ("terminal gone", None)]]
        rows.append(row(f"end request to exit, {state}",
                        ", ".join(f"{name} {seconds * 1e3:.0f} ms" for name, seconds in times),
                        f"< {BUDGET_SECONDS:.0f} s each",
                        all(seconds < BUDGET_SECONDS for _, seconds in times)))
    return rows
