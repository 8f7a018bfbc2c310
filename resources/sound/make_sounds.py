#!/usr/bin/env python3
"""Synthesises every sound effect of the game with sox (and espeak-ng for the
voices of the old man and the tree).

The table SOUNDS below is the one place that says how each effect is made.
An effect is a list of parts; each part is rendered on its own, shifted to its
start time, and the parts are mixed, normalised to the effect's peak level,
faded at both ends against clicks and encoded as MP3.

  make_sounds.py --list            print every output name, one a line
  make_sounds.py NAME OUTPUT       build one effect (NAME as listed) to OUTPUT
  make_sounds.py --all DIR         build every effect under DIR

sox always runs with -R, so noise and dither come out the same on every build.
"""

import math
import os
import subprocess
import sys
import tempfile

RATE = 44100
MP3_BITRATE = "128"


# --- Building blocks ---------------------------------------------------------
# A part is (start in seconds, kind, payload):
#   ("sox", effects) - the sox effect chain after "sox -n", usually a synth.
#   ("voice", (text, espeak options, sox effects)) - espeak-ng speaks text
#                       (pinyin), sox trims and shapes the recording.


def hz(name):
    """Frequency of a note in scientific notation, e.g. 'C5' or 'F#6'."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone, rest = semitone + 1, rest[1:]
    elif rest.startswith("b"):
        semitone, rest = semitone - 1, rest[1:]
    semitone += (int(rest) - 4) * 12
    return 440.0 * 2 ** (semitone / 12)


def f(x):
    return f"{x:.4f}".rstrip("0").rstrip(".")


def tone(at, dur, wave, freq, gain=0.0, decay=True, fx=""):
    """One note: a 3 ms attack, then a decay over the whole note (or a plain
    release over its last fifth when decay is False)."""
    if isinstance(freq, str) and freq[0].isalpha():
        freq = f(hz(freq))
    if decay:
        env = f"fade t 0.003 -0 {f(dur - 0.003)}"
    else:
        env = f"fade h 0.003 -0 {f(dur / 5)}"
    return (at, "sox", f"synth {f(dur)} {wave} {freq} {fx} {env} gain {f(gain)}")


def bell(at, note, dur, gain=0.0):
    """A small bell: the note, a quiet inharmonic partial and an octave."""
    base = hz(note)
    return [
        tone(at, dur, "sine", f(base), gain),
        tone(at, dur * 0.6, "sine", f(base * 2.76), gain - 14),
        tone(at, dur * 0.8, "sine", f(base * 2), gain - 9),
    ]


def noise_hit(at, dur, centre, width, gain=0.0, colour="whitenoise"):
    """A burst of band-limited noise that dies away: cracks, taps, snares."""
    return (at, "sox",
            f"synth {f(dur)} {colour} band {f(centre)} {f(width)} "
            f"fade l 0.001 -0 {f(dur - 0.001)} gain {f(gain)}")


def whoosh(at, dur, f0, f1, gain=0.0, peak=0.45, steps=8):
    """Air moving past: noise through a band that glides from f0 to f1,
    swelling to its loudest at `peak` of the way. The glide is a row of
    half-overlapping segments with triangular fades, which add up smoothly."""
    half = round(dur / (steps + 1), 4)
    seg = 2 * half
    parts = []
    for i in range(steps):
        t = i / (steps - 1)
        centre = f0 * (f1 / f0) ** t
        # Swell: quiet at both ends, 0 dB at the peak.
        x = t / peak if t <= peak else (1 - t) / (1 - peak)
        level = gain - 18 * (1 - math.sin(x * math.pi / 2))
        # A wider band carries more power; keep the swell where it was put.
        level -= 10 * math.log10(centre / min(f0, f1))
        parts.append((at + i * half, "sox",
                      f"synth {f(seg)} whitenoise sinc {f(centre / 1.5)}-{f(centre * 1.5)} "
                      f"fade t {f(half)} -0 {f(half)} gain {f(level)}"))
    return parts


def thud(at, dur, f0, f1, gain=0.0):
    """A low drum body: a falling sine with a soft noise attack, and a
    triangle an octave up so that small phone speakers still carry it."""
    body = f"fade p 0.002 -0 {f(dur - 0.002)}"
    return [
        (at, "sox", f"synth {f(dur)} sine {f(f0)}/{f(f1)} {body} gain {f(gain)}"),
        (at, "sox", f"synth {f(dur * 0.7)} triangle {f(2 * f0)}/{f(2 * f1)} "
                    f"fade p 0.002 -0 {f(dur * 0.7 - 0.002)} gain {f(gain - 6)}"),
        noise_hit(at, 0.05, 600, 800, gain - 8, "pinknoise"),
    ]


def voice(at, text, pitch, speed, fx=""):
    """An old voice (espeak-ng's 'grandpa' variant) saying a pinyin syllable,
    cut to the spoken part."""
    opts = ["-v", "cmn-latn-pinyin+grandpa", "-p", str(pitch), "-s", str(speed)]
    # espeak-ng starts and stops abruptly, so soften both ends (after any
    # pitch shift, which smears the ends again).
    return (at, "voice", (text, opts, f"{fx} fade h 0.01 -0 0.08"))


def ring(tail, reverberance, room):
    """Whole-mix effects for a sound that rings on: room for a reverb tail of
    `tail` seconds, the reverb, and a fade over the tail so it ends at rest."""
    return f"pad 0 {f(tail)} reverb {reverberance} 50 {room} fade t 0 -0 {f(tail)}"


def flat(*items):
    """The parts of nested lists of parts, in order."""
    out = []
    for item in items:
        if isinstance(item, list):
            out.extend(flat(*item))
        else:
            out.append(item)
    return out


def combo(notes, waves, sparkle=False):
    """A catch: the notes of the band as a quick upward run; higher bands use
    higher notes and brighter waves."""
    parts = []
    for i, note in enumerate(notes):
        at = i * 0.045
        last = i == len(notes) - 1
        dur = 0.30 if last else 0.12
        parts.append(tone(at, dur, "pluck", note, 0))
        for wave, gain in waves:
            parts.append(tone(at, dur * 0.8, wave, note, gain))
    if sparkle:
        top = hz(notes[-1]) * 2
        parts += bell(len(notes) * 0.045, "E7", 0.35, -8)
        parts.append(tone(len(notes) * 0.045 + 0.06, 0.25, "sine", f(top * 1.5), -12))
    return parts


def snip(centre):
    """A stalk snapped off: a bright tick and a short woody knock under it."""
    return [
        noise_hit(0, 0.035, centre, centre * 0.5, 0),
        tone(0.004, 0.05, "triangle", f(centre / 6), -10),
    ]


# --- The effects --------------------------------------------------------------
# name: (peak level in dBFS, effects applied to the whole mix, parts)

SOUNDS = {
    # Buttons: a light wooden tap.
    "sound/click.mp3": (-4, "", flat(
        tone(0, 0.06, "pluck", "E6", 0),
        tone(0, 0.02, "sine", "E7", -8))),
    # A chestnut cut from its stalk, three pitches of the same snip.
    "sound/kuri_cut_0.mp3": (-4, "", snip(2600)),
    "sound/kuri_cut_1.mp3": (-4, "", snip(3200)),
    "sound/kuri_cut_2.mp3": (-4, "", snip(3900)),
    # Something thrown up and away: a rising whoosh with a faint whistle.
    "sound/kuri_fly.mp3": (-3, "", flat(
        whoosh(0, 0.35, 500, 3500, 0, 0.6),
        tone(0.05, 0.28, "sine", "600/1800", -20, decay=False))),
    # The prize chestnut drops out of the screen: a falling slide whistle.
    "sound/kuri_fall.mp3": (-7, "", flat(
        tone(0, 0.6, "sine", "1500/320", 0, decay=False, fx="tremolo 9 25"),
        whoosh(0.05, 0.5, 2500, 500, -10, 0.3))),
    # The shell bursts open: a crack and a hollow pop.
    "sound/kuri_split.mp3": (-2, "", flat(
        noise_hit(0, 0.06, 1800, 2400, 0),
        noise_hit(0.012, 0.10, 700, 600, -4),
        tone(0.02, 0.18, "sine", "260/520", -6))),
    # A new collection entry: a bright rising sparkle of bells.
    "sound/kuri_get.mp3": (-2, ring(0.3, 30, 60), flat(
        bell(0.00, "C6", 0.5, 0), bell(0.07, "E6", 0.5, -1),
        bell(0.14, "G6", 0.5, -2), bell(0.21, "C7", 0.6, -3),
        tone(0.25, 0.45, "sine", "C8", -16, fx="tremolo 24 60"))),
    # Landing on the ground: a soft round thump.
    "sound/kuri_land.mp3": (-2, "", thud(0, 0.25, 150, 55, 0)),
    # Money counted: a coin clink followed by a ringing tone.
    "sound/money.mp3": (-3, "", flat(
        noise_hit(0, 0.03, 6000, 4000, -6),
        bell(0.0, "B6", 0.12, 0), bell(0.09, "E7", 0.40, 0))),
    # The old man's laugh.
    "sound/oyaji.mp3": (-3, "", [voice(0, "ha1 ha1", 30, 160)]),
    # A price plate lands: a big drum hit.
    "sound/don.mp3": (-2, "", flat(
        thud(0, 0.32, 110, 60, 0),
        noise_hit(0, 0.08, 1200, 1500, -14))),
    # The old man's sigh at the end.
    "sound/end_voice.mp3": (-3, "", [voice(0, "ai1 ya1", 20, 120)]),

    # Play screen.
    # 0: the old man rising: a cheerful "hey!".
    "sound_play/0.mp3": (-3, "", [voice(0, "hei1", 45, 130, "pitch 150")]),
    # 1: the start balloon: a pop and a two-note "ta-da".
    "sound_play/1.mp3": (-3, "", flat(
        tone(0, 0.07, "sine", "350/1100", -3),
        tone(0.06, 0.14, "triangle", "G5", 0), tone(0.06, 0.14, "square", "G5", -16),
        tone(0.18, 0.35, "triangle", "C6", 0), tone(0.18, 0.35, "square", "C6", -16))),
    # 2: the month's quota reached: a short brass fanfare.
    "sound_play/2.mp3": (-1.5, "", flat(
        [tone(0.11 * i, 0.11, "sawtooth", n, -2, decay=False, fx="lowpass 2500")
         for i, n in enumerate(["G4", "C5", "E5"])],
        [tone(0.33, 0.6, "sawtooth", n, g, decay=False, fx="lowpass 3000 tremolo 6 15")
         for n, g in [("G5", 0), ("E5", -3), ("C5", -3)]],
        thud(0.33, 0.3, 120, 70, -4))),
    # 3: a month cleared, the old man comes up: a quick rising bell jingle.
    "sound_play/3.mp3": (-2, ring(0.3, 20, 40), flat(
        bell(0.00, "C6", 0.18, 0), bell(0.08, "D6", 0.18, 0),
        bell(0.16, "E6", 0.18, 0), bell(0.24, "G6", 0.45, 0))),
    # 4: a dummy caught: a low double buzz.
    "sound_play/4.mp3": (-8, "lowpass 2000", flat(
        tone(0, 0.16, "square", 98, 0, decay=False),
        tone(0, 0.16, "sawtooth", 104, -2, decay=False),
        tone(0.21, 0.2, "square", 92, 0, decay=False),
        tone(0.21, 0.2, "sawtooth", 98, -2, decay=False))),
    # 5: an over-ripe chestnut caught: the tree grumbles "aiyo".
    "sound_play/5.mp3": (-3, "", [voice(0, "ai4 yo1", 15, 190, "pitch -300")]),
    # 6: a rare chestnut caught: a high sparkle running up and shimmering.
    "sound_play/6.mp3": (-2, ring(0.4, 40, 70), flat(
        [bell(0.04 * i, n, 0.35, -i * 0.5)
         for i, n in enumerate(["E6", "G#6", "B6", "E7", "G#7", "B7"])],
        tone(0.2, 0.5, "sine", "E8", -14, fx="tremolo 20 70"))),
    # 7-12: a catch, by combo band; each band higher and brighter.
    "sound_play/7.mp3": (-3, "", combo(["C5"], [("sine", -6)])),
    "sound_play/8.mp3": (-3, "", combo(["E5", "G5"], [("triangle", -6)])),
    "sound_play/9.mp3": (-3, "", combo(["A5", "C6"], [("triangle", -5), ("square", -18)])),
    "sound_play/10.mp3": (-3, "", combo(["C6", "E6", "G6"],
                                        [("triangle", -5), ("square", -14)])),
    "sound_play/11.mp3": (-3, "", combo(["E6", "G6", "C7"],
                                        [("triangle", -4), ("square", -11),
                                         ("sawtooth", -16)])),
    "sound_play/12.mp3": (-3, ring(0.3, 20, 40), combo(["G6", "C7", "E7"],
                                                       [("triangle", -4), ("square", -10),
                                                        ("sawtooth", -14)], sparkle=True)),
    # 13: the play ends: a drum roll swelling into a heavy thud.
    "sound_play/13.mp3": (-1.5, "", flat(
        [noise_hit(0.04 * i, 0.05, 1500, 1800, -14 + i * 1.2) for i in range(11)],
        [tone(0.04 * i, 0.05, "sine", 180, -16 + i * 1.2) for i in range(11)],
        thud(0.46, 0.45, 90, 40, 0))),
    # 14: the old man comes up for the end: a grumpy "hmph".
    "sound_play/14.mp3": (-3, "", [voice(0, "heng4", 10, 150, "pitch -200")]),
    # 15: the big chestnut flies up and away: a long rising whoosh and whistle.
    "sound_play/15.mp3": (-2, "", flat(
        whoosh(0, 0.9, 300, 4000, 0, 0.55, steps=14),
        tone(0.05, 0.8, "sine", "400/1800", -18, decay=False, fx="tremolo 7 20"))),
    # 16: a chestnut appears on the tree: a small soft pop.
    "sound_play/16.mp3": (-8, "", flat(
        tone(0, 0.08, "sine", "300/1000", 0),
        tone(0, 0.05, "triangle", "600/2000", -12))),
    # 17-19: a chestnut flung: three short whooshes.
    "sound_play/17.mp3": (-4, "", whoosh(0, 0.22, 700, 2800, 0, 0.4)),
    "sound_play/18.mp3": (-4, "", whoosh(0, 0.26, 1200, 3600, 0, 0.35)),
    "sound_play/19.mp3": (-4, "", whoosh(0, 0.20, 500, 2000, 0, 0.5)),
}


# --- Rendering ------------------------------------------------------------------

FORMAT = ["-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point"]


def run(cmd):
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # A clipped sample is a fault of the recipe, not a warning to live with.
    if proc.returncode != 0 or "clipped" in proc.stderr:
        sys.exit(f"make_sounds: failed: {' '.join(cmd)}\n{proc.stderr}")


def render_part(part, path, workdir, index):
    at, kind, payload = part
    pad = ["pad", f(at)] if at > 0 else []
    if kind == "sox":
        # Full-scale waves (a square) would clip on writing; the mix is
        # normalised later, so the headroom costs nothing.
        run(["sox", "-R", "-r", str(RATE), "-n", *FORMAT, path, *payload.split(), "gain", "-6",
             *pad])
    elif kind == "voice":
        text, opts, fx = payload
        raw = os.path.join(workdir, f"voice{index}.wav")
        spoken = os.path.join(workdir, f"spoken{index}.wav")
        run(["espeak-ng", *opts, "-w", raw, text])
        # Headroom for the resampling, and cut the silence around the speech
        # (a pass of its own: the fades that follow need to know the length).
        run(["sox", "-R", raw, *FORMAT, spoken, "gain", "-6",
             "silence", "1", "0.005", "1%", "reverse", "silence", "1", "0.005", "1%", "reverse"])
        run(["sox", "-R", spoken, *FORMAT, path, *fx.split(), *pad])
    else:
        sys.exit(f"make_sounds: unknown part kind {kind!r}")


def build(name, output):
    peak, fx, parts = SOUNDS[name]
    with tempfile.TemporaryDirectory(prefix="kuri-sound-") as workdir:
        files = []
        for i, part in enumerate(parts):
            path = os.path.join(workdir, f"part{i}.wav")
            render_part(part, path, workdir, i)
            files.append(path)
        mixed = files[0]
        if len(files) > 1:
            mixed = os.path.join(workdir, "mix.wav")
            run(["sox", "-R", "-m", *files, *FORMAT, mixed])
        # Normalise last, after the whole-mix effects (a reverb tail) and the
        # fades against clicks, so the peak is exactly the table's level. The
        # trailing silence keeps the fade whole in decoders that drop the
        # encoder's padding at the end.
        tmp = output + ".tmp"
        run(["sox", "-R", mixed, "-t", "mp3", "-C", MP3_BITRATE, "-r", str(RATE), "-c", "1",
             tmp, *fx.split(), "fade", "h", "0.004", "-0", "0.02", "pad", "0", "0.05",
             "gain", "-n", f(peak)])
        os.replace(tmp, output)


def main(argv):
    if argv == ["--list"]:
        print("\n".join(SOUNDS))
        return 0
    if len(argv) == 2 and argv[0] == "--all":
        for name in SOUNDS:
            out = os.path.join(argv[1], name)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            build(name, out)
        return 0
    if len(argv) == 2 and argv[0] in SOUNDS:
        os.makedirs(os.path.dirname(os.path.abspath(argv[1])), exist_ok=True)
        build(argv[0], argv[1])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
