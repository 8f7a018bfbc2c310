#!/usr/bin/env python3
"""The combo badges bg_combo_0..5 (64 x 64), one per combo band, hotter as the
combo grows: 2-9, 10-19, 20-29, 30-39, 40-49, 50 and more.

Centred on the screen at (285, 383), so at 64 units the badge ends (y 415)
below the quota's digits in the date panel above it. The program writes the
count in black a little below the centre, so the inner disc stays light.
"连击" sits under the number.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from svgkit import main, svg, text  # noqa: E402
from playart import f, line, sparkle  # noqa: E402

BANDS = [
    # ring colour, burst colour, burst points (0 = none)
    ("#f2c14e", None, 0),
    ("#f08a2a", "#ffd27a", 10),
    ("#e0442a", "#ffb36a", 12),
    ("#d8588a", "#ffd0e0", 14),
    ("#8a4ac0", "#ff9a3a", 16),
    ("url(#rainbow)", "#ffe27a", 18),
]


SIZE = 64
C = SIZE / 2  # the centre


def burst(n, colour, r_in=23.5, r_out=31):
    pts = []
    for i in range(n * 2):
        a = math.pi * 2 * i / (n * 2) - math.pi / 2
        r = r_out if i % 2 == 0 else r_in
        pts.append(f"{f(C + r * math.cos(a))},{f(C + r * math.sin(a))}")
    return f'<polygon points="{" ".join(pts)}" fill="{colour}" {line()}/>'


def badge(i):
    ring, burst_colour, points = BANDS[i]
    defs = ""
    if ring.startswith("url"):
        defs = ('<linearGradient id="rainbow" x1="0" y1="0" x2="1" y2="1">'
                '<stop offset="0" stop-color="#e0442a"/><stop offset="0.3" stop-color="#f2c14e"/>'
                '<stop offset="0.55" stop-color="#6dbb4f"/><stop offset="0.8" stop-color="#2f6fbf"/>'
                '<stop offset="1" stop-color="#8a4ac0"/></linearGradient>')
    out = burst(points, burst_colour) if points else ""
    out += f'<circle cx="{f(C)}" cy="{f(C)}" r="22.5" fill="{ring}" {line()}/>'
    out += f'<circle cx="{f(C)}" cy="{f(C)}" r="17.5" fill="#fffbea" {line(1.4)}/>'
    out += text(C, C + 15.5, "连击", 8.5, "#4a2c17")
    for k in range(min(i, 4)):
        a = math.pi * (0.15 + 0.7 * k / 3) + math.pi
        out += sparkle(C + 27 * math.cos(a), C + 27 * math.sin(a), 3.5 + k % 2, "#fffbe0", width=1)
    return svg(SIZE, SIZE, out, defs)


def pictures():
    return {f"res/play/bg_combo_{i}.png.svg": badge(i) for i in range(6)}


if __name__ == "__main__":
    main(pictures)
