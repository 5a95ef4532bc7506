#!/usr/bin/env python3
"""Writes the seed inputs of the zip library's fuzz targets (ziplib/fuzz/seeds/).

Inflate seeds are one selector byte (raw or wrapped, piece sizes) and a stream made by
zlib, or one of a few hand-made edge cases. Archive seeds are small archives in the
library's own format, whose entry checksum is crc32 continued from 0xFFFFFFFF, and a
few hostile ones (names with "..", absolute names, a bomb, a comment, two end records).

Run from the top of the tree; the seeds are committed, this only remakes them.
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ziplib", "fuzz", "seeds")
TEXT = b"".join(b"<page name=\"p%d\"><frame x=\"%d\" y=\"40\"/></page>\n" % (i, i * 7 % 90) for i in range(60))


def write(folder, name, data):
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    with open(os.path.join(ROOT, folder, name), "wb") as f:
        f.write(data)


def deflate(data, level=6, wbits=-15, strategy=zlib.Z_DEFAULT_STRATEGY):
    c = zlib.compressobj(level, zlib.DEFLATED, wbits, 8, strategy)
    return c.compress(data) + c.flush()


class Bits:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def bits(self, v, n):
        self.acc |= (v & ((1 << n) - 1)) << self.n
        self.n += n
        while self.n >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.n -= 8

    def code(self, c, n):
        r = 0
        for i in range(n):
            r |= ((c >> i) & 1) << (n - 1 - i)
        self.bits(r, n)

    def done(self):
        if self.n:
            self.bits(0, 8 - self.n)
        return bytes(self.out)


def canonical(lengths):
    count = [0] * 16
    for l in lengths:
        count[l] += 1
    count[0] = 0
    nxt = [0] * 16
    code = 0
    for b in range(1, 16):
        code = (code + count[b - 1]) << 1
        nxt[b] = code
    codes = [0] * len(lengths)
    for i, l in enumerate(lengths):
        if l:
            codes[i] = nxt[l]
            nxt[l] += 1
    return codes


def dynamic(lit, dist, symbols):
    w = Bits()
    w.bits(1, 1)
    w.bits(2, 2)
    w.bits(len(lit) - 257, 5)
    w.bits(len(dist) - 1, 5)
    w.bits(15, 4)
    for s in [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15]:
        w.bits(4 if s < 16 else 0, 3)
    for l in lit + dist:
        w.code(l, 4)
    codes = canonical(lit)
    for s in symbols:
        w.code(codes[s], lit[s])
    return w.done()


def inflate_seeds():
    samples = {"text": TEXT, "bytes": bytes(range(256)) * 8, "zeros": bytes(3000), "short": b"hello, hello, hello"}
    for name, data in samples.items():
        for level in (0, 1, 6, 9):
            write("inflate", "%s-raw-%d" % (name, level), b"\x00" + deflate(data, level))
            write("inflate", "%s-zlib-%d" % (name, level), b"\x31" + deflate(data, level, 15))
        for strategy, tag in ((zlib.Z_HUFFMAN_ONLY, "huff"), (zlib.Z_RLE, "rle"), (zlib.Z_FIXED, "fixed")):
            write("inflate", "%s-%s" % (name, tag), b"\x26" + deflate(data, 6, -15, strategy))
    # Flushes between pieces leave empty stored blocks in the stream.
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    s = c.compress(TEXT[:900]) + c.flush(zlib.Z_SYNC_FLUSH) + c.compress(TEXT[900:]) + c.flush(zlib.Z_FULL_FLUSH) + c.flush()
    write("inflate", "flushes", b"\x40" + s)
    # No distance codes at all (RFC 1951 3.2.7).
    lit = [0] * 257
    lit[ord("a")], lit[ord("b")], lit[256] = 1, 2, 2
    write("inflate", "no-distance-codes", b"\x02" + dynamic(lit, [0], [97, 98, 98, 97, 256]))
    # Fifteen-bit codes: three-level tables.
    lit = [0] * 257
    for s in range(15):
        lit[s] = min(s + 1, 15)
    lit[256] = 15
    write("inflate", "fifteen-bit", b"\x00" + dynamic(lit, [1, 1], list(range(14, -1, -1)) + [256]))
    # A match before the first byte.
    w = Bits()
    w.bits(1, 1)
    w.bits(1, 2)
    w.code(1, 7)
    w.code(3, 5)
    w.code(0, 7)
    write("inflate", "too-far-back", b"\x00" + w.done())


def entry_crc(data):
    # The format's own entry checksum; empty data has checksum 0.
    return zlib.crc32(data, 0xFFFFFFFF) if data else 0


def archive(entries, comment=b"", standard_crc=False, extra_end=b""):
    """entries: (name, data, method) with method 8 (deflate), 0 (no data) or 'stored'."""
    body = bytearray()
    central = bytearray()
    for name, data, method in entries:
        if method == 8 and data:
            packed = deflate(data, 6)
            m = 8
        elif method == "stored":
            packed, m = data, 0
        else:
            packed, m = b"", 0
        crc = zlib.crc32(data) if standard_crc else entry_crc(data)
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0x800, m, 0, 0, crc, len(packed), len(data), len(name), 0)
        body += name + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0x800, m, 0, 0, crc, len(packed), len(data),
                               len(name), 0, 0, 0, 0, 0, offset)
        central += name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(body), len(comment))
    return bytes(body + central + end + comment + extra_end)


def archive_seeds():
    theme = [(b"Theme/", b"", 0), (b"Theme/template/", b"", 0), (b"Theme/template/page.wkx", TEXT, 8),
             (b"Theme/empty.txt", b"", 0), (b"Theme/info.xml", b"<info name=\"theme\"/>\n", 8)]
    write("archive", "theme", archive(theme))
    write("archive", "deep-no-folder-entries", archive([(b"a/b/c/d.txt", b"deep", 8)]))
    write("archive", "comment", archive(theme[:3], comment=b"made for the fuzzer " * 20))
    write("archive", "standard-crc", archive(theme, standard_crc=True))
    write("archive", "dot-dot", archive([(b"ok.txt", b"ok", 8), (b"../escape.txt", b"no", 8)]))
    write("archive", "absolute", archive([(b"/tmp/absolute.txt", b"no", 8)]))
    write("archive", "stored-method", archive([(b"stored.bin", b"plain bytes", "stored")]))
    write("archive", "duplicate-names", archive([(b"x.txt", b"first", 8), (b"x.txt", b"second", 8)]))
    write("archive", "file-then-folder", archive([(b"x", b"file", 8), (b"x/y.txt", b"inside", 8)]))
    write("archive", "zeros-bomb", archive([(b"zeros.bin", bytes(2 << 20), 8)]))
    # An end record inside the comment of another: the one nearest the end wins.
    inner = archive([(b"inner.txt", b"inner", 8)])
    write("archive", "two-end-records", archive([(b"outer.txt", b"outer", 8)], comment=inner[-22:]))


if __name__ == "__main__":
    inflate_seeds()
    archive_seeds()
