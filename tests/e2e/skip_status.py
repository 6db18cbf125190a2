"""Runs a test script's unittest cases and tells ctest the outcome by the exit
status: 0 all passed, 1 something failed, SKIPPED (77) when nothing failed
but a case was skipped, so that ctest shows a check that did not run as
skipped, never as passed. The e2e tests are registered with
SKIP_RETURN_CODE 77.

    if __name__ == "__main__":
        PROGRAM = sys.argv.pop(1)
        run_tests()
"""

import sys
import unittest

SKIPPED = 77


def run_tests():
    result = unittest.main(module="__main__", exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(SKIPPED if result.skipped else 0)
