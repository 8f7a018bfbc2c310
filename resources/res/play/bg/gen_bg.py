#!/usr/bin/env python3
"""The four season backgrounds of the play screen (320 x 480, JPEG).

0 spring (months 3-5), 1 summer (6-8), 2 autumn (9-11), 3 winter (12-2).
Sky behind the date panel at the top, rolling hills, a field at the bottom
where the tree stands and the basket waits. Kept calm so the chestnuts read.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from svgkit import main, svg  # noqa: E402
from playart import f, line  # noqa: E402

SEASONS = [
    # sky top, sky bottom, far hill, near hill, field, field shade, accent
    dict(name="spring", sky=("#8fd0f0", "#e6f6ff"), far="#a9d6a0", near="#86c27a", field="#9bd27a", shade="#7fb862", accent="#f7b6c8"),
    dict(name="summer", sky=("#3aa6e8", "#bfe8ff"), far="#5aa860", near="#3f9150", field="#6dbb4f", shade="#559e3d", accent="#fff2a0"),
    dict(name="autumn", sky=("#f2a65e", "#fde3b0"), far="#d98a4a", near="#c46a34", field="#d9a45a", shade="#bf8842", accent="#c8442a"),
    dict(name="winter", sky=("#93a9c6", "#e4ecf5"), far="#eef3f8", near="#dfe8f1", field="#f4f7fb", shade="#d3deea", accent="#ffffff"),
]


def hills(y, amp, colour, seed, width=320, stroke=True):
    rnd = random.Random(seed)
    pts = [f"M0,{f(y)}"]
    x = 0
    while x < width:
        nx = min(width, x + rnd.randint(60, 110))
        peak = y - amp * (0.5 + rnd.random() * 0.5)
        pts.append(f"Q{f((x + nx) / 2)},{f(peak)} {f(nx)},{f(y + rnd.uniform(-6, 6))}")
        x = nx
    pts.append(f"L{width},480 L0,480 Z")
    st = line(2) if stroke else 'stroke="none"'
    return f'<path d="{" ".join(pts)}" fill="{colour}" {st}/>'


def cloud(x, y, s, colour="#ffffff"):
    parts = [(0, 0, 14), (14, -6, 16), (30, 0, 13), (15, 4, 14)]
    return "".join(f'<circle cx="{f(x + dx * s)}" cy="{f(y + dy * s)}" r="{f(r * s)}" fill="{colour}" opacity="0.9"/>' for dx, dy, r in parts)


def background(i):
    s = SEASONS[i]
    defs = (
        f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{s["sky"][0]}"/><stop offset="1" stop-color="{s["sky"][1]}"/></linearGradient>'
    )
    out = ['<rect width="320" height="480" fill="url(#sky)"/>']
    rnd = random.Random(100 + i)
    if s["name"] == "summer":
        out.append('<circle cx="262" cy="150" r="30" fill="#fff6b0" opacity="0.6"/><circle cx="262" cy="150" r="22" fill="#fff3a0"/>')
    if s["name"] == "autumn":
        out.append('<circle cx="60" cy="250" r="26" fill="#ffd27a" opacity="0.8"/>')
        for k in range(3):
            out.append(f'<path d="M{200 + k * 18},{150 + k * 10} q5,-5 10,0 q5,-5 10,0" fill="none" stroke="#6a3a20" stroke-width="1.6"/>')
    if s["name"] in ("spring", "summer"):
        out.append(cloud(30, 140, 1.1) + cloud(220, 210, 0.9) + cloud(120, 110, 0.7))
    if s["name"] == "winter":
        out.append(cloud(40, 130, 1.2, "#f4f7fb") + cloud(210, 190, 1.0, "#f4f7fb"))
    out.append(hills(300, 40, s["far"], 10 + i))
    out.append(hills(345, 30, s["near"], 20 + i))
    # the field where the tree stands
    out.append(f'<path d="M0,380 Q160,360 320,380 L320,480 L0,480 Z" fill="{s["field"]}" {line(2)}/>')
    for k in range(26):
        x, y = rnd.uniform(5, 315), rnd.uniform(392, 475)
        out.append(f'<path d="M{f(x)},{f(y)} q2,-6 4,0 q2,-5 4,0" fill="none" stroke="{s["shade"]}" stroke-width="1.6" stroke-linecap="round"/>')
    # season touches
    if s["name"] == "spring":
        for k in range(18):
            x, y = rnd.uniform(5, 315), rnd.uniform(300, 470)
            out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="2.4" fill="{s["accent"]}"/><circle cx="{f(x)}" cy="{f(y)}" r="0.9" fill="#fff3a0"/>')
        for k in range(10):
            x, y = rnd.uniform(5, 315), rnd.uniform(60, 260)
            out.append(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="3" ry="1.8" fill="{s["accent"]}" transform="rotate({rnd.randint(0, 180)} {f(x)} {f(y)})"/>')
    if s["name"] == "summer":
        for k in range(10):
            x, y = rnd.uniform(5, 315), rnd.uniform(395, 470)
            out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="2.6" fill="#fff2a0"/>')
    if s["name"] == "autumn":
        for k in range(16):
            x, y = rnd.uniform(5, 315), rnd.uniform(60, 470)
            out.append(f'<path d="M{f(x)},{f(y)} q4,-6 8,0 q-4,6 -8,0 Z" fill="{rnd.choice(["#c8442a", "#e07a2a", "#d9a43a"])}" '
                       f'transform="rotate({rnd.randint(0, 180)} {f(x + 4)} {f(y)})"/>')
    if s["name"] == "winter":
        for k in range(40):
            x, y = rnd.uniform(3, 317), rnd.uniform(40, 470)
            r = rnd.uniform(1.2, 2.8)
            out.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r)}" fill="#ffffff" opacity="0.95"/>')
    return svg(320, 480, "".join(out), defs)


def pictures():
    return {f"res/play/bg/{i}.jpg.svg": background(i) for i in range(4)}


if __name__ == "__main__":
    main(pictures)
