#!/usr/bin/env python3
"""Writes the seed corpus under fuzz/corpus/<target>/: one file per case of
interesting sizes, in the input layout each target's comment describes
(arguments first, pixel bytes after). Run from anywhere; rewrites the files."""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
PIXELS = bytes((i * 37 + 11) % 256 for i in range(48))

WIDTH, HEIGHT = 1920, 1080
EXTREMES = ["INT32_MIN", "INT32_MIN+1", "INT32_MAX", "INT32_MAX/4",
            "INT32_MAX/4+1", "INT32_MAX/3", "INT32_MAX/3+1", "2^30", "65535",
            "65536", "-limit"]


def dim(value, limit=WIDTH):
    """Bytes of ArgReader::Dimension that give `value` (int or extreme name);
    `limit` is the banded-path limit of that side."""
    if isinstance(value, str):
        return bytes([14]) + EXTREMES.index(value).to_bytes(2, "little")
    if 0 <= value < 40:
        return bytes([0]) + value.to_bytes(2, "little")
    if -4 <= value <= -1:
        return bytes([13]) + (-1 - value).to_bytes(2, "little")
    if limit - 4 <= value <= limit + 4:
        return bytes([11]) + (value - (limit - 4)).to_bytes(2, "little")
    if 2 * limit - 2 <= value <= 2 * limit + 2:
        return bytes([12]) + (value - (2 * limit - 2)).to_bytes(2, "little")
    if 0 <= value < 300:
        return bytes([9]) + value.to_bytes(2, "little")
    return bytes([15]) + (value & 0xFFFF).to_bytes(2, "little")


def stride(kind="exact", value=0):
    """Bytes of ArgReader::Stride: exact row, padded by value, zero, shorter
    than the row (value modulo the row), or extreme number value."""
    code = {"exact": 0, "pad": 4, "short": 5, "zero": 6, "extreme": 7}[kind]
    if kind == "pad":
        value -= 1
    return bytes([code, value])


def selector(value):
    out_of_range = [-1, 4, 5, 7, 9, 255, "INT32_MIN", "INT32_MAX"]
    if value in (0, 1, 2, 3):
        return bytes([value])
    return bytes([224 + out_of_range.index(value)])


def null(index=None):
    return bytes([0 if index is None else 240 + index])


def write(target, name, data):
    directory = os.path.join(ROOT, target)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data + PIXELS)


def planar_cases():
    """(name, width, height, strides, selector, null index, placement)."""
    exact = [stride()] * 3
    cases = [
        ("2x2", 2, 2, exact, 0, None, 0),
        ("1x1", 1, 1, exact, 3, None, 0),
        ("5x3", 5, 3, exact, 1, None, 0x0F),
        ("17x9-padded", 17, 9, [stride("pad", 3), stride("pad", 1),
                                 stride("pad", 7)], 2, None, 0x05),
        ("33x2", 33, 2, exact, 3, None, 0x0A),
        ("64x4", 64, 4, exact, 0, None, 0),
        ("31x7-zero-strides", 31, 7, [stride("zero")] * 3, 1, None, 0),
        ("40x6-short-strides", 40, 6, [stride("short", 7)] * 3, 2, None, 0),
        ("1920x16-zero-strides", 1920, 16, [stride("zero")] * 3, 0, None, 0),
        ("1920x8-four-bands", 1920, 8, exact, 0, None, 0),
        ("1920x12-two-bands", 1920, 12, exact, 1, None, 0x0F),
        ("1921x9-one-band", 1921, 9, exact, 2, None, 0),
        ("1919x5-single", 1919, 5, exact, 3, None, 0),
        ("3840x2", 3840, 2, exact, 7, None, 0),
        ("1x1080-tall", 1, 1080, exact, 3, None, 0),
        ("3x1081-tall", 3, 1081, exact, 0, None, 0x0F),
        ("6x1084-tall", 6, 1084, exact, -1, None, 0),
        ("7x-3-bottom-up", 7, -3, exact, 1, None, 0),
        ("1920x-6-bottom-up", 1920, -6, exact, 0, None, 0),
        ("pitch-overflow", "INT32_MAX/4+1", 2, exact, 0, None, 0),
        ("min-height", 8, "INT32_MIN", exact, 0, None, 0),
        ("width-0", 0, 4, exact, 0, None, 0),
        ("negative-stride", 8, 4, [stride(), stride("extreme", 0), stride()],
         0, None, 0),
        ("null-packed", 8, 4, exact, 0, 0, 0),
        ("null-y", 8, 4, exact, 1, 1, 0),
        ("null-v", 1920, 8, exact, 2, 3, 0),
        ("selector-min", 6, 4, exact, "INT32_MIN", None, 0),
    ]
    for name, w, h, strides, sel, null_index, placement in cases:
        yield name, dim(w) + dim(h, HEIGHT) + b"".join(strides), sel, \
            null_index, placement


