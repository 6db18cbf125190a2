"""cassette-label-make's sides and cuts as a script runs it: two records on one tape with
--split sources, a record that overfills its side refused in one line naming it, --split N,
the refusal that says what to try, and every fair cut told in one line.

Run as: make_sides_test.py PATH-OF-cassette-label-make
"""

import os
import subprocess
import tempfile

from e2e_runner import ProgramTest, main

# Track lists of real records as published: (artist, title, seconds).
THE_QUEEN_IS_DEAD = [("The Smiths", title, seconds) for title, seconds in [
    ("The Queen Is Dead", 384), ("Frankly, Mr. Shankly", 137), ("I Know It's Over", 348),
    ("Never Had No One Ever", 216), ("Cemetry Gates", 159), ("Bigmouth Strikes Again", 192),
    ("The Boy with the Thorn in His Side", 195), ("Vicar in a Tutu", 141),
    ("There Is a Light That Never Goes Out", 242), ("Some Girls Are Bigger Than Others", 197)]]
REMAIN_IN_LIGHT = [("Talking Heads", title, seconds) for title, seconds in [
    ("Born Under Punches (The Heat Goes On)", 346), ("Crosseyed and Painless", 285),
    ("The Great Curve", 386), ("Once in a Lifetime", 259), ("Houses in Motion", 270),
    ("Seen and Not Seen", 200), ("Listening Wind", 282), ("The Overload", 360)]]
HOUNDS_OF_LOVE = [("Kate Bush", title, seconds) for title, seconds in [
    ("Running Up That Hill (A Deal with God)", 298), ("Hounds of Love", 182),
    ("The Big Sky", 281), ("Mother Stands for Comfort", 187), ("Cloudbusting", 310),
    ("And Dream of Sheep", 165), ("Under Ice", 141), ("Waking the Witch", 258),
    ("Watching You Without Me", 246), ("Jig of Life", 244), ("Hello Earth", 373),
    ("The Morning Fog", 154)]]
EIGHTIES = [
    ("Talking Heads", "Once in a Lifetime", 259),
    ("Eurythmics", "Sweet Dreams (Are Made of This)", 216),
    ("Simple Minds", "Don't You (Forget About Me)", 260),
    ("Tears for Fears", "Everybody Wants to Rule the World", 251),
    ("The Smiths", "There Is a Light That Never Goes Out", 242),
    ("Depeche Mode", "Enjoy the Silence", 255),
    ("a-ha", "Take On Me", 228),
    ("New Order", "Blue Monday", 449),
    ("Cyndi Lauper", "Girls Just Want to Have Fun", 238),
    ("The Cure", "Just Like Heaven", 212),
    ("Duran Duran", "Hungry Like the Wolf", 221),
    ("Soft Cell", "Tainted Love", 163),
    ("Kate Bush", "Running Up That Hill (A Deal with God)", 298),
    ("Dexys Midnight Runners", "Come On Eileen", 252),
]


