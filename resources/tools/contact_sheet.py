#!/usr/bin/env python3
"""Writes one PNG showing every built picture with its runtime name.

usage: contact_sheet.py RESOURCE_DIR OUT.png

Plain copies of @2x pictures are left out (they are the same pixels). Pictures
are grouped by folder, each tile labelled with the name the game asks for.
"""

import os
import re
import subprocess
import sys

TILE = 168  # pixels; pictures are shown at most this big, at their @2x size


FALLBACK_FONTS = [
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
]


def label_font():
    """A font file for the labels; ImageMagick's own default may not be installed."""
    try:
        path = subprocess.run(
            ["fc-match", "-f", "%{file}", "WenQuanYi Micro Hei"], capture_output=True, text=True, check=True
        ).stdout.strip()
        if os.path.isfile(path):
            return path
    except (OSError, subprocess.CalledProcessError):
        pass
    return next((p for p in FALLBACK_FONTS if os.path.isfile(p)), None)


def pictures(root):
    found = []
    for d, _, files in os.walk(root):
        for fn in files:
            if not fn.endswith((".png", ".jpg")):
                continue
            rel = os.path.relpath(os.path.join(d, fn), root).replace(os.sep, "/")
            if "@2x." not in rel and os.path.exists(os.path.join(root, rel[:-4] + "@2x" + rel[-4:])):
                continue
            found.append(rel)

    def key(rel):
        # Folder first, then numbers in numeric order (f_ok_2 before f_ok_10).
        parts = []
        for chunk in re.split(r"(\d+)", rel.replace("@2x.", ".")):
            parts.append((0, int(chunk), "") if chunk.isdigit() else (1, 0, chunk))
        return (os.path.dirname(rel), parts)

    return sorted(found, key=key)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    root, out = sys.argv[1], sys.argv[2]
    pics = pictures(root)
    if not pics:
        sys.exit(f"contact_sheet: no pictures under {root}")
    cmd = ["montage", "-background", "#b9ad98", "-fill", "#2b1a0e", "-pointsize", "12"]
    font = label_font()
    if font:
        cmd += ["-font", font]
    for rel in pics:
        name = rel.replace("@2x.", ".")
        # A percent sign in a label would be read as an ImageMagick escape.
        cmd += ["-label", name.replace("%", "%%"), os.path.join(root, rel)]
    cmd += [
        "-tile", "10x",
        "-geometry", f"{TILE}x{TILE}>+6+6",
        "-title", f"kuri resources: {len(pics)} pictures",
        "-depth", "8",
        out,
    ]
    subprocess.run(cmd, check=True)
    print(f"contact sheet: {len(pics)} pictures in {out}")


if __name__ == "__main__":
    main()
