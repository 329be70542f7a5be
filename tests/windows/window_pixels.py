#!/usr/bin/env python3
"""Compares what an X window shows with a PNG of the console's pixels (scale 1) made larger by a
whole SCALE, each pixel a SCALE x SCALE block. Prints "ok", or how many window pixels differ and
the first of them.

    window_pixels.py WINDOW_ID PNG SCALE [--ignore X0,Y0,X1,Y1]

--ignore leaves a rectangle of the PNG (X0 <= x < X1, Y0 <= y < Y1) out, with the blocks it makes."""
import ctypes
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import pixels  # noqa: E402


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def window_rows(window, width, height):
    """The window's pixels as rows of R, G, B bytes (24-bit visuals, 32 bits a pixel)."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("no X display")
    image = x11.XGetImage(display, int(window, 0), 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        raise SystemExit(f"cannot read window {window}")
    img = image.contents
    if img.bits_per_pixel != 32 or img.byte_order != 0:
        raise SystemExit("only 32-bit little-endian pixels are read")
    data = ctypes.string_at(img.data, img.bytes_per_line * height)
    rows = []
    for y in range(height):
        line = data[y * img.bytes_per_line:y * img.bytes_per_line + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(rgb)
    return rows


def main():
    window, png, scale = sys.argv[1], sys.argv[2], int(sys.argv[3])
    width, height, channels, data = pixels(png)
    ignore = None
    if len(sys.argv) == 6 and sys.argv[4] == "--ignore":
        ignore = [int(v) for v in sys.argv[5].split(",")]
    shown = window_rows(window, width * scale, height * scale)
    differing, first = 0, None
    for y in range(height):
        source = data[y * width * channels:(y + 1) * width * channels]
        row = bytearray()
        for x in range(width):
            row += bytes(source[x * channels:x * channels + 3]) * scale
        for dy in range(scale):
            line = shown[y * scale + dy]
            if ignore and ignore[1] <= y < ignore[3]:
                for part in (row, line):
                    part[ignore[0] * scale * 3:ignore[2] * scale * 3] = bytes((ignore[2] - ignore[0]) * scale * 3)
            if line != row:
                for x in range(width * scale):
                    if line[x * 3:x * 3 + 3] != row[x * 3:x * 3 + 3]:
                        differing += 1
                        first = first or (x, y * scale + dy)
    print("ok" if differing == 0 else f"{differing} pixels differ, the first at {first}")


if __name__ == "__main__":
    main()
