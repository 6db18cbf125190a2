"""The last line of the test command: how many tests passed, failed and were
skipped, over every result file given, and an exit status of 1 when any
failed.

    test_summary.py RESULT...

A RESULT is the JUnit file of a ctest run (--output-junit, a name ending in
.xml) or a text file of lines "passed NAME", "failed NAME" or "skipped NAME"
(the builds and the fuzz runs). A file that is missing or cannot be read
counts as one failed test. The failed tests are named above the last line:

    failed: build-asan/e2e_printing
    1 passed, 1 failed, 1 skipped
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

# What ctest writes in a <skipped> element of a test that it skipped on
# purpose; any other test that did not run (its program missing) failed.
SKIP_MESSAGES = ("SKIP_RETURN_CODE", "SKIP_REGULAR_EXPRESSION_MATCHED")


def ctest_results(path):
    """(status, name) of every test case of a ctest JUnit file."""
    where = os.path.basename(os.path.dirname(os.path.abspath(path)))
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        name = f"{where}/{case.get('name')}"
        status = case.get("status")
        skipped = case.find("skipped")
        if status == "run":
            yield "passed", name
        elif status == "disabled" or (
                skipped is not None and skipped.get("message", "").startswith(SKIP_MESSAGES)):
            yield "skipped", name
        else:
            yield "failed", name


def listed_results(path):
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            status, _, name = line.strip().partition(" ")
            if status:
                yield (status if status in ("passed", "skipped") else "failed"), name


def summary(paths):
    """The lines to print and the exit status."""
    counts = {"passed": 0, "failed": 0, "skipped": 0}
    lines = []
    for path in paths:
        try:
            read = ctest_results if path.endswith(".xml") else listed_results
            results = list(read(path))
        except (OSError, ElementTree.ParseError) as error:
            results = [("failed", f"{path} (no result: {error})")]
        for status, name in results:
            counts[status] += 1
            if status == "failed":
                lines.append(f"failed: {name}")
    last = f"{counts['passed']} passed, {counts['failed']} failed"
    if counts["skipped"]:
        last += f", {counts['skipped']} skipped"
    lines.append(last)
    return lines, 1 if counts["failed"] else 0


if __name__ == "__main__":
    printed, status = summary(sys.argv[1:])
    print("\n".join(printed))
    sys.exit(status)
