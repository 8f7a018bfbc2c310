#!/usr/bin/env python3
"""The six fake chestnuts (70 x 70, hung from the top centre like the real ones).

Each reads at once as not-a-chestnut: 0 pine cone, 1 stone on a rope,
2 acorn, 3 walnut, 4 sea urchin, 5 rubber duck on a string.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from svgkit import OUTLINE, main, svg  # noqa: E402
from playart import f, line, stem  # noqa: E402

L = line()


def string(top, bottom):
    return (
        f'<path d="M35,{top} L35,{bottom}" fill="none" stroke="{OUTLINE}" stroke-width="3.2" stroke-linecap="round"/>'
        f'<path d="M35,{top} L35,{bottom}" fill="none" stroke="#e8dcc0" stroke-width="1.4" stroke-linecap="round"/>'
    )


def pine_cone():
    outline = "M35,10 C54,14 56,40 46,56 C42,63 38,66 35,66 C32,66 28,63 24,56 C14,40 16,14 35,10 Z"
    out = [stem(35, 0, 12, leaf=False)]
    out.append(f'<clipPath id="cone"><path d="{outline}"/></clipPath>')
    out.append(f'<path d="{outline}" fill="#6e4420"/>')
    scales = []
    for row, y in enumerate(range(14, 68, 8)):
        shift = 5 if row % 2 else 0
        for x in range(10 + shift, 64, 10):
            scales.append(f'<path d="M{x - 6},{y} Q{x - 6},{y + 9} {x},{y + 10} Q{x + 6},{y + 9} {x + 6},{y} Z" fill="#b98046" {line(1.3)}/>')
    out.append('<g clip-path="url(#cone)">' + "".join(scales) + "</g>")
    out.append(f'<path d="{outline}" fill="none" {L}/>')
    return svg(70, 70, "".join(out))


def stone():
    out = [string(0, 24)]
    out.append(f'<path d="M12,44 C10,28 26,20 38,21 C54,22 62,32 60,46 C58,60 44,64 32,63 C18,62 13,54 12,44 Z" fill="#9a9a94" {L}/>')
    out.append('<path d="M20,34 C26,28 34,26 42,27" fill="none" stroke="#c9c9c2" stroke-width="4" stroke-linecap="round"/>')
    for x, y, r in ((24, 50, 1.6), (44, 52, 1.3), (50, 40, 1.5), (32, 44, 1.1), (38, 57, 1.2)):
        out.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#6e6e68"/>')
    # the rope tied round it
    out.append(f'<path d="M14,38 C26,34 46,34 59,38" fill="none" stroke="{OUTLINE}" stroke-width="4.4" stroke-linecap="round"/>')
    out.append('<path d="M14,38 C26,34 46,34 59,38" fill="none" stroke="#e8dcc0" stroke-width="2.2" stroke-linecap="round"/>')
    out.append(f'<path d="M35,24 L35,36" fill="none" stroke="{OUTLINE}" stroke-width="3.2" stroke-linecap="round"/>')
    out.append(f'<circle cx="35" cy="36" r="3" fill="#e8dcc0" {line(1.4)}/>')
    return svg(70, 70, "".join(out))


def acorn():
    out = [stem(35, 0, 20, leaf=False)]
    out.append(f'<path d="M18,30 C18,46 24,60 35,67 C46,60 52,46 52,30 Z" fill="#d9a441" {L}/>')
    out.append('<path d="M24,36 C24,46 28,54 33,60" fill="none" stroke="#f3cf7a" stroke-width="4" stroke-linecap="round"/>')
    out.append('<clipPath id="cap"><path d="M13,32 C13,14 57,14 57,32 C48,35 22,35 13,32 Z"/></clipPath>')
    out.append('<path d="M13,32 C13,14 57,14 57,32 C48,35 22,35 13,32 Z" fill="#7a4e24"/>')
    hatch = " ".join(f"M{x},10 l-14,26 M{x - 14},10 l14,26" for x in range(14, 72, 7))
    out.append(f'<path d="{hatch}" clip-path="url(#cap)" fill="none" stroke="#5a3616" stroke-width="1.4"/>')
    out.append(f'<path d="M13,32 C13,14 57,14 57,32 C48,35 22,35 13,32 Z" fill="none" {L}/>')
    return svg(70, 70, "".join(out))


def walnut():
    out = [stem(35, 0, 12, leaf=False)]
    out.append(f'<path d="M35,11 C52,11 62,24 62,40 C62,56 50,66 35,66 C20,66 8,56 8,40 C8,24 18,11 35,11 Z" fill="#c8955a" {L}/>')
    wrinkles = (
        "M16,28 q6,4 4,10 q-2,6 4,10 M14,46 q6,0 6,8 M22,18 q4,6 10,4 "
        "M54,28 q-6,4 -4,10 q2,6 -4,10 M56,46 q-6,0 -6,8 M48,18 q-4,6 -10,4 "
        "M24,58 q4,-4 8,0 M38,58 q4,-4 8,0"
    )
    out.append(f'<path d="{wrinkles}" fill="none" stroke="#8f6236" stroke-width="1.6" stroke-linecap="round"/>')
    out.append(f'<path d="M35,12 C32,26 38,40 35,66" fill="none" {line(2.4)}/>')
    return svg(70, 70, "".join(out))


def sea_urchin():
    out = [string(0, 14)]
    cx, cy, r = 35, 40, 15
    spines = []
    for i in range(28):
        a = math.pi * 2 * i / 28
        x1, y1 = cx + r * math.cos(a), cy + r * math.sin(a)
        ln = 14 if i % 2 == 0 else 10
        x2, y2 = cx + (r + ln) * math.cos(a), cy + (r + ln) * math.sin(a)
        spines.append(f"M{f(x1)},{f(y1)} L{f(x2)},{f(y2)}")
    d = " ".join(spines)
    out.append(f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="3.4" stroke-linecap="round"/>')
    out.append(f'<path d="{d}" fill="none" stroke="#9b5fc0" stroke-width="1.6" stroke-linecap="round"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#5b2f78" {L}/>')
    dots = "".join(
        f'<circle cx="{f(cx + rr * math.cos(a))}" cy="{f(cy + rr * math.sin(a))}" r="1.6" fill="#d58ee8"/>'
        for rr, n in ((6, 6), (11, 10))
        for a in (math.pi * 2 * k / n for k in range(n))
    )
    out.append(dots)
    return svg(70, 70, "".join(out))


def duck():
    out = [string(0, 24)]
    out.append(f'<path d="M10,48 C10,38 20,36 30,40 C34,44 50,44 58,36 C62,44 62,56 50,62 C38,68 14,64 10,48 Z" fill="#ffd23a" {L}/>')
    out.append(f'<circle cx="30" cy="30" r="12" fill="#ffd23a" {L}/>')
    out.append(f'<path d="M17,30 C10,28 6,32 8,35 C12,36 16,35 19,34 Z" fill="#f28a1e" {L}/>')
    out.append(f'<circle cx="26" cy="27" r="2.4" fill="{OUTLINE}"/><circle cx="25.3" cy="26.2" r="0.8" fill="#fff"/>')
    out.append(f'<path d="M30,50 C36,56 46,54 50,48" fill="none" stroke="#e0a81c" stroke-width="3" stroke-linecap="round"/>')
    out.append(f'<path d="M22,38 C28,41 36,40 40,37" fill="none" stroke="#2f6fbf" stroke-width="4" stroke-linecap="round"/>')
    return svg(70, 70, "".join(out))


def pictures():
    draw = [pine_cone, stone, acorn, walnut, sea_urchin, duck]
    return {f"res/play/dummy/{i}.png.svg": fn() for i, fn in enumerate(draw)}


if __name__ == "__main__":
    main(pictures)
