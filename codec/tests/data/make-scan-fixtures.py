#!/usr/bin/env python3
"""Writes progressive JPEGs made of empty scans into a folder: a 1024 x 2048 grey picture
(32,768 blocks) whose first scan holds the DC values and every further scan one band that two
end-of-band runs skip in every block, 14 bytes each. scans-500.jpg has as many scans as the
decoders take, scans-501.jpg one more, scans-60000.jpg (824 KiB) the kind that kept decoders
busy for a quarter of a minute."""
import struct
import sys


def segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def picture(scans):
    width, height = 1024, 2048
    blocks = (width // 8) * (height // 8)
    out = bytearray(b"\xff\xd8")
    out += segment(0xDB, bytes([0x00]) + bytes([1] * 64))
    out += segment(0xC2, struct.pack(">BHHB", 8, height, width, 1) + bytes([1, 0x11, 0]))
    # DC table 0: one code "0" for a difference of size 0; AC table 0: one code "0" for EOB14.
    out += segment(0xC4, bytes([0x00, 1] + [0] * 15 + [0x00]))
    out += segment(0xC4, bytes([0x10, 1] + [0] * 15 + [0xE0]))
    # The DC scan: one 0 bit per block.
    out += segment(0xDA, bytes([1, 1, 0x00, 0, 0, 0x00]))
    out += bytes(blocks // 8)
    # Each band scan: two runs of 2^14 blocks ("0" and 14 zero bits each), padded with 1 bits.
    band = segment(0xDA, bytes([1, 1, 0x00, 1, 63, 0x00])) + bytes([0, 0, 0, 0x03])
    out += band * (scans - 1)
    out += b"\xff\xd9"
    return bytes(out)


def main():
    folder = sys.argv[1]
    for scans in (500, 501, 60000):
        with open(f"{folder}/scans-{scans}.jpg", "wb") as f:
            f.write(picture(scans))


if __name__ == "__main__":
    main()
