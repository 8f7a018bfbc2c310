"""Tests of the resource check on small trees made here."""

import os
import struct
import tempfile
import unittest
import zlib

import check_manifest as cm


def png_bytes(w, h):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\x00" + b"\x00\x00\x00\x00" * w for _ in range(h))
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(raw))
        + chunk(b"IEND", b"")
    )


def jpeg_bytes(w, h):
    # SOI, an APP0 segment to skip, then a baseline frame header.
    app0 = b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"
    sof = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, h, w, 1) + b"\x01\x11\x00"
    return b"\xff\xd8" + app0 + sof + b"\xff\xd9"


class Tree:
    """A temporary resource root, manifest and sources."""

    def __init__(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.built = os.path.join(self.root, "built")
        self.src = os.path.join(self.root, "Classes")
        os.makedirs(self.built)
        os.makedirs(self.src)

    def put(self, rel, data):
        path = os.path.join(self.built, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def text(self, name, content):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)
        return path

    def check(self, manifest, plain="", same="", code=None):
        m = self.text("manifest.txt", manifest)
        p = self.text("plain.txt", plain)
        s = self.text("same.txt", same)
        if code is not None:
            self.text("Classes/View/Screen.cpp", code)
        return cm.check(m, p, s, self.built, self.src)


class ManifestAgainstBuiltTree(unittest.TestCase):
    def setUp(self):
        self.t = Tree()
        self.addCleanup(self.t.tmp.cleanup)

    def test_complete_tree_passes(self):
        self.t.put("res/a@2x.png", png_bytes(4, 4))
        self.t.put("res/a.png", png_bytes(4, 4))
        self.t.put("sound/click.mp3", b"ID3\x03rest")
        self.assertEqual(self.t.check("res/a.png\nsound/click.mp3\n", plain="res/a.png\n"), [])

    def test_missing_at2x_picture_is_reported(self):
        self.t.put("res/a.png", png_bytes(4, 4))  # only the plain one
        errors = self.t.check("res/a.png\n")
        self.assertTrue(any("missing: res/a@2x.png" in e for e in errors), errors)

    def test_missing_plain_copy_is_reported(self):
        self.t.put("res/p@2x.png", png_bytes(4, 4))
        errors = self.t.check("res/p.png\n", plain="res/p.png\n")
        self.assertIn("missing: res/p.png", errors)

    def test_plain_format_expands_against_manifest(self):
        for i in (0, 1):
            self.t.put(f"res/k/{i}@2x.png", png_bytes(2, 2))
        self.t.put("res/k/0.png", png_bytes(2, 2))
        errors = self.t.check("res/k/0.png\nres/k/1.png\n", plain="res/k/%d.png\n")
        self.assertEqual(errors, ["missing: res/k/1.png"])

    def test_jpeg_named_picture_must_be_jpeg(self):
        self.t.put("res/bg@2x.jpg", png_bytes(4, 4))
        errors = self.t.check("res/bg.jpg\n")
        self.assertIn("res/bg@2x.jpg is not a JPEG", errors)

    def test_non_mp3_sound_and_empty_file_are_reported(self):
        self.t.put("sound/a.mp3", b"RIFF....WAVEfmt ")
        self.t.put("sound/b.mp3", b"")
        errors = self.t.check("sound/a.mp3\nsound/b.mp3\n")
        self.assertIn("sound/a.mp3 is not an MP3", errors)
        self.assertIn("sound/b.mp3 is empty", errors)

    def test_picture_built_under_a_name_nobody_loads_is_reported(self):
        self.t.put("res/a@2x.png", png_bytes(2, 2))
        self.t.put("res/f_ok_01@2x.png", png_bytes(2, 2))
        errors = self.t.check("res/a.png\n")
        self.assertEqual(errors, ["built but not in the manifest: res/f_ok_01@2x.png"])


class SourcesAgainstManifest(unittest.TestCase):
    def setUp(self):
        self.t = Tree()
        self.addCleanup(self.t.tmp.cleanup)
        for rel in ("res/play/kuri/0@2x.png", "res/play/f_ok_1@2x.png", "res/play/f_ok_12@2x.png"):
            self.t.put(rel, png_bytes(2, 2))
        self.t.put("sound/click.mp3", b"\xff\xfb\x90\x00")
        self.t.put("sound_play/3.mp3", b"\xff\xfb\x90\x00")
        self.t.put("fonts/Marker Felt.ttf", b"\x00\x01\x00\x00rest")
        self.manifest = (
            "res/play/kuri/0.png\nres/play/f_ok_1.png\nres/play/f_ok_12.png\n"
            "sound/click.mp3\nsound_play/3.mp3\nfonts/Marker Felt.ttf\n"
        )

    def test_names_found_through_search_paths_and_formats_pass(self):
        code = r'''
            auto a = imageString("res/play/kuri/0.png");
            auto b = StringUtils::format("res/play/f_ok_%d.png", month);
            play("click.mp3"); play(format("sound_play/%d.mp3", id));
            label("Marker Felt.ttf", 27); log("price: %d", price);
        '''
        self.assertEqual(self.t.check(self.manifest, code=code), [])

    def test_unlisted_literal_is_reported_with_its_line(self):
        code = 'int x;\nauto s = makeSprite(imageString("res/play/kuri/9.png"));\n'
        errors = self.t.check(self.manifest, code=code)
        self.assertEqual(len(errors), 1, errors)
        self.assertIn("Screen.cpp:2:", errors[0])
        self.assertIn("res/play/kuri/9.png", errors[0])

    def test_format_matching_no_manifest_name_is_reported(self):
        errors = self.t.check(self.manifest, code='fmt("res/play/f_ng_%d.png", m);')
        self.assertEqual(len(errors), 1, errors)
        self.assertIn("res/play/f_ng_%d.png", errors[0])

    def test_comments_and_escaped_quotes_are_not_names(self):
        code = r'''
            // makeSprite("res/play/old.png");
            /* "res/play/older.png" */
            auto q = "say \"hi\" res/x.png"; char c = '"'; auto ok = "click.mp3";
        '''
        errors = self.t.check(self.manifest, code=code)
        self.assertEqual(len(errors), 1, errors)
        self.assertIn('say \\"hi\\" res/x.png', errors[0])


class SameSizeGroups(unittest.TestCase):
    def setUp(self):
        self.t = Tree()
        self.addCleanup(self.t.tmp.cleanup)

    def test_group_with_one_size_passes_and_odd_one_out_fails(self):
        self.t.put("res/t/a@2x.png", png_bytes(20, 10))
        self.t.put("res/t/b@2x.png", png_bytes(20, 10))
        manifest = "res/t/a.png\nres/t/b.png\n"
        self.assertEqual(self.t.check(manifest, same="faces res/t/a.png res/t/b.png\n"), [])
        self.t.put("res/t/b@2x.png", png_bytes(20, 12))
        errors = self.t.check(manifest, same="faces res/t/a.png res/t/b.png\n")
        self.assertEqual(len(errors), 1, errors)
        self.assertIn("faces differs", errors[0])

    def test_fixed_design_size_reads_png_and_jpeg_headers(self):
        self.t.put("res/k/0@2x.png", png_bytes(140, 140))
        self.t.put("res/k/1@2x.png", png_bytes(140, 138))
        self.t.put("res/bg/0@2x.jpg", jpeg_bytes(640, 960))
        self.t.put("res/bg/1@2x.jpg", jpeg_bytes(640, 958))
        manifest = "res/k/0.png\nres/k/1.png\nres/bg/0.jpg\nres/bg/1.jpg\n"
        errors = self.t.check(manifest, same="kuri =70x70 res/k/%d.png\nbg =320x480 res/bg/%d.jpg\n")
        self.assertEqual(len(errors), 2, errors)
        self.assertIn("res/k/1.png is 70x69", errors[0] + errors[1])
        self.assertIn("res/bg/1.jpg is 320x479", errors[0] + errors[1])

    def test_member_matching_nothing_is_reported(self):
        self.t.put("res/a@2x.png", png_bytes(2, 2))
        errors = self.t.check("res/a.png\n", same="g res/a.png res/tree_angyr.png\n")
        self.assertEqual(errors, ["same-size group g: res/tree_angyr.png names no manifest picture"])


if __name__ == "__main__":
    unittest.main()