def main():
    for index, (name, args, sel, null_index, placement) in enumerate(
            planar_cases()):
        # YUV420ToBGR takes no selector.
        # Processor path: the best one, except for a few small frames.
        path = 2 if index % 4 else index // 4 % 3
        write("fuzz_yuv420_to_bgr", name,
              args + null(null_index) + bytes([placement, path]))
        for target in ("fuzz_yuv420_to_bgra", "fuzz_bgra_to_yuv420"):
            write(target, name, args + selector(sel) + null(null_index) +
                  bytes([placement, path]))

    # Repacking: direction (0 widens, 1 narrows), destination, source.
    repack = [
        ("4x2-into-2x3", (4, 2), (2, 3)),
        ("3x2-into-7x3", (3, 2), (7, 3)),
        ("equal-33x5", (33, 5), (33, 5)),
        ("zero-width", (0, 4), (4, 4)),
        ("negative-height", (4, -2), (4, 4)),
        ("1920x3", (1920, 3), (1920, 3)),
        ("1921-into-1919", (1921, 2), (1919, 2)),
        ("huge-destination-row", (5, 1), ("INT32_MAX", 1)),
    ]
    for direction in (0, 1):
        for name, src, dst in repack:
            data = bytes([direction]) + dim(dst[0]) + dim(dst[1], HEIGHT) + \
                dim(src[0]) + dim(src[1], HEIGHT)
            tag = ("widen-" if direction == 0 else "narrow-") + name
            write("fuzz_repack", tag, data + null() + bytes([direction * 3]))
            if name == "4x2-into-2x3":
                for i in (0, 1):
                    write("fuzz_repack", f"{tag}-null-{i}",
                          data + null(i) + bytes([0]))

    # BMP: path kind, name length and characters, width, height, stride.
    # Name length, five characters, long-path length.
    ascii_name = bytes([5, 0, 1, 2, 3, 4, 0])
    accented = bytes([3, 40, 41, 43, 0, 0, 0])  # e-acute, omega, emoji
    surrogate = bytes([2, 0, 44, 0, 0, 0, 0])
    emoji_path = bytes([1, 43, 0, 0, 0, 0, 9])
    bmp = [
        ("2x2", 0, ascii_name, 2, 2, stride()),
        ("height-0", 0, ascii_name, 4, 0, stride()),
        ("padded-stride", 1, ascii_name, 5, 3, stride("pad", 12)),
        ("zero-stride", 2, ascii_name, 7, 4, stride("zero")),
        ("short-stride", 2, ascii_name, 7, 4, stride("short", 5)),
        ("negative-stride", 3, ascii_name, 3, 3, stride("extreme", 1)),
        ("non-ascii-name", 3, accented, 3, 2, stride()),
        ("1920x2", 0, ascii_name, 1920, 2, stride()),
        ("surrogate-name", 1, surrogate, 2, 2, stride()),
        ("long-path", 4, emoji_path, 2, 2, stride()),
        ("null-path", 5, ascii_name, 2, 2, stride()),
        ("missing-directory", 6, ascii_name, 2, 2, stride()),
        ("device-full", 7, ascii_name, 16, 16, stride()),
        ("negative-width", 0, ascii_name, -2, 2, stride()),
        ("header-overflow", 0, ascii_name, "INT32_MAX/4+1", 2, stride("zero")),
    ]
    for name, kind, chars, w, h, row_stride in bmp:
        write("fuzz_bmp_writer", name, bytes([kind]) + chars + dim(w) +
              dim(h, HEIGHT) + row_stride + null() + bytes([0]))
    write("fuzz_bmp_writer", "null-pixels", bytes([0]) + ascii_name +
          dim(2) + dim(2, HEIGHT) + stride() + null(0) + bytes([0]))


if __name__ == "__main__":
    main()
