#!/usr/bin/env python3
"""Draws the collection entries: one chestnut character per catalogue entry
and the number plate shown on its card.

Writes, under OUTDIR (mirroring the resources tree):
  res/result/kuri/N.png.svg       normal entries 0-14 and 99  (107 x 107)
  res/result/ura_kuri/N.png.svg   hidden entries 0-11 and 99  (107 x 107)
  res/collection/num/N.png.svg    number plates, normal       (48 x 48)
  res/collection/ura_num/N.png.svg number plates, hidden      (48 x 48)

Usage: gen_entries.py OUTDIR | gen_entries.py --list

Looks of the normal entries (collection_data.plist):
   0  plain chestnut, the everyday one, happy smile
   1  chestnut wearing a green leaf as a hat
   2  sleepy chestnut in a striped nightcap, eyes closed, "z"
   3  chestnut holding a red maple leaf
   4  scholar chestnut with round glasses and a book
   5  farmer chestnut in a little straw hat with a red band
   6  chestnut with a long orange scarf blowing in the wind
   7  silver chestnut, silver-blue shine and sparkles
   8  golden chestnut with a small crown, sparkles
   9  roasted chestnut, dark and cracked open, steam rising
  10  festival chestnut with a white headband and a fan
  11  twin chestnuts, two small ones side by side
  12  baby chestnut still half inside its green spiky burr
  13  chestnut sheltering under a red-capped mushroom
  14  shy chestnut with a pink ribbon bow, blushing

Looks of the hidden entries (ura_collection_data.plist):
   0  giant chestnut, filling the picture, proud grin
   1  ninja chestnut with a dark mask and a tied cloth
   2  ghost chestnut, pale and wavy, floating
   3  astronaut chestnut in a glass helmet with a star
   4  winter chestnut with a snow cap and earmuffs
   5  wizard chestnut in a pointed purple hat with stars
   6  rainbow chestnut with seven coloured stripes
   7  pirate chestnut with an eye patch and a bandana
   8  angry burr chestnut, the spiky husk as its body
   9  angel chestnut with a halo and small wings
  10  little devil chestnut with horns and a pointed tail
  11  cake chestnut sitting on a swirl of cream

  99  (both) the old farmer's portrait, for his own card
"""

import os
import sys

OUTLINE = "#4a2c17"
W = 2  # outline weight in design units

# Picture-wide transform: the 100 x 100 chestnut box placed in 107 x 107.
S = 0.85
OX = 53.5 - 50 * S
OY = 14.0
SW = W / S  # outline weight inside the scaled group

BODY = "M50,8 C60,18 93,36 93,64 C93,84 75,95 50,95 C25,95 7,84 7,64 C7,36 40,18 50,8 Z"

NORMAL = [
    "plain", "leaf_hat", "sleepy", "maple", "scholar", "farmer", "scarf",
    "silver", "golden", "roasted", "festival", "twins", "burr_baby",
    "mushroom", "ribbon",
]
HIDDEN = [
    "giant", "ninja", "ghost", "astronaut", "winter", "wizard", "rainbow",
    "pirate", "burr_angry", "angel", "devil", "cake",
]


def f(v):
    """Short number text."""
    s = "%.2f" % v
    return s.rstrip("0").rstrip(".") if "." in s else s


def stroke(width=None):
    return 'stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
        OUTLINE, f(width if width is not None else SW))


# ---------------------------------------------------------------- parts