class MakeSidesTest(ProgramTest):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="cassette-sides-")
        self.addCleanup(scratch.cleanup)
        self.directory = scratch.name

    def playlist(self, name, record):
        with open(os.path.join(self.directory, name), "w", encoding="utf-8") as f:
            f.write("#EXTM3U\n")
            for number, (artist, title, seconds) in enumerate(record, 1):
                f.write(f"#EXTINF:{seconds},{artist} - {title}\n{number:02}.flac\n")
        return name

    def run_tool(self, *arguments):
        environment = {key: value for key, value in os.environ.items()
                       if not key.startswith("CASSETTE_LABEL_")}
        return subprocess.run([self.arguments[0], *arguments], cwd=self.directory,
                              env=environment, capture_output=True, text=True, timeout=30)

    def label(self, name):
        with open(os.path.join(self.directory, name), "rb") as f:
            return f.read().decode("cp437")

    def test_two_records_go_one_on_each_side(self):
        result = self.run_tool("--tape", "C90", "--split", "sources", "--shorten", "--summary",
                               "--bottom", "{artist}, {total} of a {tape}",
                               self.playlist("queen.m3u", THE_QUEEN_IS_DEAD),
                               self.playlist("remain.m3u", REMAIN_IN_LIGHT))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Side A (queenA.lbl): 10 tracks, 36:51 of 45:00, 8:09 left\n"
                      "  1. The Queen Is Dead  6:24\n", result.stdout)
        self.assertIn("Side B (queenB.lbl): 8 tracks, 39:48 of 45:00, 5:12 left\n"
                      "  1. Born Under Punches (The Heat Goes On)  5:46\n", result.stdout)
        # The lines with a comma are stored inside double quotes.
        self.assertIn('\r\n" 1. The Queen Is Dead  2. Frankly, Mr. Shankly "\r\n',
                      self.label("queenA.lbl"))
        self.assertIn('\r\n"The Smiths, 36:51 of a C90"\r\n', self.label("queenA.lbl"))
        self.assertIn('\r\n"Talking Heads, 39:48 of a C90"\r\n', self.label("queenB.lbl"))

    def test_a_record_too_long_for_its_side_is_refused_by_its_name(self):
        result = self.run_tool("--tape", "C90", "--split", "sources",
                               self.playlist("queen.m3u", THE_QUEEN_IS_DEAD),
                               self.playlist("hounds.m3u", HOUNDS_OF_LOVE))
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "cassette-label-make: hounds.m3u: 47:19 of music for "
                         "side B, 2:19 more than a side of the C90 (45:00)\n")
        self.assertEqual(sorted(os.listdir(self.directory)), ["hounds.m3u", "queen.m3u"])

    def test_split_after_a_track_starts_side_b_with_the_next(self):
        result = self.run_tool("--tape", "C90", "--split", "6", "--summary", "--shorten",
                               self.playlist("eighties.m3u", EIGHTIES))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Side A (eightieA.lbl): 6 tracks, 24:43 of 45:00, 20:17 left\n",
                      result.stdout)
        self.assertIn("Side B (eightieB.lbl): 8 tracks, 34:21 of 45:00, 10:39 left\n"
                      "  1. Take On Me  3:48\n", result.stdout)

    def test_a_side_that_does_not_fit_says_what_to_try_and_shorten_tells_each_cut(self):
        source = self.playlist("eighties.m3u", EIGHTIES)
        result = self.run_tool("--tape", "C90", source)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.count("\n"), 1, result.stderr)
        self.assertTrue(result.stderr.endswith(
            "; try --shorten, --title-format '{title}' or --split N (side B from track N+1)\n"),
            result.stderr)
        result = self.run_tool("--tape", "C90", "--shorten", source)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stderr.splitlines()
        self.assertEqual(len(lines), 10, result.stderr)
        self.assertIn('cassette-label-make: eighties.m3u:9: shortened to fit the label: "Tears '
                      'for Fears - Everybody Wants to Rule the World" is "Everybody Wants to '
                      'Rule the World"', lines)

    def test_a_split_or_side_field_that_cannot_be_is_status_2_and_one_line(self):
        one = self.playlist("one.m3u", EIGHTIES)
        cases = [
            (["--split", "half", one], "--split: 'half' is not auto, sources or a number"),
            (["--split", "0", one], "--split: '0'"),
            (["--split", "auto", one], "--split auto fills side A by the tape's length"),
            (["--split", "sources", "--tape", "C90", one], "it needs two sources, not 1"),
            (["--split", "3", "--side", "A", one], "--side and --split"),
            (["--bottom", "{title}", one], "--bottom: a side's line may hold only {artist}"),
            (["--bottom", "{tape}", one], "--bottom: {tape} needs --tape"),
        ]
        for arguments, text in cases:
            with self.subTest(arguments=arguments):
                result = self.run_tool(*arguments)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stderr.count("\n"), 1, result.stderr)
                self.assertIn(text, result.stderr)
        self.assertEqual(os.listdir(self.directory), ["one.m3u"])


if __name__ == "__main__":
    main()
