"""The label maker's row: cassette-label-make on a directory of 1,000 tagged
audio files (FLAC, Ogg Vorbis, Opus and MP3 in turn, each tagged by its
encoder), the median of a few runs. A label holds 30 titles, so the run ends
by refusing the label: what is measured is reading the tags and lengths of
all the files, which must come from their headers.

    make_rows(tool, Row) -> [Row]
"""

import concurrent.futures
import os
import statistics
import subprocess
import tempfile
import time

AUDIO_FILES = 1000
SECONDS_OF_MUSIC = 10
RUNS = 5
BUDGET_SECONDS = 2.0


def encoders(wav, stem, number):
    """The command that makes file `number` from the WAV, tagged."""
    title, artist, album = f"Song {number}", f"Artist {number % 7}", "Benchmark"
    kinds = [
        ["flac", "-s", "-f", "-T", f"TITLE={title}", "-T", f"ARTIST={artist}",
         "-T", f"ALBUM={album}", "-T", f"TRACKNUMBER={number}", "-o", stem + ".flac", wav],
        ["oggenc", "-Q", "-t", title, "-a", artist, "-l", album, "-N", str(number),
         "-o", stem + ".ogg", wav],
        ["opusenc", "--quiet", "--title", title, "--artist", artist, "--album", album,
         "--tracknumber", str(number), wav, stem + ".opus"],
        ["lame", "--silent", "--tt", title, "--ta", artist, "--tl", album,
         "--tn", str(number), wav, stem + ".mp3"],
    ]
    return kinds[number % len(kinds)]


def make_directory(directory):
    wav = os.path.join(directory, "silence.wav")
    subprocess.run(["sox", "-q", "-n", "-r", "44100", "-c", "2", "-b", "16", wav,
                    "trim", "0", str(SECONDS_OF_MUSIC)], check=True)
    music = os.path.join(directory, "music")
    os.mkdir(music)
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        made = [pool.submit(subprocess.run,
                            encoders(wav, os.path.join(music, f"{number:04d}"), number),
                            check=True)
                for number in range(1, AUDIO_FILES + 1)]
        for job in made:
            job.result()
    return music


def make_rows(tool, row):
    with tempfile.TemporaryDirectory(prefix="cassette-bench-make-") as scratch:
        music = make_directory(scratch)
        times = []
        for _ in range(RUNS):
            started = time.monotonic()
            result = subprocess.run([tool, "--summary", "-o", scratch, music],
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            times.append(time.monotonic() - started)
            listed = result.stdout.decode().count("\n") - 1
            if listed != AUDIO_FILES:
                raise AssertionError(f"cassette-label-make listed {listed} tracks: "
                                     f"{result.stderr.decode()}")
        seconds = statistics.median(times)
        return [row(f"make: a directory of {AUDIO_FILES:,} tagged audio files, median of {RUNS}",
                    f"{seconds:.3f} s", f"< {BUDGET_SECONDS:.0f} s", seconds < BUDGET_SECONDS)]
