#!/usr/bin/env python3
"""Regenerates the island into a scratch folder and compares it with the checked-in content.

Fails naming every file the generator writes differently, and every generated file that
.gitattributes does not mark as generated.
"""

import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")


def main():
    faults = []
    with tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, LK_CONTENT_OUT=out)
        run = subprocess.run(
            [sys.executable, os.path.join(CONTENT, "Levels", "make_island.py"), "--list"],
            env=env, capture_output=True, text=True, check=True)
        written = [line for line in run.stdout.splitlines() if line]
        if not written:
            faults.append("the generator wrote nothing")
        for relative in written:
            with open(os.path.join(out, relative), "rb") as f:
                fresh = f.read()
            try:
                with open(os.path.join(CONTENT, relative), "rb") as f:
                    kept = f.read()
            except FileNotFoundError:
                faults.append(f"content/{relative}: the generator writes it, it is not checked in")
                continue
            if fresh != kept:
                faults.append(f"content/{relative}: differs from what the generator writes")
            marked = subprocess.run(
                ["git", "check-attr", "linguist-generated", "--", f"content/{relative}"],
                cwd=ROOT, capture_output=True, text=True)
            if marked.returncode == 0 and not marked.stdout.strip().endswith(": true"):
                faults.append(f"content/{relative}: not marked as generated in .gitattributes")
    for fault in faults:
        print(fault)
    print(f"{len(written)} generated files checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
