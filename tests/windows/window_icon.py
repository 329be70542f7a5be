#!/usr/bin/env python3
"""Checks the icon an X window carries (_NET_WM_ICON, as the window manager shows it) against PNG
files: each file must be one of the icon's images, pixel for pixel (8-bit RGBA). Prints "ok", or
what differs.

    window_icon.py WINDOW_ID PNG..."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import pixels  # noqa: E402


def icon_images(window):
    out = subprocess.run(["xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", " = $0+", "_NET_WM_ICON"],
                         capture_output=True, text=True).stdout
    if "=" not in out:
        return {}
    numbers = [int(v) for v in out.split("=", 1)[1].split(",")]
    images, at = {}, 0
    while at + 2 <= len(numbers):
        width, height = numbers[at], numbers[at + 1]
        images[(width, height)] = numbers[at + 2:at + 2 + width * height]
        at += 2 + width * height
    return images


def argb(path):
    width, height, channels, data = pixels(path)
    if channels != 4:
        raise SystemExit(f"{path}: not RGBA")
    values = [data[i + 3] << 24 | data[i] << 16 | data[i + 1] << 8 | data[i + 2] for i in range(0, len(data), 4)]
    return (width, height), values


images = icon_images(sys.argv[1])
problems = []
expected = dict(argb(path) for path in sys.argv[2:])
for size, values in expected.items():
    if size not in images:
        problems.append(f"no {size[0]} x {size[1]} image")
    elif images[size] != values:
        problems.append(f"the {size[0]} x {size[1]} image differs in "
                        f"{sum(a != b for a, b in zip(images[size], values))} pixels")
print("; ".join(problems) if problems else "ok")
