#!/usr/bin/env python3
"""The link check of the static checks, on a page with found and broken
links: it must report exactly the broken ones and fail.

Usage: check_links_test.py CHECKER FIXTURE_PAGE"""

import subprocess
import sys

checker, page = sys.argv[1:]
run = subprocess.run([sys.executable, checker, page], capture_output=True,
                     text=True)
reported = {tuple(line.split(": ")[0:2]) for line in run.stdout.splitlines()}
expected = {(f"{page}:22", "missing.md"),
            (f"{page}:22", "other.md#no-such-part"),
            (f"{page}:23", "#nowhere"),
            (f"{page}:24", "../link_fixture#x"),
            (f"{page}:26", "missing.md#x")}
if run.returncode != 1 or reported != expected or run.stderr:
    print(f"exit {run.returncode}\n{run.stdout}{run.stderr}")
    print(f"missing: {sorted(expected - reported)}")
    print(f"extra: {sorted(reported - expected)}")
    sys.exit(1)
print(f"the {len(expected)} broken links reported, and only those")
