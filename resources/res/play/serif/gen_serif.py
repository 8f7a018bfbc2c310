#!/usr/bin/env python3
"""The tree's speech lines (120 x 64), shown beside its angry face.

0 (left of the trunk, screen centre (67, 175)): an over-ripe chestnut was caught.
1 (right, (252, 175)): a fake chestnut was caught.
2 (right, same place): the rare chestnut was caught.
The tails point at the face on the trunk (screen ~(165, 150)).
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
from svgkit import main, svg, text  # noqa: E402
from playart import line  # noqa: E402

L = line()


def bubble(words, colour, side, size=18, fill="#ffffff"):
    if side == "left":  # body on the left, tail to the right
        body = "M10,4 L100,4 Q112,4 112,16 L112,30 L120,46 L106,40 Q102,52 92,52 L10,52 Q2,52 2,42 L2,14 Q2,4 10,4 Z"
        cx = 57
    else:
        body = "M20,4 L110,4 Q118,4 118,14 L118,42 Q118,52 110,52 L28,52 Q18,52 14,40 L0,46 L8,30 L8,16 Q8,4 20,4 Z"
        cx = 63
    return svg(120, 64, f'<path d="{body}" fill="{fill}" {L}/>' + text(cx, 35, words, size, colour))


def pictures():
    return {
        "res/play/serif/0.png.svg": bubble("熟过头啦！", "#8a3b1a", "left"),
        "res/play/serif/1.png.svg": bubble("那是假的！", "#c8442a", "right"),
        "res/play/serif/2.png.svg": bubble("我的宝贝！", "#b8860b", "right", fill="#fff6c8"),
    }


if __name__ == "__main__":
    main(pictures)
