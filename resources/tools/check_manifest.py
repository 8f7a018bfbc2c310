#!/usr/bin/env python3
"""Checks that the built resource tree, the manifest and the game agree.

Fails when
  - a manifest name is missing from the built tree (a picture needs its @2x
    file, and its plain file too when plain-names.txt lists it), is empty, or
    is not the kind of file its name says;
  - a picture or sound is built that the manifest does not list (a misnamed
    source);
  - a resource name that the game's sources load (a string literal, or a
    printf format such as "res/play/kuri/%d.png") matches no manifest name;
  - pictures that are swapped on one sprite differ in size, or a group with a
    fixed design size is drawn at another one (same-size.txt).

Manifest names are paths relative to the resource root, as the game asks for
them before the @2x insertion. The game finds bare sound, font and catalogue
names through the search paths below.
"""

import argparse
import collections
import os
import re
import struct
import sys

SEARCH_PATHS = ["", "data/", "fonts/", "sound/", "sound_play/"]
PICTURE_EXTS = (".png", ".jpg")
RESOURCE_EXTS = PICTURE_EXTS + (".jpeg", ".mp3", ".wav", ".ogg", ".ttf", ".otf", ".ttc", ".plist")
SOURCE_EXTS = (".cpp", ".cc", ".cxx", ".c", ".h", ".hpp", ".hh", ".mm", ".m")


def read_list(path):
    """Non-blank lines without '#' comments, stripped."""
    if not path or not os.path.exists(path):
        return []
    names = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                names.append(line)
    return names


_FORMAT = re.compile(r"%(%|[-+ 0#]*[0-9]*(?:\.[0-9]+)?(?:hh|h|ll|l|z)?([diuxXs]))")


def is_format(name):
    return any(m.group(1) != "%" for m in _FORMAT.finditer(name))


def format_regex(fmt):
    """A regex matching every text that printf could make of `fmt`."""
    out, pos = [], 0
    for m in _FORMAT.finditer(fmt):
        out.append(re.escape(fmt[pos : m.start()]))
        if m.group(1) == "%":
            out.append("%")
        elif m.group(2) == "s":
            out.append("[^/]+")
        elif m.group(2) in "xX":
            out.append("[0-9a-fA-F]+")
        else:
            out.append("-?[0-9]+")
        pos = m.end()
    out.append(re.escape(fmt[pos:]))
    return re.compile("".join(out) + r"\Z")


def expand(name, manifest):
    """Manifest names that `name` (a name or a format) stands for."""
    if not is_format(name):
        return [name] if name in manifest else []
    rx = format_regex(name)
    return sorted(n for n in manifest if rx.match(n))


def at2x(name):
    """The file name of a picture at twice the design size."""
    return name[:-4] + "@2x" + name[-4:]


def image_size(path):
    """(width, height) in pixels from a PNG or JPEG header."""
    with open(path, "rb") as f:
        data = f.read(64 * 1024)
    if data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR":
        return struct.unpack(">II", data[16:24])
    if data[:2] == b"\xff\xd8":
        with open(path, "rb") as f:
            data = f.read()
        i = 2
        while i + 9 < len(data):
            if data[i] != 0xFF:
                raise ValueError("broken JPEG marker")
            marker = data[i + 1]
            if marker == 0xFF:
                i += 1
                continue
            length = struct.unpack(">H", data[i + 2 : i + 4])[0]
            if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
                h, w = struct.unpack(">HH", data[i + 5 : i + 9])
                return w, h
            i += 2 + length
        raise ValueError("JPEG without a frame header")
    raise ValueError("neither PNG nor JPEG")


def kind_error(path, name):
    """Why the file at `path` is not what its name says, or None."""
    with open(path, "rb") as f:
        head = f.read(16)
    if not head:
        return "is empty"
    ext = os.path.splitext(name)[1].lower()
    if ext == ".png" and not head.startswith(b"\x89PNG"):
        return "is not a PNG"
    if ext in (".jpg", ".jpeg") and not head.startswith(b"\xff\xd8"):
        return "is not a JPEG"
    if ext == ".mp3" and not (head.startswith(b"ID3") or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0)):
        return "is not an MP3"
    if ext in (".ttf", ".otf", ".ttc") and head[:4] not in (b"\x00\x01\x00\x00", b"true", b"OTTO", b"ttcf"):
        return "is not a TrueType/OpenType font"
    if ext == ".plist":
        with open(path, "rb") as f:
            whole = f.read()
        if not (whole.startswith(b"bplist") or b"<plist" in whole[:512]):
            return "is not a property list"
    return None