def body(uid, fill="#9a5226", shade="#7a3d1a", base="#ecd3a0", shine="#c98150",
         tip="#d9b98a", with_base=True):
    """The chestnut body in the 100 box; uid keeps clip ids unique."""
    out = []
    out.append('<clipPath id="c%s"><path d="%s"/></clipPath>' % (uid, BODY))
    out.append('<path d="%s" fill="%s"/>' % (BODY, fill))
    out.append('<g clip-path="url(#c%s)">' % uid)
    # shade on the right side
    out.append('<path d="M70,20 C96,40 100,80 70,100 L110,100 L110,10 Z" fill="%s" opacity="0.55"/>' % shade)
    if with_base:
        out.append('<path d="M0,76 Q50,66 100,76 L100,100 L0,100 Z" fill="%s"/>' % base)
        for x, y in ((24, 84), (34, 88), (44, 83), (54, 88), (64, 84), (74, 87), (30, 92), (50, 93), (68, 92)):
            out.append('<circle cx="%d" cy="%d" r="1.3" fill="%s" opacity="0.5"/>' % (x, y, shade))
        out.append('<path d="M0,76 Q50,66 100,76" fill="none" %s/>' % stroke(SW * 0.7))
    out.append('</g>')
    out.append('<path d="M27,42 Q33,28 45,20" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % shine)
    out.append('<path d="%s" fill="none" %s/>' % (BODY, stroke()))
    out.append('<path d="M46,11 L50,2 L54,11 Z" fill="%s" %s/>' % (tip, stroke()))
    return "".join(out)


def eyes(kind="open", y=54, dx=12, cx=50):
    l, r = cx - dx, cx + dx
    if kind == "open":
        return "".join(
            '<ellipse cx="%s" cy="%s" rx="4.2" ry="5" fill="%s"/>'
            '<circle cx="%s" cy="%s" r="1.6" fill="#fff"/>' % (f(x), f(y), OUTLINE, f(x - 1.3), f(y - 1.8))
            for x in (l, r))
    if kind == "closed":  # content arcs
        return "".join('<path d="M%s,%s q4,-5 8,0" fill="none" %s/>' % (f(x - 4), f(y), stroke())
                       for x in (l, r))
    if kind == "sleep":  # downward arcs
        return "".join('<path d="M%s,%s q4,4 8,0" fill="none" %s/>' % (f(x - 4), f(y), stroke())
                       for x in (l, r))
    if kind == "wink":
        return (eyes("open", y, dx, cx).split("<ellipse", 2)[0] +
                '<ellipse cx="%s" cy="%s" rx="4.2" ry="5" fill="%s"/><circle cx="%s" cy="%s" r="1.6" fill="#fff"/>'
                % (f(l), f(y), OUTLINE, f(l - 1.3), f(y - 1.8)) +
                '<path d="M%s,%s q4,-5 8,0" fill="none" %s/>' % (f(r - 4), f(y), stroke()))
    if kind == "angry":
        return (eyes("open", y + 1, dx, cx) +
                '<path d="M%s,%s l9,4 M%s,%s l-9,4" fill="none" %s/>' % (
                    f(l - 6), f(y - 9), f(r + 6), f(y - 9), stroke(SW * 1.3)))
    if kind == "dot":
        return "".join('<circle cx="%s" cy="%s" r="3.2" fill="%s"/>' % (f(x), f(y), OUTLINE) for x in (l, r))
    raise ValueError(kind)


def mouth(kind="smile", y=64, cx=50):
    if kind == "smile":
        return '<path d="M%s,%s q5,6 10,0" fill="none" %s/>' % (f(cx - 5), f(y), stroke())
    if kind == "grin":
        return '<path d="M%s,%s q8,10 16,0 z" fill="#c8442a" %s/>' % (f(cx - 8), f(y - 1), stroke())
    if kind == "o":
        return '<ellipse cx="%s" cy="%s" rx="3" ry="3.6" fill="#7a2a18" %s/>' % (f(cx), f(y + 1), stroke(SW * 0.8))
    if kind == "flat":
        return '<path d="M%s,%s h8" fill="none" %s/>' % (f(cx - 4), f(y + 1), stroke())
    if kind == "frown":
        return '<path d="M%s,%s q5,-5 10,0" fill="none" %s/>' % (f(cx - 5), f(y + 3), stroke())
    if kind == "teeth":
        return ('<path d="M%s,%s h16 v5 h-16 z" fill="#fff" %s/>' % (f(cx - 8), f(y - 1), stroke()) +
                '<path d="M%s,%s v5 M%s,%s v5 M%s,%s v5" %s/>' % (
                    f(cx - 3), f(y - 1), f(cx + 1), f(y - 1), f(cx + 5), f(y - 1), stroke(SW * 0.6)))
    raise ValueError(kind)


def cheeks(y=62, dx=21, cx=50, color="#f08a6a", op=0.7):
    return "".join('<ellipse cx="%s" cy="%s" rx="5" ry="3" fill="%s" opacity="%s"/>' % (
        f(x), f(y), color, f(op)) for x in (cx - dx, cx + dx))


def sparkle(x, y, r, color="#fff6c8"):
    return ('<path d="M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" fill="%s" %s/>' % (
        f(x), f(y - r), f(x), f(y), f(x + r), f(y), f(x), f(y), f(x), f(y + r),
        f(x), f(y), f(x - r), f(y), f(x), f(y), f(x), f(y - r), color, stroke(SW * 0.6)))


def maple_leaf(cx, cy, r, color="#c8442a", rot=0):
    pts = []
    # seven-lobed leaf from a polar zig-zag
    import math
    lobes = [(-90, 1.0), (-55, 0.45), (-30, 0.85), (-5, 0.4), (20, 0.7), (45, 0.3), (70, 0.25),
             (110, 0.25), (135, 0.3), (160, 0.7), (185, 0.4), (210, 0.85), (235, 0.45)]
    for a, k in lobes:
        t = math.radians(a + rot)
        pts.append("%s,%s" % (f(cx + r * k * math.cos(t)), f(cy + r * k * math.sin(t))))
    t = math.radians(90 + rot)
    stem = '<path d="M%s,%s L%s,%s" fill="none" %s/>' % (
        f(cx), f(cy), f(cx + r * 0.7 * math.cos(t)), f(cy + r * 0.7 * math.sin(t)), stroke())
    return stem + '<polygon points="%s" fill="%s" %s/>' % (" ".join(pts), color, stroke())


def burr_spikes(cx, cy, rx, ry, n, length, color="#8fb34a"):
    import math
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x0, y0 = cx + rx * math.cos(t), cy + ry * math.sin(t)
        x1, y1 = cx + (rx + length) * math.cos(t), cy + (ry + length) * math.sin(t)
        out.append("M%s,%s L%s,%s" % (f(x0), f(y0), f(x1), f(y1)))
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        " ".join(out), color, f(SW * 1.4))


