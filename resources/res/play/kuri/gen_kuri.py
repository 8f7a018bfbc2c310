#!/usr/bin/env python3
"""The chestnut on the tree, stage by stage (70 x 70, hung from the top centre).

0 a small bud popping in, 1 a young green burr, 2 ripe (normal, silver, rare),
3 over-ripe; and the big chestnut that flies up when a play ends. Ripe kinds must be told apart at a glance: silver is cold grey
metal with a shine, rare is gold with coloured sparkles and a glow.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from svgkit import OUTLINE, main, svg  # noqa: E402
from playart import RARE_DEFS, burr, line, nut, nut_face, place, sparkle, stem  # noqa: E402

SIZE = 70
NUT = 60  # the nut's 100 box, drawn 60 wide inside the 70 picture


def ripe(kind, face, extra_back="", extra_front="", defs=""):
    body = nut(kind, kind, NUT) + nut_face(face, NUT)
    return svg(SIZE, SIZE, extra_back + stem(35, 0, 11, leaf=False) + place(5, 6, NUT, body) + extra_front, defs)


def stage0():
    return svg(SIZE, SIZE, stem(35, 0, 14, leaf=False) + burr(35, 22, 8, spikes=14, spike=4, width=1.6))


def stage1():
    return svg(SIZE, SIZE, stem(35, 0, 16) + burr(35, 40, 19, spikes=22, spike=7))


def silver():
    front = sparkle(58, 16, 7, "#ffffff") + sparkle(12, 52, 5, "#ffffff") + sparkle(60, 56, 4, "#e6f3ff")
    return ripe("silver", "happy", extra_front=front)


def rare():
    defs = RARE_DEFS + (
        '<radialGradient id="glow"><stop offset="0.55" stop-color="#fff3a0" stop-opacity="0.9"/>'
        '<stop offset="1" stop-color="#fff3a0" stop-opacity="0"/></radialGradient>'
    )
    back = '<circle cx="35" cy="38" r="35" fill="url(#glow)"/>'
    front = (
        sparkle(60, 14, 8, "#ff8fc8")
        + sparkle(10, 26, 6, "#7fe0ff")
        + sparkle(62, 58, 6, "#b6ff7a")
        + sparkle(9, 58, 5, "#fff36a")
    )
    return ripe("rare", "proud", back, front, defs)


def over():
    # a worm peeks out, flies buzz, a whiff rises
    worm = (
        f'<path d="M52,44 C60,40 66,44 64,50" fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'
        '<path d="M52,44 C60,40 66,44 64,50" fill="none" stroke="#f2a0b0" stroke-width="4" stroke-linecap="round"/>'
        f'<circle cx="64" cy="50" r="1.2" fill="{OUTLINE}"/>'
    )
    flies = "".join(
        f'<ellipse cx="{x - 2}" cy="{y - 2}" rx="2.2" ry="1.4" fill="#ffffff" {line(0.8)}/>'
        f'<ellipse cx="{x + 2}" cy="{y - 2}" rx="2.2" ry="1.4" fill="#ffffff" {line(0.8)}/>'
        f'<circle cx="{x}" cy="{y}" r="1.8" fill="{OUTLINE}"/>'
        for x, y in ((10, 18), (60, 22))
    )
    whiff = '<path d="M14,40 q-4,-5 0,-10 q4,-5 0,-10 M22,34 q-3,-4 0,-8" fill="none" stroke="#8fae3a" stroke-width="2" stroke-linecap="round"/>'
    return ripe("over", "dizzy", extra_front=worm + flies + whiff)


def end_chestnut():
    # the big chestnut that shoots up at the end (shown at 0.7): speed lines
    # trail below it, since it flies upwards
    size = 200
    body = nut("end", "normal", size * 0.7) + nut_face("proud", size * 0.7)
    trails = "".join(
        f'<path d="M{x},{y0} L{x},{y0 + ln}" fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round"/>'
        f'<path d="M{x},{y0} L{x},{y0 + ln}" fill="none" stroke="#fff3a0" stroke-width="3.5" stroke-linecap="round"/>'
        for x, y0, ln in ((60, 205, 50), (90, 215, 60), (130, 215, 60), (160, 205, 50), (110, 225, 50))
    )
    stars = sparkle(28, 60, 12, "#fff3a0") + sparkle(196, 90, 10, "#fff3a0") + sparkle(200, 30, 7, "#ffffff")
    return svg(220, 280, trails + place(10, 0, size, body) + stars)


def pictures():
    d = "res/play/kuri/"
    return {
        d + "0.png.svg": stage0(),
        d + "1.png.svg": stage1(),
        d + "2_normal.png.svg": ripe("normal", "happy"),
        d + "2_silver.png.svg": silver(),
        d + "2_rare.png.svg": rare(),
        d + "3.png.svg": over(),
        "res/play/kuri_end.png.svg": end_chestnut(),
    }


if __name__ == "__main__":
    main(pictures)
