"""Drawing parts shared by the play-screen picture generators.

Every part is drawn in its own 100 x 100 box and placed with place(); outlines
keep one weight (svgkit.STROKE design units) at any scale.
"""

from svgkit import OUTLINE, STROKE


def f(v):
    """Short number text for SVG attributes."""
    s = "%.2f" % v
    return s.rstrip("0").rstrip(".") if "." in s else s


def line(width=STROKE):
    return f'stroke="{OUTLINE}" stroke-width="{f(width)}" stroke-linejoin="round" stroke-linecap="round"'


def place(x, y, size, content, rotate=0, flip=False):
    """Content drawn in a 100 box, scaled to `size` with its top-left at (x, y)."""
    s = size / 100
    rot = f" rotate({f(rotate)} 50 50)" if rotate else ""
    fl = " translate(100 0) scale(-1 1)" if flip else ""
    return f'<g transform="translate({f(x)} {f(y)}) scale({f(s)}){rot}{fl}">{content}</g>'


def stroke_in(size):
    """The outline width inside a part placed at `size`."""
    return STROKE * 100 / size


BODY = "M50,8 C60,18 93,36 93,64 C93,84 75,95 50,95 C25,95 7,84 7,64 C7,36 40,18 50,8 Z"

NUT_COLOURS = {
    "normal": dict(fill="#9a5226", shade="#7a3d1a", base="#ecd3a0", shine="#c98150", tip="#d9b98a"),
    "silver": dict(fill="#b9c3cc", shade="#7d8995", base="#f1f4f7", shine="#ffffff", tip="#e3e8ec"),
    "rare": dict(fill="url(#rareBody)", shade="#c07a12", base="#fff0b0", shine="#fffbe6", tip="#fff3c4"),
    "over": dict(fill="#5b3016", shade="#3a1c0c", base="#a88d62", shine="#7a4a2a", tip="#8f7a58"),
}

RARE_DEFS = (
    '<linearGradient id="rareBody" x1="0" y1="0" x2="1" y2="1">'
    '<stop offset="0" stop-color="#ffe27a"/><stop offset="0.45" stop-color="#f5b630"/>'
    '<stop offset="0.75" stop-color="#f39a3a"/><stop offset="1" stop-color="#e8789a"/></linearGradient>'
)


def nut(uid, kind="normal", size=60):
    """A chestnut in the 100 box (drawn with outline weight for `size`)."""
    c = NUT_COLOURS[kind]
    sw = stroke_in(size)
    out = [f'<clipPath id="nc{uid}"><path d="{BODY}"/></clipPath>', f'<path d="{BODY}" fill="{c["fill"]}"/>']
    out.append(f'<g clip-path="url(#nc{uid})">')
    out.append(f'<path d="M70,20 C96,40 100,80 70,100 L110,100 L110,10 Z" fill="{c["shade"]}" opacity="0.55"/>')
    out.append(f'<path d="M0,76 Q50,66 100,76 L100,100 L0,100 Z" fill="{c["base"]}"/>')
    for x, y in ((24, 84), (34, 88), (44, 83), (54, 88), (64, 84), (74, 87), (30, 92), (50, 93), (68, 92)):
        out.append(f'<circle cx="{x}" cy="{y}" r="1.5" fill="{c["shade"]}" opacity="0.5"/>')
    out.append(f'<path d="M0,76 Q50,66 100,76" fill="none" {line(sw * 0.7)}/>')
    if kind == "silver":
        # metallic bands
        out.append('<path d="M8,46 Q50,30 92,46 L92,52 Q50,38 8,52 Z" fill="#ffffff" opacity="0.55"/>')
        out.append('<path d="M8,60 Q50,48 92,60 L92,63 Q50,52 8,63 Z" fill="#e8eef3" opacity="0.6"/>')
    if kind == "rare":
        out.append('<path d="M8,44 Q50,26 92,44 L92,50 Q50,34 8,50 Z" fill="#ffffff" opacity="0.45"/>')
    if kind == "over":
        # cracks and a bruise
        out.append(f'<path d="M62,30 l-6,10 l7,6 l-5,10" fill="none" {line(sw * 0.8)}/>')
        out.append('<ellipse cx="30" cy="54" rx="10" ry="7" fill="#2e160a" opacity="0.5"/>')
    out.append("</g>")
    out.append(f'<path d="M27,42 Q33,28 45,20" fill="none" stroke="{c["shine"]}" stroke-width="6" stroke-linecap="round"/>')
    out.append(f'<path d="{BODY}" fill="none" {line(sw)}/>')
    out.append(f'<path d="M46,11 L50,2 L54,11 Z" fill="{c["tip"]}" {line(sw)}/>')
    return "".join(out)