def happy_face(kind_eyes="open", kind_mouth="smile", blush=True):
    return eyes(kind_eyes) + mouth(kind_mouth) + (cheeks() if blush else "")


# ---------------------------------------------------------------- themes


def draw(theme, uid):
    """Returns (content inside the 100 box, content in picture space)."""
    b = lambda **k: body(uid, **k)  # noqa: E731
    face = happy_face()
    back, front, free = "", "", ""
    if theme == "plain":
        front = face
    elif theme == "leaf_hat":
        front = face + ('<path d="M30,20 C34,0 62,-8 80,4 C70,14 52,22 30,20 Z" fill="#6a9a3a" %s/>'
                        '<path d="M33,18 C48,12 62,8 76,5" fill="none" %s/>'
                        '<path d="M31,19 q-6,-4 -4,-10" fill="none" %s/>' % (stroke(), stroke(SW * 0.7), stroke()))
    elif theme == "sleepy":
        front = (eyes("sleep") + mouth("o") + cheeks() +
                 '<path d="M24,30 C30,4 60,-6 84,2 C90,16 94,24 94,34 C76,24 48,20 24,30 Z" fill="#5d7fc1" %s/>'
                 '<path d="M40,18 l12,-8 M56,14 l14,-8 M71,11 l12,-6" stroke="#fff4dc" stroke-width="4"/>'
                 '<path d="M24,30 C30,4 60,-6 84,2 C90,16 94,24 94,34 C76,24 48,20 24,30 Z" fill="none" %s/>'
                 '<circle cx="95" cy="36" r="6" fill="#fff4dc" %s/>' % (stroke(), stroke(), stroke()))
        free = ('<text x="6" y="22" font-family="Comic Neue" font-weight="bold" font-size="15" fill="#5d7fc1" '
                'stroke="%s" stroke-width="0.8">z</text>'
                '<text x="16" y="12" font-family="Comic Neue" font-weight="bold" font-size="10" fill="#5d7fc1" '
                'stroke="%s" stroke-width="0.6">z</text>' % (OUTLINE, OUTLINE))
    elif theme == "maple":
        front = happy_face("closed", "grin") + maple_leaf(84, 52, 24, rot=20) + (
            '<ellipse cx="76" cy="66" rx="6" ry="5" fill="#9a5226" %s/>' % stroke())
    elif theme == "scholar":
        front = (eyes("dot") + mouth("smile") + cheeks(op=0.5) +
                 '<circle cx="38" cy="54" r="9" fill="#dff1f6" fill-opacity="0.5" %s/>'
                 '<circle cx="62" cy="54" r="9" fill="#dff1f6" fill-opacity="0.5" %s/>'
                 '<path d="M47,53 q3,-3 6,0 M29,52 l-9,-4 M71,52 l9,-4" fill="none" %s/>'
                 '<path d="M28,80 L50,86 L72,80 L72,98 L50,104 L28,98 Z" fill="#c8442a" %s/>'
                 '<path d="M50,86 L50,104" %s/><path d="M33,84 l12,3 M55,87 l12,-3" stroke="#fff4dc" stroke-width="2"/>'
                 % (stroke(), stroke(), stroke(), stroke(), stroke()))
    elif theme == "farmer":
        front = (happy_face("open", "grin") +
                 '<ellipse cx="50" cy="24" rx="44" ry="9" fill="#f2c14e" %s/>'
                 '<path d="M28,22 C28,2 72,2 72,22 Z" fill="#f2c14e" %s/>'
                 '<path d="M29,16 C40,19 60,19 71,16 L72,22 C60,25 40,25 28,22 Z" fill="#c8442a" %s/>'
                 '<path d="M14,24 q6,2 12,3 M74,27 q6,-1 12,-3 M40,8 l2,6 M56,7 l-1,6" fill="none" stroke="#c99a2e" stroke-width="1.5"/>'
                 % (stroke(), stroke(), stroke()))
    elif theme == "scarf":
        front = (happy_face("open", "smile") +
                 '<path d="M12,70 C30,80 70,80 90,70 L92,80 C70,90 30,90 10,80 Z" fill="#e8832a" %s/>'
                 '<path d="M70,80 C84,84 98,78 106,88 L102,98 C94,90 82,94 70,90 Z" fill="#e8832a" %s/>'
                 '<path d="M20,75 v8 M32,78 v8 M44,79 v8 M56,79 v8 M68,78 v8" stroke="#f2c14e" stroke-width="3"/>'
                 % (stroke(), stroke()))
    elif theme == "silver":
        back = ""
        front = (happy_face("open", "smile", blush=False) + cheeks(color="#e7a0b0", op=0.6) +
                 sparkle(86, 22, 9) + sparkle(14, 40, 6) + sparkle(80, 84, 5))
        return (b(fill="#b9c3cc", shade="#7d8995", base="#f1f4f7", shine="#ffffff", tip="#e3e8ec") + front, free)
    elif theme == "golden":
        front = (happy_face("closed", "grin") +
                 '<path d="M32,20 L34,2 L42,12 L50,0 L58,12 L66,2 L68,20 Z" fill="#f2c14e" %s/>'
                 '<circle cx="50" cy="13" r="3" fill="#c8442a" %s/>' % (stroke(), stroke(SW * 0.7)) +
                 sparkle(88, 30, 9) + sparkle(12, 34, 7) + sparkle(90, 80, 6))
        return (b(fill="#e0a92e", shade="#b87a1a", base="#fbe7a6", shine="#fff0b0", tip="#fff0b0") + front, free)
    elif theme == "roasted":
        cream = "#fbe7a6"
        front = ('<path d="M30,30 L40,24 L46,32 L54,20 L62,30 L72,26 C66,40 36,42 30,30 Z" fill="#f2c14e" %s/>'
                 % stroke() +
                 ''.join('<path d="M%d,56 q4,-5 8,0" fill="none" stroke="%s" stroke-width="%s" '
                         'stroke-linecap="round"/>' % (x - 4, cream, f(SW * 1.2)) for x in (38, 62)) +
                 '<path d="M45,64 q5,6 10,0" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                 % (cream, f(SW * 1.2)) + cheeks(color="#e8832a", op=0.8))
        free = ('<path d="M70,16 q-6,-6 0,-12 q6,-6 0,-12 M84,20 q-5,-5 0,-10 q5,-5 0,-10" '
                'fill="none" stroke="#b9b0a8" stroke-width="2.5" stroke-linecap="round"/>')
        return (b(fill="#6b3517", shade="#42200c", base="#d8b27a", shine="#96603a", tip="#b08a5a") + front, free)
    elif theme == "festival":
        front = (eyes("angry") + mouth("grin") +
                 '<path d="M14,40 C30,30 70,30 88,40 L86,48 C70,38 30,38 16,48 Z" fill="#fff4dc" %s/>'
                 '<circle cx="50" cy="38" r="5" fill="#c8442a"/>'
                 '<path d="M88,42 l12,-6 l-2,12 z" fill="#fff4dc" %s/>' % (stroke(), stroke()) +
                 '<path d="M12,88 L2,100" %s/>'
                 '<circle cx="10" cy="76" r="13" fill="#c8442a" %s/>'
                 '<circle cx="10" cy="76" r="6" fill="#fff4dc"/>' % (stroke(SW * 1.6), stroke()))
    elif theme == "twins":
        out = []
        for i, (dx, dy, sc) in enumerate(((-22, 14, 0.62), (24, 10, 0.66))):
            cx = 50 + dx
            out.append('<g transform="translate(%s,%s) scale(%s) translate(-50,-50)">' % (f(cx), f(50 + dy), f(sc)))
            globals()["SW"] = W / (S * sc)
            out.append(body("%s_%d" % (uid, i)))
            out.append(eyes("open" if i == 0 else "wink") + mouth("smile" if i == 0 else "grin") + cheeks())
            globals()["SW"] = W / S
            out.append('</g>')
        return ("".join(out), free)
    elif theme == "burr_baby":
        cup = "M0,70 C0,64 100,64 100,70 C100,96 80,106 50,106 C20,106 0,96 0,70 Z"
        back = ('<path d="M6,60 C-2,30 22,14 30,30 C36,8 64,8 70,30 C78,14 102,30 94,60 Z" fill="#7aa03a" %s/>'
                % stroke()) + burr_spikes(50, 40, 34, 18, 20, 9, "#7aa03a")
        front = (burr_spikes(50, 86, 46, 20, 28, 9) +
                 '<path d="%s" fill="#8fb34a" %s/>' % (cup, stroke()) +
                 '<path d="M14,80 l4,4 M28,86 l4,4 M46,90 l4,4 M64,86 l4,4 M80,80 l4,4 M36,98 l4,3 M58,98 l4,3" '
                 'stroke="#5e8228" stroke-width="2" stroke-linecap="round"/>')
        return (back + '<g transform="translate(50,40) scale(0.8) translate(-50,-50)">' + inner_scaled(uid, 0.8) +
                '</g>' + front, free)
    elif theme == "mushroom":
        front = (happy_face("open", "smile") +
                 '<path d="M78,28 C78,50 84,80 80,98 h10 C88,80 90,50 88,28 z" fill="#fff4dc" %s/>'
                 '<path d="M50,32 C50,-2 112,-2 112,32 C100,28 62,28 50,32 Z" fill="#c8442a" %s/>'
                 '<circle cx="66" cy="18" r="4" fill="#fff4dc"/><circle cx="84" cy="9" r="4.5" fill="#fff4dc"/>'
                 '<circle cx="100" cy="20" r="3.5" fill="#fff4dc"/>' % (stroke(), stroke()))
    elif theme == "ribbon":
        front = (eyes("closed") + mouth("smile") + cheeks(color="#f06a8a", op=0.9) +
                 '<path d="M58,18 L76,6 L78,28 Z M58,18 L62,38 L80,32 Z" fill="#f59ab5" %s/>'
                 '<circle cx="62" cy="22" r="5" fill="#e8608a" %s/>' % (stroke(), stroke()) +
                 '<path d="M22,64 l4,2 M76,64 l4,-2" %s/>' % stroke())
    # ---------------- hidden
    elif theme == "giant":
        globals()["SW"] = W / (S * 1.12)
        g = ('<g transform="translate(50,55) scale(1.12) translate(-50,-50)">' + body(uid) +
             eyes("open", dx=14) + mouth("teeth") + cheeks(dx=24) +
             '<path d="M30,43 l10,-3 M70,43 l-10,-3" fill="none" %s/></g>' % stroke())
        globals()["SW"] = W / S
        return (g, free)
    elif theme == "ninja":
        front = ('<path d="M7,44 C30,38 70,38 93,44 L93,64 C70,70 30,70 7,64 Z" fill="#2e2a3a" %s/>'
                 '<path d="M22,48 h56 v12 h-56 z" fill="#f3dfb0" %s/>' % (stroke(), stroke()) +
                 eyes("angry", y=55) +
                 '<path d="M92,46 l14,-8 l-3,10 l10,4 l-16,2 z" fill="#2e2a3a" %s/>'
                 '<path d="M36,36 l-8,-12 l12,4 z" fill="none"/>' % stroke())
        return (b(fill="#6e3a1c") + front, free)
    elif theme == "ghost":
        ghost = ("M50,8 C60,18 93,36 93,64 L93,94 L82,86 L72,96 L61,86 L50,96 L39,86 L28,96 L18,86 L7,94 "
                 "L7,64 C7,36 40,18 50,8 Z")
        g = ('<path d="%s" fill="#f4eee4" %s/>' % (ghost, stroke()) +
             '<path d="M46,11 L50,2 L54,11 Z" fill="#e0d4c0" %s/>' % stroke() +
             '<ellipse cx="38" cy="54" rx="5" ry="7" fill="%s"/><ellipse cx="62" cy="54" rx="5" ry="7" fill="%s"/>'
             % (OUTLINE, OUTLINE) + mouth("o", y=66) + cheeks(color="#b6c8f0", op=0.9))
        free = ('<path d="M8,40 q-6,-8 2,-14 M98,50 q6,-8 -2,-14" fill="none" stroke="#b6c8f0" '
                'stroke-width="2.5" stroke-linecap="round"/>')
        return (g, free)
    elif theme == "astronaut":
        g = (b() + happy_face("open", "grin") +
             '<ellipse cx="50" cy="52" rx="52" ry="52" fill="#cfefff" fill-opacity="0.35" %s/>'
             '<path d="M14,34 Q24,12 46,4" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round"/>'
             '<path d="M10,92 C24,104 76,104 90,92 L92,102 C76,110 24,110 8,102 Z" fill="#dfe6ee" %s/>'
             % (stroke(), stroke()) + sparkle(98, 8, 7, "#f2c14e"))
        return (g, free)
    elif theme == "winter":
        front = (happy_face("open", "smile") +
                 '<path d="M22,24 C30,-2 70,-2 78,24 C60,18 40,18 22,24 Z" fill="#fff" %s/>'
                 '<path d="M16,48 C14,26 86,26 84,48" fill="none" stroke="#c8442a" stroke-width="%s"/>'
                 '<circle cx="10" cy="54" r="9" fill="#c8442a" %s/><circle cx="90" cy="54" r="9" fill="#c8442a" %s/>'
                 '<circle cx="10" cy="54" r="4" fill="#f59ab5"/><circle cx="90" cy="54" r="4" fill="#f59ab5"/>'
                 % (stroke(), f(SW * 2), stroke(), stroke()))
        free = ''.join('<circle cx="%d" cy="%d" r="2.2" fill="#fff" stroke="%s" stroke-width="0.8"/>' % (x, y, OUTLINE)
                       for x, y in ((8, 10), (96, 16), (100, 60), (4, 80), (92, 96)))
    elif theme == "wizard":
        front = (eyes("wink") + mouth("grin") + cheeks() +
                 '<path d="M20,30 L64,-14 L82,30 Z" fill="#6a4a9a" %s/>'
                 '<ellipse cx="50" cy="30" rx="40" ry="7" fill="#6a4a9a" %s/>' % (stroke(), stroke()) +
                 sparkle(52, 14, 7, "#f2c14e") + sparkle(64, 0, 4, "#f2c14e"))
    elif theme == "rainbow":
        stripes = "".join('<rect x="0" y="%d" width="100" height="10" fill="%s"/>' % (8 + 10 * i, c)
                          for i, c in enumerate(("#c8442a", "#e8832a", "#f2c14e", "#6a9a3a", "#5fb8c8", "#4f7fc0",
                                                 "#7a5aa8")))
        g = ('<clipPath id="r%s"><path d="%s"/></clipPath><g clip-path="url(#r%s)">%s'
             '<path d="M0,80 Q50,70 100,80 L100,100 L0,100 Z" fill="#fff4dc"/></g>'
             '<path d="M0,0" /><path d="M27,42 Q33,28 45,20" fill="none" stroke="#fff" stroke-opacity="0.6" '
             'stroke-width="5" stroke-linecap="round"/><path d="%s" fill="none" %s/>'
             '<path d="M46,11 L50,2 L54,11 Z" fill="#f2c14e" %s/>' % (uid, BODY, uid, stripes, BODY, stroke(), stroke()))
        g += ('<circle cx="38" cy="54" r="8" fill="#fff" %s/><circle cx="62" cy="54" r="8" fill="#fff" %s/>'
              % (stroke(), stroke()) + eyes("dot") + mouth("grin", y=66))
        return (g, free)
    elif theme == "pirate":
        front = ('<path d="M12,36 C26,16 74,16 88,36 C70,30 30,30 12,36 Z" fill="#c8442a" %s/>'
                 '<circle cx="32" cy="26" r="2.5" fill="#fff4dc"/><circle cx="56" cy="22" r="2.5" fill="#fff4dc"/>'
                 '<circle cx="74" cy="28" r="2.5" fill="#fff4dc"/>'
                 '<path d="M12,36 l-10,6 l4,8 z" fill="#c8442a" %s/>' % (stroke(), stroke()) +
                 '<ellipse cx="38" cy="54" rx="4.2" ry="5" fill="%s"/><circle cx="36.7" cy="52.2" r="1.6" fill="#fff"/>'
                 % OUTLINE +
                 '<path d="M14,40 L86,58" %s/><ellipse cx="63" cy="55" rx="8" ry="7" fill="%s"/>' % (
                     stroke(), OUTLINE) + mouth("grin"))
    elif theme == "burr_angry":
        g = ('<circle cx="50" cy="56" r="38" fill="#8fb34a" %s/>' % stroke() +
             burr_spikes(50, 56, 38, 38, 30, 12, "#6f8f30") +
             '<circle cx="50" cy="56" r="38" fill="#8fb34a" %s/>' % stroke() +
             burr_spikes(50, 56, 30, 30, 18, 5, "#b7d36a") +
             eyes("angry", y=54) + mouth("frown", y=66))
        return (g, free)
    elif theme == "angel":
        back = ('<path d="M8,56 C-14,40 -12,72 6,78 C-6,90 14,96 22,84 Z" fill="#fff" %s/>'
                '<path d="M92,56 C114,40 112,72 94,78 C106,90 86,96 78,84 Z" fill="#fff" %s/>' % (stroke(), stroke()))
        front = (happy_face("closed", "smile") +
                 '<ellipse cx="50" cy="-4" rx="24" ry="6" fill="none" stroke="%s" stroke-width="%s"/>'
                 '<ellipse cx="50" cy="-4" rx="24" ry="6" fill="none" stroke="#f2c14e" stroke-width="%s"/>'
                 % (OUTLINE, f(SW * 3), f(SW * 1.6)))
    elif theme == "devil":
        back = ('<path d="M14,80 C-4,84 4,100 -6,98" fill="none" %s/>'
                '<path d="M-2,92 l-8,4 l8,6 z" fill="#c8442a" %s/>' % (stroke(SW * 1.5), stroke()))
        front = (eyes("wink") + mouth("grin") + cheeks() +
                 '<path d="M30,26 C20,14 22,2 26,-4 C30,8 36,14 40,18 Z" fill="#c8442a" %s/>'
                 '<path d="M70,26 C80,14 78,2 74,-4 C70,8 64,14 60,18 Z" fill="#c8442a" %s/>' % (stroke(), stroke()))
        return (back + b(fill="#7a2f1c", shade="#5a1f10") + front, free)
    elif theme == "cake":
        back = ('<ellipse cx="50" cy="98" rx="54" ry="8" fill="#dfeef2" %s/>'
                '<path d="M2,94 C-6,80 10,72 22,78 C26,64 44,66 50,72 C56,64 74,64 78,78 C90,72 106,80 98,94 '
                'C80,100 20,100 2,94 Z" fill="#fff4dc" %s/>'
                '<path d="M22,78 C26,84 34,86 40,84 M78,78 C74,84 66,86 60,84" fill="none" %s/>'
                % (stroke(), stroke(), stroke(SW * 0.7)))
        g = (back + '<g transform="translate(50,46) scale(0.82) translate(-50,-50)">' + inner_scaled(uid, 0.82, "cake") +
             '</g>' + '<path d="M78,6 q6,-10 14,-6 q-2,10 -14,6 z" fill="#6a9a3a" %s/>' % stroke())
        return (g, free)
    else:
        raise ValueError(theme)
    return (back + b() + front, free)


def inner_scaled(uid, sc, face="baby"):
    """A chestnut with face drawn inside a group scaled by sc."""
    globals()["SW"] = W / (S * sc)
    if face == "cake":
        g = body(uid + "i", fill="#b86a2e", shade="#8a4a1c", base="#f6dca8") + happy_face("closed", "smile")
        g += '<path d="M20,36 Q50,22 80,36" fill="none" stroke="#fff" stroke-opacity="0.5" stroke-width="4"/>'
    else:
        g = body(uid + "i") + happy_face("open", "o")
    globals()["SW"] = W / S
    return g


def oyaji_head(uid):
    """The farmer's portrait in the 100 box (used for entry 99)."""
    return (
        '<path d="M16,62 C16,30 84,30 84,62 C84,92 16,92 16,62 Z" fill="#f4c9a0" %s/>' % stroke() +
        '<ellipse cx="14" cy="64" rx="6" ry="9" fill="#f4c9a0" %s/>' % stroke() +
        '<ellipse cx="86" cy="64" rx="6" ry="9" fill="#f4c9a0" %s/>' % stroke() +
        '<path d="M20,56 C10,50 12,70 18,74 M80,56 C90,50 88,70 82,74" fill="#eeeeee" %s/>' % stroke() +
        '<ellipse cx="50" cy="34" rx="52" ry="10" fill="#f2c14e" %s/>' % stroke() +
        '<path d="M22,34 C22,0 78,0 78,34 Z" fill="#f2c14e" %s/>' % stroke() +
        '<path d="M23,24 C40,28 60,28 77,24 L78,33 C60,37 40,37 22,33 Z" fill="#c8442a" %s/>' % stroke() +
        '<path d="M30,50 l10,-2 M60,48 l10,2" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round"/>'
        '<path d="M30,50 l10,-2 M60,48 l10,2" fill="none" %s/>' % stroke(SW * 0.6) +
        '<path d="M32,58 q4,-4 8,0 M60,58 q4,-4 8,0" fill="none" %s/>' % stroke() +
        '<ellipse cx="50" cy="64" rx="6" ry="5" fill="#e8a07a" %s/>' % stroke() +
        '<path d="M50,70 C40,64 28,70 26,78 C36,76 44,76 50,73 C56,76 64,76 74,78 C72,70 60,64 50,70 Z" '
        'fill="#fff" %s/>' % stroke() +
        '<ellipse cx="26" cy="68" rx="5" ry="3" fill="#f08a6a" opacity="0.6"/>'
        '<ellipse cx="74" cy="68" rx="5" ry="3" fill="#f08a6a" opacity="0.6"/>' +
        '<path d="M34,96 C34,86 66,86 66,96" fill="#4e7a2a" %s/>' % stroke())


def entry_svg(theme, uid):
    if theme == "oyaji":
        inner, free = oyaji_head(uid), ""
    else:
        inner, free = draw(theme, uid)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="107" height="107" viewBox="0 0 107 107">'
            '<g transform="translate(%s,%s) scale(%s)">%s%s</g></svg>\n' % (f(OX), f(OY), f(S), inner, free))


