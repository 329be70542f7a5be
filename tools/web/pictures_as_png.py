#!/usr/bin/env python3
"""The pictures for the web page's data package: each assets/pictures/ID.bmp (24 bits, as baked)
written as ID.png, the same pixels losslessly compressed (a tenth of the bytes), which the page
decodes as it loads them (assets/embedded_pictures_web.cpp). Standard library only.

    pictures_as_png.py FROM_DIR TO_DIR
"""
import os
import struct
import sys
import zlib


def read_bmp(path):
    """(width, height, RGB rows top first) of an uncompressed 24-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError(f"{path}: not a BMP")
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or compression != 0:
        raise ValueError(f"{path}: {bits} bits, compression {compression}: only 24-bit uncompressed is baked")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        start = offset + y * stride
        bgr = data[start:start + width * 3]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    if height > 0:
        rows.reverse()  # stored bottom row first
    return width, abs(height), rows


def filtered(row, above):
    """The row under the PNG filter that leaves the smallest sum of bytes (as signed)."""
    def paeth(a, b, c):
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        return a if pa <= pb and pa <= pc else (b if pb <= pc else c)
    left = lambda i: row[i - 3] if i >= 3 else 0  # noqa: E731
    up = lambda i: above[i]  # noqa: E731
    corner = lambda i: above[i - 3] if i >= 3 else 0  # noqa: E731
    candidates = [
        bytes([0]) + row,
        bytes([1]) + bytes((row[i] - left(i)) & 255 for i in range(len(row))),
        bytes([2]) + bytes((row[i] - up(i)) & 255 for i in range(len(row))),
        bytes([3]) + bytes((row[i] - (left(i) + up(i)) // 2) & 255 for i in range(len(row))),
        bytes([4]) + bytes((row[i] - paeth(left(i), up(i), corner(i))) & 255 for i in range(len(row))),
    ]
    return min(candidates, key=lambda c: sum(b if b < 128 else 256 - b for b in c[1:]))


def png(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    above = bytes(width * 3)
    raw = bytearray()
    for row in rows:
        raw += filtered(row, above)
        above = row
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
        chunk(b"IEND", b"")


def main(source, target):
    os.makedirs(target, exist_ok=True)
    for name in sorted(os.listdir(source)):
        if name.endswith(".bmp"):
            out = os.path.join(target, name[:-4] + ".png")
            with open(out + ".new", "wb") as f:
                f.write(png(*read_bmp(os.path.join(source, name))))
            os.replace(out + ".new", out)


if __name__ == "__main__":
    main(*sys.argv[1:3])
