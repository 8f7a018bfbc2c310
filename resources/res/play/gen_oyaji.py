#!/usr/bin/env python3
"""The old man who rises behind the basket: three poses in two outfits.

0 welcomes at the start, 1 is cross at the end, 2 is pleased with a cleared
month. The farmer's shirt goes with the normal basket (res/play/oyaji_N), the
festival coat with the large basket (res/play/oyaji_ver_2/oyaji_N). All are
180 x 180 (swapped on one sprite), centred on the screen at (162, 135): the
basket in front hides his lower part, his head tops out below the balloon.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from svgkit import main, svg  # noqa: E402
from playart import oyaji  # noqa: E402


def pictures():
    out = {}
    for pose in range(3):
        out[f"res/play/oyaji_{pose}.png.svg"] = svg(180, 180, oyaji(pose, "farmer"))
        out[f"res/play/oyaji_ver_2/oyaji_{pose}.png.svg"] = svg(180, 180, oyaji(pose, "festival"))
    return out


if __name__ == "__main__":
    main(pictures)
