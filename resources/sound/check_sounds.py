#!/usr/bin/env python3
"""Checks the built sound effects: each one exists, decodes as MP3, lasts
a moment (more than 0.05 s, less than 3 s), is audible and is not clipped.

  check_sounds.py RESOURCE_DIR NAME...
"""

import os
import re
import subprocess
import sys

MIN_SECONDS = 0.05
MAX_SECONDS = 3.0
MIN_PEAK = 0.1     # quieter than -20 dBFS at its loudest: a broken recipe
MAX_PEAK = 0.999   # a decoded sample at full scale: clipped


def problems(path):
    if not os.path.isfile(path):
        return ["missing"]
    proc = subprocess.run(["sox", "-t", "mp3", path, "-n", "stat"],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        return ["does not decode as MP3: " + proc.stderr.strip()]
    stat = {}
    for line in proc.stderr.splitlines():
        m = re.match(r"(.+?):\s+(-?[0-9.]+)$", line.strip())
        if m:
            stat[" ".join(m.group(1).split())] = float(m.group(2))
    seconds = stat.get("Length (seconds)", 0.0)
    peak = max(stat.get("Maximum amplitude", 0.0), -stat.get("Minimum amplitude", 0.0))
    found = []
    if not MIN_SECONDS < seconds < MAX_SECONDS:
        found.append(f"lasts {seconds:.3f} s, not between {MIN_SECONDS} and {MAX_SECONDS} s")
    if peak < MIN_PEAK:
        found.append(f"peaks at {peak:.3f}: next to silent")
    if peak > MAX_PEAK:
        found.append(f"peaks at {peak:.3f}: clipped")
    return found


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    root, names = argv[0], argv[1:]
    failures = 0
    for name in names:
        for problem in problems(os.path.join(root, name)):
            print(f"{name}: {problem}")
            failures += 1
    print(f"check_sounds: {len(names)} sounds, {failures} problem(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
