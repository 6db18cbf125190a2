"""The label maker's rows: cassette-label-make on a directory of 1,000 tagged
audio files (FLAC, Ogg Vorbis, Opus and MP3 in turn, each tagged by its
encoder), the median of a few runs. A label holds 30 titles, so the run ends
by refusing the sources: what is measured is reading the tags and lengths of
all the files (a directory is read whole for its order), which must come from
their headers. Then its peak memory, which is flat in its input: a text list
and a directory of 1,000 and of 100,000 entries.

    make_rows(tool, peak_rss, Row) -> [Row]
"""

import concurrent.futures
import os
import shutil
import statistics
import subprocess
import tempfile
import time

AUDIO_FILES = 1000
SECONDS_OF_MUSIC = 10
RUNS = 5
BUDGET_SECONDS = 2.0
INPUT_COUNTS = (1_000, 100_000)
REFUSAL = "the sources hold more than 30 titles"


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


def refused(command):
    """Runs the label maker, which must refuse the sources as too many."""
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 1 or REFUSAL not in result.stderr.decode():
        raise AssertionError(f"cassette-label-make did not refuse {command[-1]}: "
                             f"{result.returncode} {result.stderr.decode()}")


def time_rows(tool, music, scratch, row):
    times = []
    for _ in range(RUNS):
        started = time.monotonic()
        refused([tool, "--summary", "-o", scratch, music])
        times.append(time.monotonic() - started)
    seconds = statistics.median(times)
    return [row(f"make: a directory of {AUDIO_FILES:,} tagged audio files, median of {RUNS}",
                f"{seconds:.3f} s", f"< {BUDGET_SECONDS:.0f} s", seconds < BUDGET_SECONDS)]


def peak_kib(peak_rss, command):
    with tempfile.NamedTemporaryFile(prefix="cassette-bench-rss-") as peak:
        subprocess.run([peak_rss, peak.name, *command], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        return int(peak.read())


def make_inputs(scratch, music, count):
    """A text list of `count` titles, and a directory of `count` symbolic
    links to one of the tagged files (more than a file system's hard links)."""
    listed = os.path.join(scratch, f"list-{count}.txt")
    with open(listed, "w") as f:
        f.writelines(f"3:{number % 60:02d}\tSong number {number}\n" for number in range(count))
    directory = os.path.join(scratch, f"links-{count}")
    os.mkdir(directory)
    one = os.path.join(music, sorted(os.listdir(music))[0])
    for number in range(count):
        os.symlink(one, os.path.join(directory, f"{number:06d}{os.path.splitext(one)[1]}"))
    return {"a text list": listed, "a directory": directory}


def memory_rows(tool, peak_rss, music, scratch, row):
    peaks = {}
    for count in INPUT_COUNTS:
        for kind, source in make_inputs(scratch, music, count).items():
            refused([tool, "-o", scratch, source])
            peaks[kind, count] = peak_kib(peak_rss, [tool, "-o", scratch, source])
            if os.path.isdir(source):
                shutil.rmtree(source)
    first, last = INPUT_COUNTS
    return [row(f"make: peak memory, {kind}",
                f"{first:,}: {peaks[kind, first] / 1024:.1f}, "
                f"{last:,}: {peaks[kind, last] / 1024:.1f} MiB",
                f"{last:,} <= 1.5x {first:,}", peaks[kind, last] <= 1.5 * peaks[kind, first])
            for kind in ("a text list", "a directory")]


def make_rows(tool, peak_rss, row):
    with tempfile.TemporaryDirectory(prefix="cassette-bench-make-") as scratch:
        music = make_directory(scratch)
        return (time_rows(tool, music, scratch, row)
                + memory_rows(tool, peak_rss, music, scratch, row))
