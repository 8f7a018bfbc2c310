#!/usr/bin/env python3
"""The chestnut tree of the play screen and its three faces.

330 x 400, centred on the screen at (165, 205): it spans x 0..330 and
y 5..405 of the 320 x 480 screen. The crown sits behind the eight chestnut
spots (hanging points between y 249 and 377); the face is on the trunk at
screen height ~165, between the two speech-line places (67, 175) and
(252, 175). The three faces share everything else, so they can be swapped on
one sprite.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from svgkit import OUTLINE, main, svg  # noqa: E402
from playart import line  # noqa: E402

W, H = 330, 400
L = line()

# Leaf clumps (cx, cy, r) of the crown, picture coordinates.
CLUMPS = [
    (165, 82, 76), (80, 105, 62), (250, 100, 64), (35, 160, 42), (298, 160, 40),
    (115, 58, 52), (215, 56, 52), (165, 158, 68), (95, 175, 52), (238, 175, 52),
    (52, 110, 44), (282, 110, 44), (165, 46, 42),
]
# Lighter clumps for depth, drawn over the base tone.
LIGHT = [(140, 62, 36), (230, 80, 32), (75, 95, 30), (170, 130, 30), (283, 140, 22), (40, 150, 20)]


def crown():
    # outline only around the silhouette: stroked circles, then fill over them
    out = ["".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#c9962c" {line(4)}/>' for x, y, r in CLUMPS)]
    out.append("".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#d9a43a"/>' for x, y, r in CLUMPS))
    out.append("".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#e8bd52"/>' for x, y, r in LIGHT))
    # the shaded underside
    out.append('<path d="M45,192 Q165,245 290,192 Q240,222 165,224 Q90,222 45,192 Z" fill="#b07d22" opacity="0.6"/>')
    # scattered red and orange leaves
    leaves = [(60, 60, "#d8612a"), (200, 20, "#c8442a"), (280, 60, "#d8612a"), (120, 130, "#c8442a"),
              (230, 125, "#e07a2a"), (30, 120, "#c8442a"), (310, 175, "#e07a2a"), (100, 20, "#e07a2a"),
              (170, 95, "#d8612a"), (250, 200, "#c8442a"), (80, 200, "#d8612a")]
    for x, y, c in leaves:
        out.append(f'<path d="M{x},{y} q6,-8 12,0 q-6,8 -12,0 Z" fill="{c}" {line(1.2)}/>')
    return "".join(out)


def trunk():
    out = []
    # branches reaching into the crown
    out.append(f'<path d="M150,215 C130,180 100,170 70,160 L74,150 C104,158 130,165 152,190 Z" fill="#8a5a32" {L}/>')
    out.append(f'<path d="M182,215 C200,180 230,168 262,158 L258,148 C228,156 200,165 180,190 Z" fill="#8a5a32" {L}/>')
    out.append(
        f'<path d="M116,400 C124,360 126,300 124,200 L206,200 C204,300 206,360 214,400 Z" fill="#8a5a32" {L}/>'
    )
    # bark lines
    out.append('<path d="M142,300 q-4,30 0,60 M190,290 q4,30 0,70 M150,205 q-3,14 0,24 M182,206 q3,12 0,22" '
               'fill="none" stroke="#6a4224" stroke-width="2" stroke-linecap="round"/>')
    out.append('<path d="M134,292 C132,320 134,350 132,390" fill="none" stroke="#a8744a" stroke-width="5" stroke-linecap="round"/>')
    return "".join(out)


FACE_Y = 256  # screen height ~150


def face(kind):
    y = FACE_Y
    eye_l, eye_r = 150, 181
    dark = OUTLINE
    out = []
    if kind == "normal":
        out.append(f'<ellipse cx="{eye_l}" cy="{y}" rx="5" ry="6.5" fill="{dark}"/><ellipse cx="{eye_r}" cy="{y}" rx="5" ry="6.5" fill="{dark}"/>')
        out.append(f'<circle cx="{eye_l - 1.5}" cy="{y - 2.5}" r="2" fill="#fff"/><circle cx="{eye_r - 1.5}" cy="{y - 2.5}" r="2" fill="#fff"/>')
        out.append(f'<path d="M156,{y + 16} q9,9 18,0" fill="none" {line(2.4)}/>')
        out.append(f'<ellipse cx="140" cy="{y + 13}" rx="6" ry="3.5" fill="#e0785a" opacity="0.7"/>'
                   f'<ellipse cx="191" cy="{y + 13}" rx="6" ry="3.5" fill="#e0785a" opacity="0.7"/>')
    elif kind == "angry":
        out.append(f'<path d="M140,{y - 13} l16,7 M191,{y - 13} l-16,7" fill="none" {line(3.4)}/>')
        out.append(f'<ellipse cx="{eye_l}" cy="{y + 1}" rx="5" ry="5" fill="{dark}"/><ellipse cx="{eye_r}" cy="{y + 1}" rx="5" ry="5" fill="{dark}"/>')
        out.append(f'<path d="M152,{y + 24} q13,-12 26,0 z" fill="#7a2a18" {line(2.4)}/>')
        out.append(f'<path d="M156,{y + 20} l4,3 l4,-3 l4,3 l4,-3 l4,3" fill="none" stroke="#fff" stroke-width="1.6"/>')
        out.append(f'<ellipse cx="140" cy="{y + 12}" rx="7" ry="4" fill="#e0442a" opacity="0.8"/>'
                   f'<ellipse cx="191" cy="{y + 12}" rx="7" ry="4" fill="#e0442a" opacity="0.8"/>')
        # anger mark on the trunk above the face
        out.append(f'<path d="M188,{y - 30} q4,4 8,0 M188,{y - 22} q4,-4 8,0 M186,{y - 28} q4,4 0,8 M198,{y - 28} q-4,4 0,8" '
                   f'fill="none" stroke="#e0302a" stroke-width="3" stroke-linecap="round"/>')
    elif kind == "laugh":
        out.append(f'<path d="M143,{y + 2} q7,-10 14,0 M174,{y + 2} q7,-10 14,0" fill="none" {line(3)}/>')
        out.append(f'<path d="M150,{y + 12} q15,24 30,0 z" fill="#7a2a18" {line(2.4)}/>')
        out.append(f'<path d="M156,{y + 22} q9,6 18,0 q-9,-4 -18,0 z" fill="#e8705a"/>')
        out.append(f'<ellipse cx="139" cy="{y + 12}" rx="7" ry="4" fill="#f08a6a" opacity="0.9"/>'
                   f'<ellipse cx="192" cy="{y + 12}" rx="7" ry="4" fill="#f08a6a" opacity="0.9"/>')
        # happy lines beside the head
        out.append(f'<path d="M122,{y - 14} l-8,-6 M120,{y} l-10,0 M209,{y - 14} l8,-6 M211,{y} l10,0" '
                   f'fill="none" stroke="#fff3a0" stroke-width="3" stroke-linecap="round"/>')
    return "".join(out)


def tree(kind):
    # the face is drawn at 1.45x about its centre so it reads at phone size
    c = f"165.5 {FACE_Y + 6}"
    big = f'<g transform="translate({c}) scale(1.45) translate(-{c.replace(" ", " -")})">{face(kind)}</g>'
    return svg(W, H, trunk() + crown() + big)


def pictures():
    return {f"res/play/tree_{k}.png.svg": tree(k) for k in ("normal", "angry", "laugh")}


if __name__ == "__main__":
    main(pictures)
