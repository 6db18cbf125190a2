"""Every example of the README, run as written and in the README's order, in a
fresh directory whose `build` is the build under test: the short session and its
preview, the report of a missing label, the printing recipes through a CUPS
scheduler and a printer's raw port of the test's own, the label maker's examples,
the whole road and the card's picture, the two commands from a folder of tagged files
(DIR, made here with sox and metaflac, its cover embedded), and what the README shows the
tools print.
A line that starts the program runs in tmux, where the README's session is typed.

Each line of the README's example blocks is matched against EXAMPLES, and checked
as its entry says; a line that no entry matches, or an entry that matches no line,
fails the test, so that no example is added, changed or dropped without being run.
The placeholders are filled in (HOST and its port: the test's own listener), and
`sudo` is left out, as the README says to do as root: the scheduler is the
test's own, which the user running the test administers.

Run as: readme_examples_test.py PATH-OF-cassette-label SOURCE-DIR LOCALE
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from cups_server import CupsServer
from e2e_runner import ProgramTest, main
from label_dialogue import (MENU, MIXTAPE_ANSWERS, create_label, exit_program, print_label,
                            to_menu)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "spoolers"))
from printing_recipes_test import RawPortListener, pdf_pages  # noqa: E402
from spooler_test import request  # noqa: E402

# The playlist of the label maker's examples: songs by many artists, 60 minutes.
ROAD_TRIP = [(356, "Bruce Springsteen", "Born to Run"), (291, "Tom Petty", "Runnin' Down a Dream"),
             (318, "Fleetwood Mac", "Go Your Own Way"), (252, "The Cars", "Drive"),
             (424, "Steppenwolf", "Born to Be Wild"),
             (225, "The Doobie Brothers", "Long Train Runnin'"),
             (211, "Golden Earring", "Radar Love"), (291, "Bob Seger", "Roll Me Away"),
             (275, "Kim Wilde", "Kids in America"),
             (300, "Sheryl Crow", "Everyday Is a Winding Road"),
             (280, "Bruce Hornsby", "The Way It Is"), (335, "Dire Straits", "Telegraph Road")]

# The card tool's --bleed colour of the README's picture.
CREAM = bytes.fromhex("fff1d6")


def examples(readme):
    """The README's example blocks (lines indented by four spaces after an empty
    line), as lists of their lines without the indentation."""
    blocks, block, previous = [], None, ""
    for line in readme.splitlines():
        if line.startswith("    ") and (block is not None or previous == ""):
            if block is None:
                block = []
                blocks.append(block)
            block.append(line[4:])
        else:
            block = None
        previous = line
    return blocks


def png_pixels(path):
    """(width, height, the rows of RGB or RGBA bytes, bytes a pixel) of an 8-bit,
    non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    chunks, position = {}, 8
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        chunks[kind] = chunks.get(kind, b"") + data[position + 8:position + 8 + length]
        position += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    assert depth == 8 and colour in (2, 6) and interlace == 0, path
    size = 3 if colour == 2 else 4
    stride = width * size
    raw = zlib.decompress(chunks[b"IDAT"])
    rows, prior = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - size] if i >= size else 0
            above, corner = prior[i], prior[i - size] if i >= size else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + above) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + above) // 2) & 255
            elif kind == 4:
                guess = left + above - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - above), 1, above),
                              (abs(guess - corner), 2, corner))[2]
                line[i] = (line[i] + nearest) & 255
        rows.append(bytes(line))
        prior = line
    return width, height, rows, size


def share_of_colour(path, colour):
    """(width, height, the share of the pixels of that RGB colour)."""
    width, height, rows, size = png_pixels(path)
    found = sum(row[x:x + 3] == colour for row in rows for x in range(0, len(row), size))
    return width, height, found / (width * height)