def nut_face(kind, size=60, cx=50, y=56):
    """Small faces for the chestnuts on the tree."""
    sw = stroke_in(size)
    l, r = cx - 13, cx + 13
    if kind == "happy":
        return (
            f'<ellipse cx="{l}" cy="{y}" rx="4.5" ry="5.5" fill="{OUTLINE}"/><ellipse cx="{r}" cy="{y}" rx="4.5" ry="5.5" fill="{OUTLINE}"/>'
            f'<circle cx="{l - 1.5}" cy="{y - 2}" r="1.8" fill="#fff"/><circle cx="{r - 1.5}" cy="{y - 2}" r="1.8" fill="#fff"/>'
            f'<path d="M{cx - 6},{y + 8} q6,7 12,0" fill="none" {line(sw)}/>'
            f'<ellipse cx="{l - 8}" cy="{y + 8}" rx="6" ry="3.5" fill="#f08a6a" opacity="0.7"/>'
            f'<ellipse cx="{r + 8}" cy="{y + 8}" rx="6" ry="3.5" fill="#f08a6a" opacity="0.7"/>'
        )
    if kind == "proud":
        return (
            f'<path d="M{l - 5},{y} q5,-6 10,0 M{r - 5},{y} q5,-6 10,0" fill="none" {line(sw * 1.2)}/>'
            f'<path d="M{cx - 8},{y + 7} q8,10 16,0 z" fill="#c8442a" {line(sw)}/>'
            f'<ellipse cx="{l - 8}" cy="{y + 8}" rx="6" ry="3.5" fill="#f08a6a" opacity="0.8"/>'
            f'<ellipse cx="{r + 8}" cy="{y + 8}" rx="6" ry="3.5" fill="#f08a6a" opacity="0.8"/>'
        )
    if kind == "dizzy":
        return (
            f'<path d="M{l - 5},{y - 5} l10,10 M{l + 5},{y - 5} l-10,10 M{r - 5},{y - 5} l10,10 M{r + 5},{y - 5} l-10,10 '
            f'M{cx - 9},{y + 12} q4.5,-5 9,0 q4.5,5 9,0" fill="none" stroke="#f3e2bd" stroke-width="{f(sw * 1.2)}" stroke-linecap="round"/>'
        )
    raise ValueError(kind)


def sparkle(x, y, r, colour="#fffbe0", outline=True, width=1.2):
    """A four-pointed star centred at (x, y)."""
    q = r * 0.28
    d = (
        f"M{f(x)},{f(y - r)} Q{f(x + q)},{f(y - q)} {f(x + r)},{f(y)} Q{f(x + q)},{f(y + q)} {f(x)},{f(y + r)} "
        f"Q{f(x - q)},{f(y + q)} {f(x - r)},{f(y)} Q{f(x - q)},{f(y - q)} {f(x)},{f(y - r)} Z"
    )
    st = line(width) if outline else 'stroke="none"'
    return f'<path d="{d}" fill="{colour}" {st}/>'


def burr(cx, cy, r, spikes=22, spike=None, fill="#8fb34a", dark="#6d8f2e", width=STROKE):
    """A green spiky chestnut burr: a ball with a ring of spines."""
    import math

    spike = spike if spike is not None else r * 0.45
    pts = []
    for i in range(spikes * 2):
        a = math.pi * 2 * i / (spikes * 2)
        rr = r + spike if i % 2 == 0 else r * 0.92
        pts.append(f"{f(cx + rr * math.cos(a))},{f(cy + rr * math.sin(a))}")
    star = f'<polygon points="{" ".join(pts)}" fill="{dark}" {line(width)}/>'
    ball = f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}" {line(width)}/>'
    marks = []
    for i in range(9):
        a = math.pi * 2 * i / 9 + 0.3
        rr = r * (0.45 if i % 2 else 0.7)
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a)
        marks.append(f"M{f(x - 2)},{f(y - 2)} l4,4 M{f(x + 2)},{f(y - 2)} l-4,4")
    cross = f'<path d="{" ".join(marks)}" fill="none" stroke="{dark}" stroke-width="{f(width * 0.7)}" stroke-linecap="round"/>'
    shine = f'<path d="M{f(cx - r * 0.55)},{f(cy - r * 0.1)} Q{f(cx - r * 0.5)},{f(cy - r * 0.55)} {f(cx - r * 0.1)},{f(cy - r * 0.62)}" fill="none" stroke="#c4dc84" stroke-width="{f(width * 1.6)}" stroke-linecap="round"/>'
    return star + ball + cross + shine


