#!/usr/bin/env python3
"""The old man's speech balloons: the start, one per month that begins, the end.

All 300 x 240 (they are swapped on one sprite), centred on the screen at
(160, 330) (the end one at (160, 305)); the tail points down at the old man's
head. The program writes the quota in dark grey 60 to 80 units below the
centre (here y ~150..210), so that band of the body is left empty.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from svgkit import main, svg, text  # noqa: E402
from playart import f, line, sparkle  # noqa: E402

W, H = 300, 240
L = line()
INK = "#4a2c17"

# Body: a rounded cloud from y 62 to 222 with the tail to (150, 238).
BODY = (
    "M40,70 C70,56 230,56 260,70 C286,82 292,110 290,142 C288,184 276,216 240,220 "
    "L166,222 L150,238 L140,222 L60,220 C24,216 12,184 10,142 C8,110 14,82 40,70 Z"
)
# Angry body: jagged edge.
JAGGED = (
    "M20,70 L50,76 L70,58 L98,72 L126,56 L150,72 L176,56 L202,72 L230,58 L250,76 L282,68 "
    "L278,100 L294,122 L280,146 L292,172 L272,190 L280,216 L240,212 L216,226 L168,214 L150,238 "
    "L138,214 L90,226 L66,212 L24,216 L30,190 L8,170 L22,146 L6,120 L24,98 Z"
)

SEASON_ACCENT = {  # month -> colour of the title, by season
    **{m: "#d8588a" for m in (3, 4, 5)},
    **{m: "#3f9150" for m in (6, 7, 8)},
    **{m: "#d8612a" for m in (9, 10, 11)},
    **{m: "#2f6fbf" for m in (12, 1, 2)},
}


def balloon(body, fill, content):
    return svg(W, H, f'<path d="{body}" fill="{fill}" {L}/>' + content)


def amount_band():
    # a faint band under the quota the program writes
    return '<rect x="60" y="150" width="180" height="56" rx="14" fill="#ffffff" opacity="0.55"/>'


def start():
    c = text(150, 104, "开始收栗子啦！", 26, INK)
    c += text(150, 136, "本月目标", 16, "#8a5a32")
    c += sparkle(34, 88, 9, "#f2c14e") + sparkle(268, 92, 7, "#f2c14e")
    return balloon(BODY, "#fff8e6", amount_band() + c)


def month(m):
    accent = SEASON_ACCENT[m]
    c = text(150, 110, f'<tspan font-family="Comic Neue" font-size="44">{m}</tspan>月', 34, accent)
    c += text(150, 138, "过关！新的目标", 15, "#8a5a32")
    confetti = [(36, 90, "#f2c14e"), (264, 92, "#d8588a"), (50, 120, "#6dbb4f"), (254, 124, "#2f6fbf"),
                (78, 78, "#d8612a"), (224, 80, "#f2c14e")]
    deco = "".join(f'<rect x="{x}" y="{y}" width="8" height="5" rx="1" fill="{col}" transform="rotate({(x * 7) % 60 - 30} {x + 4} {y + 2})"/>'
                   for x, y, col in confetti)
    return balloon(BODY, "#fffbe8", deco + amount_band() + c)


def angry():
    c = text(150, 120, "没达到目标！", 28, "#ffffff")
    c += text(150, 156, "今天就收工吧……", 17, "#ffe7c8")
    c += (
        f'<path d="M240,96 q6,6 12,0 M240,108 q6,-6 12,0 M236,99 q6,6 0,12 M256,99 q-6,6 0,12" '
        'fill="none" stroke="#fff3a0" stroke-width="3" stroke-linecap="round"/>'
    )
    return balloon(JAGGED, "#d8482e", c)


def pictures():
    out = {"res/play/f_start.png.svg": start(), "res/play/f_angry.png.svg": angry()}
    for m in range(1, 13):
        out[f"res/play/f_ok_{m}.png.svg"] = month(m)
    return out


if __name__ == "__main__":
    main(pictures)
