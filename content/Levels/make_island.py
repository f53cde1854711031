#!/usr/bin/env python3
"""Writes Levels/Level 1.json and the templates under Prefabs/ that it uses.

The JSON files are the content the game loads; this script is how they are drafted. Keep the
order of buildings and helpers in island/level.py: their positions are the IDs saved games keep.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "island"))

import level  # noqa: E402
import prefabs  # noqa: E402
from common import WRITTEN, write  # noqa: E402

if __name__ == "__main__":
    prefabs.write_all()
    write(f"Levels/{level.LEVEL}.json", level.level())
    # The list of what it wrote, for the check that the checked-in files are its output.
    if "--list" in sys.argv:
        print("\n".join(WRITTEN))