def string_literals(code):
    """(line, text) of each string literal in C/C++ source, comments skipped."""
    out, i, n, line = [], 0, len(code), 1
    while i < n:
        c = code[i]
        if c == "\n":
            line += 1
            i += 1
        elif code.startswith("//", i):
            j = code.find("\n", i)
            i = n if j < 0 else j
        elif code.startswith("/*", i):
            j = code.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += code.count("\n", i, j)
            i = j
        elif c == "R" and i + 1 < n and code[i + 1] == '"' and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == "_")):
            open_paren = code.find("(", i + 2)
            delim = code[i + 2 : open_paren]
            close = code.find(")" + delim + '"', open_paren)
            close = n if close < 0 else close
            out.append((line, code[open_paren + 1 : close]))
            end = min(n, close + len(delim) + 2)
            line += code.count("\n", i, end)
            i = end
        elif c in "\"'":
            j, buf = i + 1, []
            while j < n and code[j] != c and code[j] != "\n":
                if code[j] == "\\" and j + 1 < n:
                    buf.append(code[j : j + 2])
                    j += 2
                else:
                    buf.append(code[j])
                    j += 1
            if c == '"':
                out.append((line, "".join(buf)))
            i = j + 1
        else:
            i += 1
    return out


def loaded_names(sources_dir):
    """(file, line, name) of each resource name the game's sources mention."""
    found = []
    if not sources_dir or not os.path.isdir(sources_dir):
        return found
    for root, _, files in os.walk(sources_dir):
        for fn in sorted(files):
            if not fn.endswith(SOURCE_EXTS):
                continue
            path = os.path.join(root, fn)
            with open(path, encoding="utf-8", errors="replace") as f:
                code = f.read()
            for line, lit in string_literals(code):
                if lit.lower().endswith(RESOURCE_EXTS):
                    found.append((path, line, lit.replace("@2x.", ".")))
    return found


def resolves(name, manifest):
    """Whether the game, asking for `name`, finds something the manifest lists."""
    for prefix in SEARCH_PATHS:
        if expand(prefix + name, manifest):
            return True
    return False


def check(manifest_path, plain_path, same_size_path, built, sources):
    errors = []
    names = read_list(manifest_path)
    manifest = set(names)
    dups = sorted(n for n, k in collections.Counter(names).items() if k > 1)
    errors += [f"manifest lists {n} more than once" for n in dups]

    plain = set()
    for entry in read_list(plain_path):
        hits = expand(entry, manifest)
        if not hits:
            errors.append(f"plain-names.txt: {entry} is not in the manifest")
        plain.update(hits)

    def existing(rel):
        path = os.path.join(built, rel)
        if not os.path.isfile(path):
            errors.append(f"missing: {rel}")
            return None
        why = kind_error(path, rel)
        if why:
            errors.append(f"{rel} {why}")
            return None
        return path

    for n in sorted(manifest):
        if n.endswith(PICTURE_EXTS):
            big = existing(at2x(n))
            if n in plain:
                small = existing(n)
                if big and small and image_size(big) != image_size(small):
                    errors.append(f"{n} and {at2x(n)} differ in size")
        else:
            existing(n)

    # Built pictures and sounds nobody asked for point at a misnamed source.
    if os.path.isdir(built):
        for root, _, files in os.walk(built):
            for fn in files:
                rel = os.path.relpath(os.path.join(root, fn), built).replace(os.sep, "/")
                if not rel.endswith(PICTURE_EXTS + (".mp3",)):
                    continue
                name = rel.replace("@2x.", ".")
                if name not in manifest:
                    errors.append(f"built but not in the manifest: {rel}")
                elif "@2x." not in rel and name.endswith(PICTURE_EXTS) and name not in plain:
                    errors.append(f"plain copy not listed in plain-names.txt: {rel}")

    for path, line, name in loaded_names(sources):
        if not resolves(name, manifest):
            errors.append(f"{path}:{line}: the game loads \"{name}\", which the manifest does not list")

    for group_line in read_list(same_size_path):
        words = group_line.split()
        group, rest = words[0], words[1:]
        fixed = None
        if rest and rest[0].startswith("="):
            w, h = rest.pop(0)[1:].split("x")
            fixed = (float(w), float(h))
        sizes = {}
        for member in rest:
            hits = [m for m in expand(member, manifest) if m.endswith(PICTURE_EXTS)]
            if not hits:
                errors.append(f"same-size group {group}: {member} names no manifest picture")
            for m in hits:
                path = os.path.join(built, at2x(m))
                if os.path.isfile(path):
                    try:
                        sizes[m] = image_size(path)
                    except ValueError as e:
                        errors.append(f"{at2x(m)}: {e}")
        if fixed:
            for m, (w, h) in sorted(sizes.items()):
                if (w / 2, h / 2) != fixed:
                    errors.append(
                        f"same-size group {group}: {m} is {w / 2:g}x{h / 2:g}, not {fixed[0]:g}x{fixed[1]:g} design units"
                    )
        elif len(set(sizes.values())) > 1:
            listing = ", ".join(f"{m} {w / 2:g}x{h / 2:g}" for m, (w, h) in sorted(sizes.items()))
            errors.append(f"same-size group {group} differs: {listing}")
    return errors


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--plain")
    ap.add_argument("--same-size")
    ap.add_argument("--built", required=True)
    ap.add_argument("--sources")
    a = ap.parse_args(argv)
    errors = check(a.manifest, a.plain, a.same_size, a.built, a.sources)
    for e in errors:
        print(e)
    count = len(read_list(a.manifest))
    if errors:
        print(f"resource check: {len(errors)} problem(s), {count} manifest names")
        return 1
    print(f"resource check: {count} manifest names present and consistent")
    return 0


if __name__ == "__main__":
    sys.exit(main())
