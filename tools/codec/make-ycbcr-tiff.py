#!/usr/bin/env python3
"""Writes an uncompressed YCbCr TIFF with 2x2 subsampling from a binary PPM (P6).
libtiff's tools cannot make one, and the codec's TIFF reader has to read it."""
import struct
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6"
    w, h, maxv = int(parts[1]), int(parts[2]), int(parts[3])
    assert maxv == 255
    return w, h, parts[4][: w * h * 3]


def main(src, dst):
    w, h, rgb = read_ppm(src)
    def px(x, y):
        x, y = min(x, w - 1), min(y, h - 1)
        i = 3 * (y * w + x)
        return rgb[i], rgb[i + 1], rgb[i + 2]
    units = bytearray()
    for by in range(0, h, 2):
        for bx in range(0, w, 2):
            ys, cbs, crs = [], 0.0, 0.0
            for dy in range(2):
                for dx in range(2):
                    r, g, b = px(bx + dx, by + dy)
                    ys.append(round(0.299 * r + 0.587 * g + 0.114 * b))
                    cbs += -0.168736 * r - 0.331264 * g + 0.5 * b + 128
                    crs += 0.5 * r - 0.418688 * g - 0.081312 * b + 128
            units += bytes(min(255, max(0, v)) for v in ys)
            units += bytes([min(255, max(0, round(cbs / 4))), min(255, max(0, round(crs / 4)))])
    entries = [
        (256, 3, 1, w), (257, 3, 1, h), (258, 3, 3, None), (259, 3, 1, 1), (262, 3, 1, 6),
        (273, 4, 1, None), (277, 3, 1, 3), (278, 3, 1, h), (279, 4, 1, len(units)),
        (284, 3, 1, 1), (530, 3, 2, (2, 2)), (531, 3, 1, 1),
    ]
    ifd_off = 8
    ifd_size = 2 + 12 * len(entries) + 4
    bits_off = ifd_off + ifd_size
    data_off = bits_off + 6
    out = bytearray(b"II*\0" + struct.pack("<I", ifd_off))
    out += struct.pack("<H", len(entries))
    for tag, typ, count, val in entries:
        if tag == 258:
            field = struct.pack("<I", bits_off)
        elif tag == 273:
            field = struct.pack("<I", data_off)
        elif tag == 530:
            field = struct.pack("<HH", *val)
        elif typ == 3:
            field = struct.pack("<HH", val, 0)
        else:
            field = struct.pack("<I", val)
        out += struct.pack("<HHI", tag, typ, count) + field
    out += struct.pack("<I", 0)
    out += struct.pack("<HHH", 8, 8, 8)
    out += units
    open(dst, "wb").write(out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