class ReadmeExamplesTest(ProgramTest):
    def setUp(self):
        self.source, self.locale = self.arguments
        self.here = tempfile.mkdtemp(prefix="cassette-readme-")
        self.addCleanup(shutil.rmtree, self.here, ignore_errors=True)
        os.symlink(os.path.dirname(os.path.dirname(os.path.abspath(self.program))),
                   os.path.join(self.here, "build"))
        home = os.path.join(self.here, "home")
        os.mkdir(home)
        with open(os.path.join(self.here, "road-trip.m3u"), "w") as f:
            f.write("#EXTM3U\n" + "".join(f"#EXTINF:{seconds},{artist} - {title}\n{title}.flac\n"
                                          for seconds, artist, title in ROAD_TRIP))
        self.make_folder(os.path.join(self.here, "DIR"))
        # Nothing reaches a CUPS of the machine: until the test's own scheduler
        # runs, the address is one where none listens.
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                    "LC_ALL": self.locale, "CUPS_SERVER": "127.0.0.1:1"}
        self.env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        # Where the machine has a parallel port, port 1 would print on it.
        if os.path.exists("/dev/lp0"):
            self.env["CASSETTE_LABEL_LPT1"] = "lpt1.prn"
        self.cups = None
        self.listener = None

    @staticmethod
    def make_folder(folder):
        """The road trip's songs as tagged FLAC files of silence, the first with a cover."""
        os.mkdir(folder)
        for number, (seconds, artist, title) in enumerate(ROAD_TRIP, 1):
            track = os.path.join(folder, f"{number:02}.flac")
            subprocess.run(["sox", "-q", "-n", "-r", "8000", "-c", "1", "-b", "16", track,
                            "trim", "0", str(seconds)], check=True)
            subprocess.run(["metaflac", f"--set-tag=ARTIST={artist}", f"--set-tag=TITLE={title}",
                            "--set-tag=ALBUM=Road Trip", f"--set-tag=TRACKNUMBER={number}", track],
                           check=True)
        cover = os.path.join(folder, "..", "cover.png")
        rows = b"".join(b"\0" + bytes([200, 40, 60]) * 32 for _ in range(32))
        chunk = (lambda kind, data: struct.pack(">I", len(data)) + kind + data
                 + struct.pack(">I", zlib.crc32(kind + data)))
        with open(cover, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 32, 32, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
        subprocess.run(["metaflac", f"--import-picture-from=3||||{cover}",
                        os.path.join(folder, "01.flac")], check=True)

    # --- running a line as written ------------------------------------------------

    def typed(self, line):
        """The line as a user types it here: the printer's address filled in, and
        sudo left out, with the system directories on the PATH as sudo has them."""
        if self.listener is not None:
            line = re.sub(r"HOST([: ])9100", rf"127.0.0.1\g<1>{self.listener.port}", line)
        environment = dict(self.env)
        if line.startswith("sudo "):
            line = line.removeprefix("sudo ")
            environment["PATH"] += ":/usr/sbin:/sbin"
        return line, environment

    def run_line(self, line, check=True):
        command, environment = self.typed(line)
        # In a build that looks for leaks, what fontconfig keeps for the card's
        # text is none of the tools'.
        if "LSAN_OPTIONS" in environment:
            environment["LSAN_OPTIONS"] += (":suppressions=" + os.path.join(
                self.source, "tests", "unit", "card", "fontconfig.supp"))
        run = subprocess.run(["bash", "-c", command], cwd=self.here, env=environment,
                             capture_output=True, text=True, timeout=120)
        if check:
            self.assertEqual(run.returncode, 0, f"{command}\n{run.stdout}{run.stderr}")
        return run

    def tmux(self, line):
        """The line in tmux at 80x25 in the fresh directory, for a `with` block."""
        command, environment = self.typed(line)
        return self.session(["bash", "-c", command], printer=None, env=environment, cwd=self.here)

    def run_session(self, line, dialogue):
        """The line in tmux, the dialogue typed from the menu on, then menu 3: the
        run must end with status 0."""
        with self.tmux(line) as tmux:
            to_menu(tmux)
            dialogue(tmux)
            self.assertEqual(exit_program(tmux), 0)

    @staticmethod
    def print_mixtape(tmux):
        print_label(tmux, "MIXTAPE", 1)
        tmux.wait_for(MENU)

    def file(self, name):
        with open(os.path.join(self.here, name), "rb") as f:
            return f.read()

    def pdf_text(self, name):
        return subprocess.run(["pdftotext", "-layout", os.path.join(self.here, name), "-"],
                              capture_output=True, text=True, check=True).stdout

    # --- the README's lines ------------------------------------------------------------

    def elsewhere(self, script, text):
        """Run by another test, which holds the command."""
        def check(line):
            with open(os.path.join(self.source, script)) as f:
                self.assertIn(text, f.read(), f"{script} no longer runs: {line}")
        return check

    @staticmethod
    def not_run(reason):
        """Not run: it needs what a test machine lacks, or changes the machine."""
        return lambda line: None

    def installed(self, line):
        """An installation: every package it names is installed, and is among those
        that scripts/install-deps.sh installs for the tests."""
        packages = line.split("#")[0].split()[3:]
        with open(os.path.join(self.source, "scripts", "install-deps.sh")) as f:
            listed = f.read()
        for package in packages:
            self.assertRegex(listed, rf"[ (]{re.escape(package)}[ )\n]")
            status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                                    capture_output=True, text=True).stdout
            self.assertEqual(status, "install ok installed", package)

    def own_scheduler(self, line):
        """Instead of the machine's CUPS, a scheduler of the test's own, with the
        printer's raw port that the recipes reach."""
        self.cups = CupsServer()
        self.cups.start()
        self.addCleanup(self.cups.stop)
        self.env["CUPS_SERVER"] = self.cups.address
        self.listener = RawPortListener()
        self.addCleanup(self.listener.close)

    def says(self, line):
        """What the line's comment says it prints."""
        said = re.search(r"# says: (.*)$", line).group(1)
        self.assertEqual(self.run_line(line).stdout, said + "\n")

    def usb_queue(self, line):
        """A queue for a printer on USB. A scheduler that does not run as root, as
        the test's own does for a user, has no USB backend and refuses the scheme."""
        run = self.run_line(line, check=os.geteuid() == 0)
        if os.geteuid() != 0:
            self.assertIn('Bad device-uri scheme "usb"', run.stderr)

    def lists_backends(self, line):
        """The scheduler's ways to a printer, among them the raw port's."""
        self.assertIn("network socket", self.run_line(line).stdout.splitlines())

    def short_session(self, line):
        """The README's session: MIXTAPE made and printed once with no printer set
        up; then the preview draws the capture."""
        def dialogue(tmux):
            create_label(tmux, "MIXTAPE", MIXTAPE_ANSWERS)
            tmux.wait_for(MENU)
            self.print_mixtape(tmux)
        self.run_session("build/bin/cassette-label", dialogue)
        self.assertEqual(self.file("lpt1.prn"), request(1))
        self.run_line(line)
        self.assertEqual(pdf_pages(os.path.join(self.here, "labels.pdf")), 1)
        self.assertIn("MIXTAPE", self.pdf_text("labels.pdf"))

    def missing_label_report(self, line):
        """The report of printing a label that does not exist, which ends the run."""
        with self.tmux("build/bin/cassette-label") as tmux:
            to_menu(tmux)
            print_label(tmux, "NOSUCH", 1)
            self.assertIn(line, tmux.wait_for(line))
            self.assertEqual(tmux.wait_for_exit(), 0)

    def printed_on_the_raw_port(self, line):
        """Printed once: the printer's raw port receives exactly the request."""
        before = len(self.listener.connections)
        self.run_session(line, self.print_mixtape)
        give_up = time.monotonic() + 20
        while len(self.listener.connections) == before and time.monotonic() < give_up:
            time.sleep(0.05)
        self.assertEqual(self.listener.connections[before:], [request(1)])

    def office_queue(self, line):
        """Not run: it needs a printer that speaks IPP. The queue Office is made on
        a file that takes the PDF as it comes."""
        self.office = self.cups.add_file_queue("Office", "application/pdf")

    def printed_on_sheets(self, line):
        self.run_session(line, self.print_mixtape)
        self.assertEqual(len(self.cups.wait_for_completed("Office", 1)), 1, self.cups.error_log())
        info = subprocess.run(["pdfinfo", self.office], capture_output=True, text=True,
                              check=True).stdout
        self.assertRegex(info, r"Page size: +612 x 792 pts")
        self.assertEqual(subprocess.run(["pdftotext", self.office, "-"], capture_output=True,
                                        text=True, check=True).stdout.count("MIXTAPE"), 1)

    def printed_to_capture(self, line):
        self.run_session(line, self.print_mixtape)
        self.assertEqual(self.file("labels.prn"), request(1))

    def previewed(self, line):
        self.run_line(line)
        self.assertEqual(pdf_pages(os.path.join(self.here, "labels.pdf")), 1)

    def labels_made(self, line):
        """Both sides written, every track on one of them, the summary naming them."""
        run = self.run_line(line)
        summary = run.stdout
        self.assertRegex(summary, r"(?m)^Side A \(road-trA\.lbl\): 9 tracks")
        self.assertRegex(summary, r"(?m)^Side B \(road-trB\.lbl\): 3 tracks")
        labels = self.file("road-trA.lbl") + self.file("road-trB.lbl")
        for _, artist, title in ROAD_TRIP:
            self.assertIn(title, summary)
            self.assertIn(title.encode(), labels)
            self.assertNotIn(artist.encode(), labels)

    def labels_printed(self, line):
        before = self.file("lpt1.prn")
        self.run_line(line)
        printed = self.file("lpt1.prn").removeprefix(before)
        for _, _, title in ROAD_TRIP:
            self.assertIn(title.encode(), printed)
        self.assertEqual(printed.count(b"\f"), 2)

    def card_drawn(self, line):
        self.run_line(line)
        text = self.pdf_text("card.pdf")
        for _, _, title in ROAD_TRIP:
            self.assertIn(title, text)
        return subprocess.run(["pdfinfo", os.path.join(self.here, "card.pdf")],
                              capture_output=True, text=True, check=True).stdout

    def card_drawn_on_a4(self, line):
        self.assertRegex(self.card_drawn(line), r"Page size: +595\.\d+ x 841\.\d+ pts \(A4\)")

    def card_picture(self, line):
        """The command beside the picture draws it: the same size, as much cream."""
        self.run_line(line)
        drawn = share_of_colour(os.path.join(self.here, "card.png"), CREAM)
        shown = share_of_colour(os.path.join(self.source, "docs", "pictures", "j-card.png"), CREAM)
        self.assertEqual(drawn[:2], shown[:2])
        self.assertGreater(shown[2], 0.1)
        self.assertAlmostEqual(drawn[2], shown[2], delta=0.01)

    def folder_labels_made(self, line):
        """Both sides' labels of the folder written."""
        before = {name for name in os.listdir(self.here) if name.endswith(".lbl")}
        self.run_line(line)
        made = {name for name in os.listdir(self.here) if name.endswith(".lbl")} - before
        self.assertEqual(len(made), 2, made)

    def folder_card_drawn(self, line):
        """The cover on the first page, once; on the second every title whole with its
        time."""
        self.run_line(line)
        pdf = os.path.join(self.here, "card.pdf")
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        self.assertRegex(info, r"Pages: +2\n")
        images = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True,
                                check=True).stdout.splitlines()[2:]
        self.assertEqual(len(images), 1, images)
        # In the order drawn: a title's wrapped lines, then its time.
        text = re.sub(r"\s", "", subprocess.run(["pdftotext", "-raw", pdf, "-"], capture_output=True,
                                                text=True, check=True).stdout)
        for seconds, artist, title in ROAD_TRIP:
            self.assertIn(re.sub(r"\s", "", f"{artist} - {title}") + f"{seconds // 60}:{seconds % 60:02}",
                          text)

    def layouts_listed(self, block):
        listed = self.run_line("build/bin/cassette-label-card --list-layouts").stdout
        self.assertEqual(listed.splitlines(), block)

    def tree(self, block):
        for line in block:
            if not line.startswith(" "):
                path = line.split()[0]
                self.assertTrue(os.path.isdir(os.path.join(self.source, path)), path)

    # --- the table ---------------------------------------------------------------------

    def entries(self):
        """(pattern of a line, the check of that line): of the whole block from that
        line on, for the entries marked BLOCK."""
        readme_commands = "tests/as_user/readme-commands.sh"
        return [
            (r"scripts/run\.sh +#.*", self.elsewhere(readme_commands, "scripts/run.sh --version")),
            (r"scripts/test\.sh +#.*", self.not_run("this test is one of those it runs")),
            (r"build/bin/cassette-label-preview lpt1\.prn -o labels\.pdf", self.short_session),
            (r"File not found at address [0-9A-F]{4}:[0-9A-F]{4}", self.missing_label_report),
            (r"CASSETTE_LABEL_LPT1=/dev/(usb/)?lp0 build/bin/cassette-label +# .*",
             self.not_run("a printer on a parallel or USB port")),
            (r"sudo apt-get install [a-z0-9 -]+ +# .*", self.installed),
            (r"sudo service cups start +# .*", self.own_scheduler),
            (r"lpstat -r +# says: .*", self.says),
            (r"sudo lpinfo -v +# .*", self.lists_backends),
            (r"sudo lpadmin -p Labels -E -v 'usb://\S+' -m raw", self.usb_queue),
            (r"sudo lpadmin -p Labels -E -v socket://HOST:9100 -m raw", self.run_line),
            (r"CASSETTE_LABEL_LPT1='\|(lp -d Labels -o raw|nc -N HOST 9100)' build/bin/cassette-label",
             self.printed_on_the_raw_port),
            (r"CASSETTE_LABEL_LPT1=labels\.prn build/bin/cassette-label", self.printed_to_capture),
            (r"build/bin/cassette-label-preview labels\.prn -o labels\.pdf", self.previewed),
            (r"sudo lpadmin -p Office -E -v ipp://HOST/\S+ -m everywhere", self.office_queue),
            (r"CASSETTE_LABEL_LPT1='\|build/bin/cassette-label-preview --sheet .* \| lp -d Office'"
             r" build/bin/cassette-label", self.printed_on_sheets),
            (r"build/bin/cassette-label-make --tape C90 .*--summary road-trip\.m3u",
             self.labels_made),
            (r"build/bin/cassette-label-make --tape C90 .*--print 1 road-trip\.m3u",
             self.labels_printed),
            (r"build/bin/cassette-label-make DIR --tape C90 --shorten +#.*",
             self.folder_labels_made),
            (r"build/bin/cassette-label-card DIR --tape C90 -o card\.pdf +#.*",
             self.folder_card_drawn),
            (r"build/bin/cassette-label-card road-trA\.lbl road-trB\.lbl -o card\.pdf",
             self.card_drawn),
            (r"build/bin/cassette-label-card --layout four-panel --paper A4 .* -o card\.pdf",
             self.card_drawn_on_a4),
            (r"build/bin/cassette-label-card .*--bleed .* MIXTAPE\.lbl -o card\.png",
             self.card_picture),
            (r"standard  \(.*", ("BLOCK", self.layouts_listed)),
            (r"scripts/package\.sh",
             self.not_run("it installs the package here; the as-user check builds it with"
                          " --no-install and the package check installs it on request")),
            (r"(sudo )?apt-get remove cassette-label", self.not_run("it removes the package here")),
            (r"cmake --install build --prefix ~/\.local --strip",
             self.elsewhere(readme_commands, "cmake --install build --prefix ~/.local --strip")),
            (r'export PATH="\$HOME/\.local/bin:\$PATH"',
             self.elsewhere(readme_commands, "$HOME/.local/bin:$PATH")),
            (r"xargs -d '\\n' rm < build/install_manifest\.txt",
             self.elsewhere(readme_commands, "xargs -d '\\n' rm")),
            (r"src/app/ .*", ("BLOCK", self.tree)),
        ]

    def test_every_example_runs_as_written(self):
        with open(os.path.join(self.source, "README.md"), encoding="utf-8") as f:
            blocks = examples(f.read())
        entries = self.entries()
        unused = {pattern for pattern, _ in entries}
        for block in blocks:
            for number, line in enumerate(block):
                matching = [(pattern, check) for pattern, check in entries
                            if re.fullmatch(pattern, line)]
                with self.subTest(example=line):
                    self.assertTrue(matching, "an example that this test does not know")
                    pattern, check = matching[0]
                    unused.discard(pattern)
                    if isinstance(check, tuple):
                        check[1](block[number:])
                        break
                    check(line)
        self.assertEqual(unused, set(), "entries that no example of the README matches")


if __name__ == "__main__":
    main()