def plate_svg(n, hidden):
    """The card's number plate: "No." over the entry's number counted from 1
    (uid 0 is No.1); the old farmer's own card (99) has a star instead."""
    if hidden:
        ring, face, ink, dots = "#3f2a55", "#6a4a9a", "#f2c14e", "#f2c14e"
    else:
        ring, face, ink, dots = "#9a6130", "#f2c98a", "#4a2c17", "#c98a4b"
    out = ('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">'
           '<circle cx="24" cy="24" r="22" fill="%s" stroke="%s" stroke-width="2"/>'
           '<circle cx="24" cy="24" r="17" fill="%s" stroke="%s" stroke-width="2"/>'
           '<path d="M24,4 v2 M24,42 v2 M4,24 h2 M42,24 h2" stroke="%s" stroke-width="2" stroke-linecap="round"/>'
           % (ring, OUTLINE, face, OUTLINE, dots))
    if n == 99:
        import math
        pts = " ".join("%s,%s" % (f(24 + (10 if i % 2 == 0 else 4.2) * math.cos(math.pi * i / 5 - math.pi / 2)),
                                  f(25 + (10 if i % 2 == 0 else 4.2) * math.sin(math.pi * i / 5 - math.pi / 2)))
                       for i in range(10))
        out += '<polygon points="%s" fill="%s" stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>' % (
            pts, ink, OUTLINE)
    else:
        text = str(n + 1)
        size = 17 if len(text) == 1 else 15
        out += ('<text x="24" y="19" text-anchor="middle" font-family="Comic Neue, sans-serif" font-weight="bold" '
                'font-size="8.5" fill="%s">No.</text>'
                '<text x="24" y="%s" text-anchor="middle" font-family="Comic Neue, sans-serif" font-weight="bold" '
                'font-size="%d" fill="%s">%s</text>' % (ink, f(19 + 1 + size * 0.78), size, ink, text))
    return out + '</svg>\n'


