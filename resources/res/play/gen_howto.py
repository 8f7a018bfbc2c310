#!/usr/bin/env python3
"""The how-to panel shown over the first play (320 x 480, full screen).

The OK button (res/play/btn_ok.png) is placed by the program at screen
(160, 295), i.e. y 162..208 here, so the card leaves that band free: how to
fling above it, what each chestnut is worth and the monthly quota below.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from svgkit import OUTLINE, main, svg, text  # noqa: E402
from playart import RARE_DEFS, burr, line, nut, nut_face, place, sparkle  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "dummy"))
from gen_dummy import pine_cone  # noqa: E402

L = line()
INK = "#4a2c17"


def icon_nut(uid, kind, x, y, size=28, face="happy"):
    return place(x, y, size, nut(uid, kind, size) + nut_face(face, size))


def fake_icon(x, y, size=28):
    # The play's own fake chestnut (the pine cone), as the help pages show it.
    doc = pine_cone()
    head = doc[: doc.index(">") + 1]
    return doc.replace(head, f'<svg x="{x}" y="{y}" width="{size}" height="{size}" viewBox="0 0 70 70">', 1)


def basket_icon(x, y, w=70, h=40):
    return (
        f'<path d="M{x},{y + 6} L{x + 6},{y + h} L{x + w - 6},{y + h} L{x + w},{y + 6} Z" fill="#c98f4a" {L}/>'
        f'<path d="M{x + 3},{y + 18} Q{x + w / 2},{y + 24} {x + w - 3},{y + 18} M{x + 4},{y + 30} Q{x + w / 2},{y + 36} {x + w - 4},{y + 30}" fill="none" stroke="#9c6630" stroke-width="2"/>'
        f'<ellipse cx="{x + w / 2}" cy="{y + 6}" rx="{w / 2}" ry="5" fill="#5a3818" {L}/>'
    )


def howto():
    out = ['<rect width="320" height="480" fill="#000000" opacity="0.45"/>']
    out.append(f'<rect x="12" y="14" width="296" height="452" rx="18" fill="#fff8e6" {L}/>')
    # title
    out.append(f'<rect x="92" y="4" width="136" height="36" rx="12" fill="#c8442a" {L}/>')
    out.append(text(160, 30, "玩法说明", 20, "#ffffff"))
    # how to fling
    out.append(text(160, 62, "按住熟了的栗子，甩进筐里！", 15, INK))
    out.append('<path d="M40,80 C80,66 130,68 150,80" fill="none" stroke="#7a5230" stroke-width="5" stroke-linecap="round"/>')
    out.append(icon_nut("h0", "normal", 64, 80, 40))
    out.append(
        '<path d="M112,100 C170,64 232,80 246,116" fill="none" stroke="#d8612a" stroke-width="3" '
        'stroke-dasharray="7 5" stroke-linecap="round"/>'
        f'<path d="M238,108 L247,121 L254,106" fill="none" stroke="#d8612a" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'
    )
    # a finger dragging
    out.append(f'<path d="M98,134 C100,120 106,114 112,118 L114,128 C122,126 128,130 126,140 L120,154 L98,154 Z" fill="#f4c9a0" {L}/>')
    out.append(text(164, 146, "拖一下再放手", 12, "#8a5a32"))
    out.append(basket_icon(212, 118))
    # worth of each kind
    out.append(f'<rect x="24" y="218" width="272" height="168" rx="12" fill="#f6e3b4" {L}/>')
    out.append(text(160, 240, "接住就能赚钱", 14, INK))
    rows = [
        (icon_nut("h1", "normal", 40, 248), "普通栗子", "+500"),
        (icon_nut("h2", "silver", 40, 275), "银栗子", "+1000"),
        (icon_nut("h3", "rare", 40, 302, face="proud") + sparkle(68, 306, 4, "#ff8fc8", width=1), "稀有栗子", "+2000"),
        (icon_nut("h4", "over", 40, 329, face="dizzy"), "熟过头的", "+100"),
        (fake_icon(40, 356), "假栗子", "-1000"),
    ]
    for i, (icon, name, worth) in enumerate(rows):
        y = 268 + 27 * i
        out.append(icon)
        out.append(text(84, y, name, 14, INK, anchor="start"))
        colour = "#c8442a" if worth.startswith("-") else "#3f7a2a"
        out.append(text(270, y + 1, worth, 17, colour, anchor="end", family="hand"))
    # combo and quota
    out.append(text(160, 410, "连续接住，连击越多奖金越多！", 13, INK))
    out.append(text(160, 432, "没接住或接到假栗子，连击清零", 12, "#8a5a32"))
    out.append(text(160, 456, "每月收入达不到目标，就结束啦", 13, "#c8442a"))
    return svg(320, 480, "".join(out), RARE_DEFS)


def pictures():
    return {"res/play/bg_howto.png.svg": howto()}


if __name__ == "__main__":
    main(pictures)
