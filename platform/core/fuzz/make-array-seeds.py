#!/usr/bin/env python3
"""Seeds of wide and nested arrays: programs for platform_plist_arrays_fuzz (array-seeds/) and
binary lists for platform_plist_fuzz (seeds/). Run from this folder."""
import struct

INT, TEXT, DICT = 0x00, 0x01, 0x03
FEW, WIDE, NEST, EMPTY = 0x02, 0x06, 0x0A, 0x0E

programs = {
    # [7, 7, ...] 65,535 wide.
    'wide.bin': bytes([INT, 7, WIDE, 0xFF, 0xFF, 0, 0]),
    # A wide run over three leaves, inside a dictionary.
    'wide-in-dictionary.bin': bytes([INT, 1, TEXT, 3, 0, 1, 2, INT, 2, WIDE, 0x80, 0x00, 0, 2, DICT, 1, 3]),
    # 250 levels of one-entry arrays: just within the depth the reader allows.
    'nested.bin': bytes([INT, 5]) + bytes([NEST, 63]) * 3 + bytes([NEST, 57]),
    # 320 levels: refused.
    'too-deep.bin': bytes([INT, 5]) + bytes([NEST, 63]) * 5,
    # A wide array ten levels down, beside a leaf.
    'wide-of-nested.bin': bytes([INT, 9, WIDE, 0x10, 0x00, 0, 0, NEST, 10, FEW, 2, 12, 0]),
    # The same wide array reached twice: more values than references, refused.
    'wide-shared.bin': bytes([INT, 9, WIDE, 0x10, 0x00, 0, 0, NEST, 10, FEW, 3, 12, 5, 0]),
    # Forty levels of an array naming the level below twice: 2^40 values, refused.
    'laughs.bin': bytes([INT, 1]) + b''.join(bytes([FEW, 2, i, i]) for i in range(40)),
    # Six arrays of 65,535 entries, 80 levels down: a reader whose time grows with the depth
    # times the entries takes seconds.
    'deep-wide.bin': bytes([INT, 5]) + bytes([WIDE, 0xFF, 0xFF, 0, 0]) * 6 + bytes([FEW, 6, 1, 2, 3, 4, 5, 6])
                     + bytes([NEST, 63, NEST, 16]),
}
for name, program in programs.items():
    with open('array-seeds/' + name, 'wb') as f:
        f.write(program)


def binary_list(objects, ref_size):
    data = bytearray(b'bplist00')
    offsets = []
    for o in objects:
        offsets.append(len(data))
        data += o
    table = len(data)
    for o in offsets:
        data += struct.pack('>I', o)
    data += bytes(6) + bytes([4, ref_size]) + struct.pack('>QQQ', len(objects), 0, table)
    return bytes(data)


def array(refs, ref_size):
    n = len(refs)
    head = bytes([0xA0 | n]) if n < 15 else bytes([0xAF, 0x12]) + struct.pack('>I', n)
    return head + b''.join(r.to_bytes(ref_size, 'big') for r in refs)


lists = {
    # [3, 3, ...] 20,000 wide.
    'wide-array.bplist': binary_list([array([1] * 20000, 1), bytes([0x10, 3])], 1),
    # 250 levels of one-entry arrays around a text.
    'nested-arrays.bplist': binary_list([array([i + 1], 2) for i in range(250)] + [b'\x52ok'], 2),
    # An array of 200 arrays, each 100 wide over two leaves.
    'wide-of-wide.bplist': binary_list([array(list(range(3, 203)), 2), bytes([0x10, 1]), b'\x51x']
                                       + [array([1, 2] * 50, 2) for _ in range(200)], 2),
}
for name, data in lists.items():
    with open('seeds/' + name, 'wb') as f:
        f.write(data)
