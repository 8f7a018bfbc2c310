"""Shared plumbing for the picture generators (gen_*.py).

A generator builds a dict {relative SVG path: SVG text} and hands it to main():

    python3 gen_x.py OUTDIR   writes every SVG under OUTDIR, touching only the
                              files whose text changed, so the build re-renders
                              just those pictures
    python3 gen_x.py --list   prints the relative paths, one a line, so the
                              build knows the outputs before it runs

Paths follow the source naming rule: the runtime name plus ".svg", e.g.
"res/play/f_ok_1.png.svg".
"""

import os
import sys

OUTLINE = "#4a2c17"  # the one outline colour of the play pictures
STROKE = 2  # outline width in design units


def svg(width, height, body, defs=""):
    """A complete SVG document of width x height design units."""
    defs_block = f"<defs>{defs}</defs>\n" if defs else ""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n{defs_block}{body}\n</svg>\n'
    )


def text(x, y, s, size, fill="#ffffff", anchor="middle", weight="bold", family="cjk", extra=""):
    """A text element; family "cjk" covers Chinese, "hand" is the rounded hand font."""
    fam = {"cjk": "WenQuanYi Micro Hei", "hand": "Comic Neue"}[family]
    return (
        f'<text x="{x}" y="{y}" font-family="{fam}" font-size="{size}" font-weight="{weight}" '
        f'text-anchor="{anchor}" fill="{fill}" {extra}>{s}</text>'
    )


def write_if_changed(path, content):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def main(generate):
    args = sys.argv[1:]
    if len(args) != 1:
        sys.exit(f"usage: {os.path.basename(sys.argv[0])} OUTDIR | --list")
    pictures = generate()
    if args[0] == "--list":
        for rel in sorted(pictures):
            print(rel)
        return
    for rel, content in pictures.items():
        write_if_changed(os.path.join(args[0], rel), content)
