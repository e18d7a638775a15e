"""Runs one file of the module's tests for CTest.

Exit status 77 (which CTest counts as a skip) when pytest is missing, or
when every test of the file was skipped (a tool it needs is not there), so
that a test that could not run never counts as passed.
"""
import sys

try:
    import pytest
except ImportError:
    print("SKIP: pytest is not installed for", sys.executable, "(Debian: python3-pytest)")
    sys.exit(77)


class Outcomes:
    def __init__(self):
        self.passed = 0
        self.skipped = 0

    def pytest_runtest_logreport(self, report):
        if report.when == "call" and report.passed:
            self.passed += 1
        if report.skipped:
            self.skipped += 1


outcomes = Outcomes()
status = pytest.main(["-q", "-p", "no:cacheprovider", *sys.argv[1:]], plugins=[outcomes])
if status == 0 and outcomes.passed == 0 and outcomes.skipped > 0:
    sys.exit(77)
sys.exit(int(status))