def stem(cx, top, bottom, leaf=True, width=STROKE):
    """The short stalk a chestnut hangs from, with a small leaf."""
    out = f'<path d="M{f(cx)},{f(top)} L{f(cx)},{f(bottom)}" fill="none" stroke="{OUTLINE}" stroke-width="{f(width * 2)}" stroke-linecap="round"/>'
    out += f'<path d="M{f(cx)},{f(top)} L{f(cx)},{f(bottom)}" fill="none" stroke="#7a5230" stroke-width="{f(width * 0.8)}" stroke-linecap="round"/>'
    if leaf:
        y = top + (bottom - top) * 0.35
        out += (
            f'<path d="M{f(cx)},{f(y)} C{f(cx + 6)},{f(y - 8)} {f(cx + 16)},{f(y - 6)} {f(cx + 19)},{f(y - 2)} '
            f'C{f(cx + 13)},{f(y + 5)} {f(cx + 5)},{f(y + 4)} {f(cx)},{f(y)} Z" fill="#7fa640" {line(width * 0.8)}/>'
            f'<path d="M{f(cx + 2)},{f(y)} Q{f(cx + 10)},{f(y - 3)} {f(cx + 16)},{f(y - 2)}" fill="none" stroke="#5d7e2a" stroke-width="0.8"/>'
        )
    return out


# The old man, drawn in a 180 x 180 box: head and raised arms in the upper
# part, so what shows above the basket reads at once.
SKIN = "#f4c9a0"
OUTFITS = {
    # work shirt with suspenders, straw hat with a red band
    "farmer": dict(shirt="#4e7a2a", shirt_dark="#3b5e1f", trim="#c8442a", band="#c8442a", hat="#f2c14e"),
    # festival coat in indigo with a white collar band, blue hat band
    "festival": dict(shirt="#2f4f8f", shirt_dark="#223a6b", trim="#ffffff", band="#2f6fbf", hat="#f2c14e"),
}


