"""Reads what tmux pipes from a pane and records when each chunk arrived.

Usage: stamp_pipe.py OUT. Creates OUT.ready once it is reading, then writes
OUT.bytes (every byte) and OUT.times (one line per chunk: monotonic
nanoseconds and the byte count so far)."""

import os
import sys
import time

out = sys.argv[1]
with open(out + ".bytes", "wb") as data, open(out + ".times", "w") as times:
    open(out + ".ready", "w").close()
    total = 0
    while True:
        chunk = os.read(0, 65536)
        if not chunk:
            break
        now = time.monotonic_ns()
        total += len(chunk)
        data.write(chunk)
        data.flush()
        times.write(f"{now} {total}\n")
        times.flush()
