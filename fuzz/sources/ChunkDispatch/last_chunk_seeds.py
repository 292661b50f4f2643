#!/usr/bin/env python3
# Writes the seeds that put each chunk kind last in a data file, so that the
# chunk-dispatch fuzz target reads every reader's chunk at the end of its
# block, where a read past the chunk is caught:
#   python3 last_chunk_seeds.py ../../corpus/ChunkDispatch/*.win
# For each chunk of each file, a new file holds the chunks its records point
# into (the header, the strings, the texture-page items and the code), then
# the chunk itself. Offsets are moved with the chunks they point into: every
# aligned word whose value falls inside a copied chunk is taken for an
# offset, which is right for the builder's files and harmless for a seed
# when a number happens to look like one. The texts of the strings and the
# images of the texture pages are left as they are: only the lists and
# records in front of them hold offsets.
import os
import struct
import sys

HELPERS = [b"GEN8", b"STRG", b"TPAG", b"CODE"]


def chunks(data):
    out, at = [], 8
    while at + 8 <= len(data):
        tag, length = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if at + 8 + length > len(data):
            break
        out.append((tag, at + 8, length))
        at += 8 + length
    return out


def last(data, index):
    found = chunks(data)
    tag = found[index][0]
    picked = [c for c in found if c[0] in HELPERS and c[0] != tag]
    picked.sort(key=lambda c: c[0] != b"GEN8")
    picked.append(found[index])
    moves, at = [], 8
    for _, body, length in picked:
        moves.append((body, length, at + 8))
        at += 8 + length
    out = bytearray(b"FORM" + struct.pack("<I", at - 8))
    for (ctag, body, length), (_, _, new) in zip(picked, moves):
        part = bytearray(data[body:body + length])
        first, limit = 0, length
        if ctag in (b"STRG", b"TXTR") and length >= 4:
            count = struct.unpack_from("<I", part, 0)[0]
            first, limit = 4, min(length, 4 + 4 * count + (12 * count if ctag == b"TXTR" else 0))
        for w in range(first, limit - 3, 4):
            v = struct.unpack_from("<I", part, w)[0]
            for old, size, target in moves:
                if old <= v < old + size:
                    struct.pack_into("<I", part, w, v - old + target)
                    break
        out += ctag + struct.pack("<I", length) + part
    return tag.decode("ascii", "replace"), bytes(out)


def main(paths):
    for path in paths:
        data = open(path, "rb").read()
        folder, name = os.path.split(path)
        for i, (tag, _, length) in enumerate(chunks(data)):
            if length == 0 or tag == b"STRG":
                continue
            kind, seed = last(data, i)
            with open(os.path.join(folder, "last_%s_%s" % (kind, os.path.splitext(name)[0])), "wb") as f:
                f.write(seed)


if __name__ == "__main__":
    main(sys.argv[1:])
