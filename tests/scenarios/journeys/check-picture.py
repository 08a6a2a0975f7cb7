#!/usr/bin/env python3
"""Fails on a blank or black picture: PNG screenshots (8-bit RGB or RGBA, as the game writes
them) must show more than one colour over a real part of the frame and not be mostly black."""

import struct
import sys
import zlib


def pixels(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("only 8-bit RGB or RGBA pictures are checked")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def check(path):
    width, height, channels, rows = pixels(path)
    colours, dark, total = {}, 0, 0
    for y in range(0, height, 4):
        row = rows[y]
        for x in range(0, width, 4):
            r, g, b = row[x * channels:x * channels + 3]
            colours[(r >> 4, g >> 4, b >> 4)] = colours.get((r >> 4, g >> 4, b >> 4), 0) + 1
            dark += r + g + b < 30
            total += 1
    top = max(colours.values()) / total
    if dark / total > 0.9:
        return f"{dark * 100 // total}% black"
    if len(colours) < 8 or top > 0.97:
        return f"blank ({len(colours)} colours, the commonest on {int(top * 100)}%)"
    return ""


def main():
    failed = 0
    for path in sys.argv[1:]:
        why = check(path)
        print(("FAIL " if why else "ok ") + path + (": " + why if why else ""))
        failed += bool(why)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
