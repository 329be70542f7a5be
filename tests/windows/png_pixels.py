#!/usr/bin/env python3
"""Prints the size and a digest of a PNG's pixels (8-bit RGB or RGBA, not interlaced), so that two
snapshots can be compared by what they show rather than by how the encoder packed them.

    png_pixels.py FILE.png [--ignore X0,Y0,X1,Y1]

--ignore leaves a rectangle (X0 <= x < X1, Y0 <= y < Y1) out of the digest."""
import hashlib
import struct
import sys
import zlib


def pixels(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"{path}: only 8-bit RGB or RGBA without interlace is read")
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, b"".join(rows)


def main():
    width, height, channels, rgb = pixels(sys.argv[1])
    if len(sys.argv) == 4 and sys.argv[2] == "--ignore":
        x0, y0, x1, y1 = (int(v) for v in sys.argv[3].split(","))
        rgb = bytearray(rgb)
        for y in range(max(y0, 0), min(y1, height)):
            start = (y * width + max(x0, 0)) * channels
            end = (y * width + min(x1, width)) * channels
            rgb[start:end] = bytes(end - start)
    print(width, height, channels, hashlib.sha256(rgb).hexdigest())


if __name__ == "__main__":
    main()
