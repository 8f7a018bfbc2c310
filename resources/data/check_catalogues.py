#!/usr/bin/env python3
"""Checks the two collection catalogues as built: each parses as a property
list whose root is an array of the expected length; every entry is a
dictionary whose "uid" is its position and whose "name" and "text" are
non-empty strings short enough for the labels that show them.

  check_catalogues.py DATA_DIR
"""

import os
import plistlib
import sys
import xml.parsers.expat

# Entries per catalogue: the normal grid fills two pages of twelve with 15;
# the hidden screen has a single page of twelve.
EXPECTED = {"collection_data.plist": 15, "ura_collection_data.plist": 12}

# The labels, in full-width characters: the name plate (240 wide at size 25)
# and the card's title (240 at 22) take 9; the card's description (240 x 90
# at 16) takes four lines of 15.
NAME_WIDTH = 9
TEXT_WIDTH = 4 * 15


def width(s):
    """Width in full-width characters; ASCII counts as half."""
    return sum(0.5 if ord(c) < 0x80 else 1 for c in s)


def problems(path, count):
    try:
        with open(path, "rb") as fh:
            entries = plistlib.load(fh)
    except (OSError, plistlib.InvalidFileException, ValueError,
            xml.parsers.expat.ExpatError) as e:
        return [f"does not load as a property list: {e}"]
    if not isinstance(entries, list):
        return [f"root is a {type(entries).__name__}, not an array"]
    found = []
    if len(entries) != count:
        found.append(f"has {len(entries)} entries, not {count}")
    for i, entry in enumerate(entries):
        if not isinstance(entry, dict):
            found.append(f"entry {i} is not a dictionary")
            continue
        uid = entry.get("uid")
        if type(uid) is not int or uid != i:
            found.append(f"entry {i} has uid {uid!r}")
        for key, limit in (("name", NAME_WIDTH), ("text", TEXT_WIDTH)):
            value = entry.get(key)
            if not isinstance(value, str) or not value.strip():
                found.append(f"entry {i} has no {key}")
            elif width(value) > limit:
                found.append(f"entry {i}: {key} {value!r} is wider than {limit} characters")
    return found


def main(argv):
    if len(argv) != 1:
        sys.stderr.write(__doc__)
        return 2
    failures = 0
    for name, count in EXPECTED.items():
        for problem in problems(os.path.join(argv[0], name), count):
            print(f"{name}: {problem}")
            failures += 1
    print(f"check_catalogues: {len(EXPECTED)} catalogues, {failures} problem(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
