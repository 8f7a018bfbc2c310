#!/usr/bin/env python3
"""Checks the built fonts through FreeType, the library the labels use:
"Marker Felt.ttf" opens and draws the digits and separators of the amounts
it shows; "system-cjk.ttc" opens and draws every character of the built
catalogues and of every string literal under the game's sources that is
not plain ASCII (the texts the system-font labels show).

  check_fonts.py RESOURCE_DIR [SOURCES_DIR]
"""

import ctypes
import ctypes.util
import os
import plistlib
import re
import sys

AMOUNT_CHARS = "0123456789,"
LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')


class FreeType:
    def __init__(self):
        name = ctypes.util.find_library("freetype")
        if not name:
            sys.exit("check_fonts: libfreetype not found (it comes with libsdl2-ttf-dev)")
        self.lib = ctypes.CDLL(name)
        self.lib.FT_Init_FreeType.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
        self.lib.FT_New_Face.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_long,
                                         ctypes.POINTER(ctypes.c_void_p)]
        self.lib.FT_Get_Char_Index.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.lib.FT_Get_Char_Index.restype = ctypes.c_uint
        self.lib.FT_Done_Face.argtypes = [ctypes.c_void_p]
        self.handle = ctypes.c_void_p()
        if self.lib.FT_Init_FreeType(ctypes.byref(self.handle)) != 0:
            sys.exit("check_fonts: FreeType does not start")

    def missing(self, path, chars):
        """Characters of `chars` the font at `path` has no glyph for, or None
        when FreeType cannot open it."""
        face = ctypes.c_void_p()
        if self.lib.FT_New_Face(self.handle, path.encode(), 0, ctypes.byref(face)) != 0:
            return None
        try:
            return sorted({c for c in chars if self.lib.FT_Get_Char_Index(face, ord(c)) == 0})
        finally:
            self.lib.FT_Done_Face(face)


def catalogue_chars(data_dir):
    chars = set()
    for name in sorted(os.listdir(data_dir)) if os.path.isdir(data_dir) else []:
        if name.endswith(".plist"):
            with open(os.path.join(data_dir, name), "rb") as fh:
                for entry in plistlib.load(fh):
                    chars.update(entry.get("name", "") + entry.get("text", ""))
    return chars


def source_chars(sources_dir):
    chars = set()
    for root, _, files in os.walk(sources_dir):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(root, name), encoding="utf-8", errors="replace") as fh:
                    for literal in LITERAL.findall(fh.read()):
                        chars.update(c for c in literal if ord(c) > 0x7f)
    return chars


def main(argv):
    if len(argv) not in (1, 2):
        sys.stderr.write(__doc__)
        return 2
    root = argv[0]
    shown = catalogue_chars(os.path.join(root, "data"))
    if len(argv) == 2:
        shown |= source_chars(argv[1])
    shown -= set("\u3000\u00a0")  # spaces need no glyph of their own
    ft = FreeType()
    failures = 0
    for name, chars in (("fonts/Marker Felt.ttf", AMOUNT_CHARS),
                        ("fonts/system-cjk.ttc", "".join(sorted(shown)) + AMOUNT_CHARS)):
        path = os.path.join(root, name)
        missing = ft.missing(path, chars) if os.path.isfile(path) else None
        if missing is None:
            print(f"{name}: missing, or FreeType cannot open it")
            failures += 1
        elif missing:
            print(f"{name}: no glyph for {''.join(missing)!r}")
            failures += 1
    print(f"check_fonts: 2 fonts, {len(shown)} characters shown, {failures} problem(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