def oyaji(pose, outfit):
    o = OUTFITS[outfit]
    L = line()
    out = []
    # body
    out.append(f'<path d="M42,180 C42,122 58,102 90,102 C122,102 138,122 138,180 Z" fill="{o["shirt"]}" {L}/>')
    if outfit == "farmer":
        out.append(f'<path d="M70,114 L66,180 M110,114 L114,180" fill="none" stroke="{o["trim"]}" stroke-width="6"/>')
        out.append(f'<path d="M70,114 L66,180 M110,114 L114,180" fill="none" {line(1)}/>')
        out.append(f'<path d="M78,114 L90,128 L102,114" fill="#ffffff" {L}/>')
    else:
        # coat collar band crossing the chest, with a crest circle
        out.append(f'<path d="M74,114 L100,180 L112,180 L86,114 Z" fill="{o["trim"]}" {L}/>')
        out.append(f'<path d="M106,114 L82,180 L70,180 L94,114 Z" fill="{o["trim"]}" {L}/>')
        out.append(f'<circle cx="122" cy="150" r="9" fill="none" stroke="#ffffff" stroke-width="3"/>')
        out.append(f'<text x="122" y="155" font-family="WenQuanYi Micro Hei" font-size="12" font-weight="bold" text-anchor="middle" fill="#ffffff">栗</text>')
    # arms by pose
    arm = f'fill="{o["shirt"]}" {L}'
    hand = f'fill="{SKIN}" {L}'
    if pose == 0:  # welcoming: both arms open wide
        out.append(f'<path d="M48,128 C30,126 18,112 12,96 L24,90 C30,104 40,112 54,114 Z" {arm}/>')
        out.append(f'<path d="M132,128 C150,126 162,112 168,96 L156,90 C150,104 140,112 126,114 Z" {arm}/>')
        out.append(f'<circle cx="16" cy="88" r="9" {hand}/><circle cx="164" cy="88" r="9" {hand}/>')
    elif pose == 1:  # cross: both fists shaken up beside the head
        out.append(f'<path d="M48,128 C34,124 26,104 28,80 L40,80 C40,100 44,110 56,114 Z" {arm}/>')
        out.append(f'<path d="M132,128 C146,124 154,104 152,80 L140,80 C140,100 136,110 124,114 Z" {arm}/>')
        out.append(f'<circle cx="34" cy="74" r="10" {hand}/><circle cx="146" cy="74" r="10" {hand}/>')
        out.append(f'<path d="M28,72 l10,0 M28,77 l10,0 M142,72 l10,0 M142,77 l10,0" fill="none" {line(1)}/>')
        out.append(f'<path d="M14,62 l-6,-4 M12,74 l-8,0 M166,62 l6,-4 M168,74 l8,0" fill="none" {line(1.6)}/>')
    else:  # pleased: one arm up with a thumbs-up, the other waving
        out.append(f'<path d="M132,128 C150,120 158,100 156,78 L144,78 C144,98 138,110 126,114 Z" {arm}/>')
        out.append(f'<path d="M141,70 C141,60 147,58 150,64 L151,72 C158,72 160,78 158,84 L140,86 Z" {hand}/>')
        out.append(f'<path d="M48,128 C32,124 22,110 20,94 L32,92 C34,104 42,112 54,114 Z" {arm}/>')
        out.append(f'<circle cx="25" cy="88" r="9" {hand}/>')
    # head
    out.append(f'<ellipse cx="56" cy="78" rx="8" ry="11" fill="{SKIN}" {L}/>')
    out.append(f'<ellipse cx="124" cy="78" rx="8" ry="11" fill="{SKIN}" {L}/>')
    out.append(f'<path d="M58,76 C58,40 122,40 122,76 C122,108 58,108 58,76 Z" fill="{SKIN}" {L}/>')
    # side hair
    out.append(f'<path d="M60,64 C52,62 52,82 58,86 M120,64 C128,62 128,82 122,86" fill="#eeeeee" {L}/>')
    # hat
    out.append(f'<ellipse cx="90" cy="46" rx="54" ry="11" fill="{o["hat"]}" {L}/>')
    out.append(f'<path d="M62,46 C62,10 118,10 118,46 Z" fill="{o["hat"]}" {L}/>')
    out.append(f'<path d="M63,35 C78,39 102,39 117,35 L118,45 C102,49 78,49 62,45 Z" fill="{o["band"]}" {L}/>')
    out.append('<path d="M70,30 q6,-12 16,-16 M96,14 q10,2 14,12" fill="none" stroke="#d9a43a" stroke-width="1.5"/>')
    # face by pose
    brows_white = 'fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"'
    if pose == 1:
        out.append(f'<path d="M66,60 l14,6 M114,60 l-14,6" {brows_white}/><path d="M66,60 l14,6 M114,60 l-14,6" fill="none" {line(1.2)}/>')
        out.append(f'<ellipse cx="77" cy="72" rx="3.5" ry="4" fill="{OUTLINE}"/><ellipse cx="103" cy="72" rx="3.5" ry="4" fill="{OUTLINE}"/>')
        out.append('<path d="M84,56 l4,4 M92,60 l4,-4" fill="none" stroke="#c8442a" stroke-width="2.2" stroke-linecap="round"/>')
    else:
        out.append(f'<path d="M66,62 l12,-3 M102,59 l12,3" {brows_white}/><path d="M66,62 l12,-3 M102,59 l12,3" fill="none" {line(1.2)}/>')
        out.append(f'<path d="M70,72 q5,-5 10,0 M100,72 q5,-5 10,0" fill="none" {L}/>')
    out.append(f'<ellipse cx="90" cy="80" rx="7" ry="6" fill="#e8a07a" {L}/>')
    # moustache and mouth
    if pose == 1:
        out.append(f'<path d="M82,96 q8,-6 16,0" fill="none" {L}/>')
    else:
        out.append(f'<path d="M80,93 q10,12 20,0 z" fill="#c8442a" {L}/>')
    out.append(
        f'<path d="M90,87 C80,81 68,86 64,96 C74,94 82,93 90,90 C98,93 106,94 116,96 C112,86 100,81 90,87 Z" fill="#ffffff" {L}/>'
    )
    out.append('<ellipse cx="67" cy="84" rx="6" ry="3.5" fill="#f08a6a" opacity="0.6"/>')
    out.append('<ellipse cx="113" cy="84" rx="6" ry="3.5" fill="#f08a6a" opacity="0.6"/>')
    if pose == 1:
        # steam of anger beside the head
        out.append(f'<path d="M138,40 q6,-6 0,-12 q-6,-6 0,-12 M148,48 q6,-6 0,-12 q-6,-6 0,-12" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>')
        out.append(f'<path d="M138,40 q6,-6 0,-12 q-6,-6 0,-12 M148,48 q6,-6 0,-12 q-6,-6 0,-12" fill="none" {line(1)}/>')
    if pose == 2:
        out.append(sparkle(30, 60, 8, "#fff3a0") + sparkle(150, 40, 6, "#fff3a0"))
    return "".join(out)
