"""scripts/test_summary.py, the last step of the test command, on made-up
ctest results: the last line it prints and its exit status.

Run as: test_summary_test.py PATH-OF-test_summary.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

SUMMARY = None

# ctest --output-junit, as ctest writes it, of one passing, one failing and one
# skipped test (SKIP_RETURN_CODE), and of a test whose program is missing.
CASES = {
    "passed": '<testcase name="title_lines" status="run"><system-out/></testcase>',
    "failed": '<testcase name="e2e_printing" status="fail"><failure message=""/>'
              '<system-out>AssertionError</system-out></testcase>',
    "skipped": '<testcase name="e2e_valgrind" status="notrun">'
               '<skipped message="SKIP_RETURN_CODE=77"/><system-out/></testcase>',
    "not run": '<testcase name="lost" status="notrun">'
               '<skipped message="Unable to find executable"/><system-out/></testcase>',
}


def junit(*cases):
    body = "".join(CASES[case] for case in cases)
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<testsuite tests="{len(cases)}">{body}</testsuite>'


class SummaryTest(unittest.TestCase):
    def summarise(self, files):
        """Writes {relative path: text}, runs the summary on them in that
        order; its lines and exit status."""
        with tempfile.TemporaryDirectory() as scratch:
            paths = []
            for name, text in files.items():
                path = os.path.join(scratch, name)
                if text is not None:
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, "w") as f:
                        f.write(text)
                paths.append(path)
            run = subprocess.run([sys.executable, SUMMARY, *paths], capture_output=True,
                                 text=True, timeout=60)
        self.assertEqual(run.stderr, "")
        return run.stdout.splitlines(), run.returncode

    def test_one_passing_one_failing_and_one_skipped(self):
        lines, status = self.summarise({"build/ctest-results.xml":
                                        junit("passed", "failed", "skipped")})
        self.assertEqual(lines, ["failed: build/e2e_printing", "1 passed, 1 failed, 1 skipped"])
        self.assertEqual(status, 1)

    def test_counts_every_file_and_names_skipped_only_when_some_were(self):
        for files, last, expected_status in [
            ({"build/ctest-results.xml": junit("passed", "passed"),
              "build-asan/ctest-results.xml": junit("passed"),
              "fuzz.txt": "passed fuzz_number_parse\npassed fuzz_file_name\n"},
             "5 passed, 0 failed", 0),
            ({"build/ctest-results.xml": junit("passed", "not run")}, "1 passed, 1 failed", 1),
            ({"steps.txt": "failed build sanitizers\n",
              "build/ctest-results.xml": junit("passed")}, "1 passed, 1 failed", 1),
            ({"fuzz.txt": "passed fuzz_line_editor\nfailed fuzz_text_item\n"},
             "1 passed, 1 failed", 1),
            ({"build/ctest-results.xml": None, "fuzz.txt": "passed fuzz_field_read\n"},
             "1 passed, 1 failed", 1),
            ({"build/ctest-results.xml": "<testsuite", "fuzz.txt": "passed fuzz_field_read\n"},
             "1 passed, 1 failed", 1),
            ({"build/ctest-results.xml": junit("skipped")}, "0 passed, 0 failed, 1 skipped", 0),
        ]:
            with self.subTest(files=list(files), last=last):
                lines, status = self.summarise(files)
                self.assertEqual((lines[-1], status), (last, expected_status), lines)


if __name__ == "__main__":
    SUMMARY = sys.argv.pop(1)
    unittest.main()
