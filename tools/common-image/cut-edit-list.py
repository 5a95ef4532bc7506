#!/usr/bin/env python3
"""Shortens an MPEG-4 movie's edit list, as some muxers write it: the one edit of the picture
track (and the movie's and track's lengths) is set to SECONDS, so that a test movie can end
just before its last frame starts.

    cut-edit-list.py IN.mp4 OUT.mp4 SECONDS
"""
import struct
import sys


def main():
    source, target, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    data = bytearray(open(source, 'rb').read())
    scale = None
    edits = 0

    def walk(start, end):
        nonlocal scale, edits
        offset = start
        while offset + 8 <= end:
            size, kind = struct.unpack_from('>I4s', data, offset)
            if size < 8:
                sys.exit('cut-edit-list: a box of size %d at %d' % (size, offset))
            body = offset + 8
            version = data[body]
            if kind in (b'moov', b'trak', b'edts'):
                walk(body, offset + size)
            elif kind == b'mvhd':
                if version != 0:
                    sys.exit('cut-edit-list: only version 0 headers are written here')
                scale = struct.unpack_from('>I', data, body + 12)[0]
                struct.pack_into('>I', data, body + 16, round(seconds * scale))
            elif kind == b'tkhd' and version == 0:
                struct.pack_into('>I', data, body + 20, round(seconds * scale))
            elif kind == b'elst':
                count = struct.unpack_from('>I', data, body + 4)[0]
                if version != 0 or count != 1:
                    sys.exit('cut-edit-list: one version 0 edit is expected, not %d' % count)
                struct.pack_into('>I', data, body + 8, round(seconds * scale))
                edits += 1
            offset += size

    walk(0, len(data))
    if scale is None or edits != 1:
        sys.exit('cut-edit-list: %s has no single edit list' % source)
    open(target, 'wb').write(data)


if __name__ == '__main__':
    main()