def outputs():
    """(relative name, svg text producer) for every picture."""
    items = []
    for i, t in enumerate(NORMAL):
        items.append(("res/result/kuri/%d.png.svg" % i, lambda t=t, i=i: entry_svg(t, "n%d" % i)))
    items.append(("res/result/kuri/99.png.svg", lambda: entry_svg("oyaji", "n99")))
    for i, t in enumerate(HIDDEN):
        items.append(("res/result/ura_kuri/%d.png.svg" % i, lambda t=t, i=i: entry_svg(t, "u%d" % i)))
    items.append(("res/result/ura_kuri/99.png.svg", lambda: entry_svg("oyaji", "u99")))
    for n in list(range(len(NORMAL))) + [99]:
        items.append(("res/collection/num/%d.png.svg" % n, lambda n=n: plate_svg(n, False)))
    for n in list(range(len(HIDDEN))) + [99]:
        items.append(("res/collection/ura_num/%d.png.svg" % n, lambda n=n: plate_svg(n, True)))
    return items


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: gen_entries.py OUTDIR | --list\n")
        return 2
    if argv[1] == "--list":
        for name, _ in outputs():
            print(name)
        return 0
    for name, make in outputs():
        path = os.path.join(argv[1], name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        text = make()
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                old = fh.read()
        if old != text:  # keep timestamps of unchanged pictures
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
