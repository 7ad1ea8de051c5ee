#!/usr/bin/env python3
"""Draws the pictures that ship in data/bitmaps/ and the BMP test fixtures.

    tools/make_bitmaps.py                 # writes data/bitmaps/*.bmp
    tools/make_bitmaps.py --fixtures DIR  # writes the reader's test pictures

The shipped pictures are plain front views, 4 or 8 bits per pixel with a
colour table of only the colours used, so the whole set stays small. The output is
the same on every run; the results are committed, so a build needs no Python.
"""

import argparse
import os
import struct
import sys

# ---------------------------------------------------------------- BMP writing


def row_bytes(width, bpp):
    return (width * bpp + 31) // 32 * 4


def write_bmp(path, width, height, pixels, bpp, palette=None, top_down=False,
              masks=None, header_size=40):
    """pixels: rows top-down; palette indices for 1/4/8 bits, else (r, g, b).

    masks (red, green, blue) select BI_BITFIELDS for 16 and 32 bits; with a
    40-byte header they follow it, with a larger header they are inside it.
    """
    compression = 3 if masks else 0
    if bpp == 16 and not masks:
        masks_for_packing = (0x7C00, 0x03E0, 0x001F)
    elif bpp == 32 and not masks:
        masks_for_packing = (0xFF0000, 0x00FF00, 0x0000FF)
    else:
        masks_for_packing = masks
    stride = row_bytes(width, bpp)
    rows = []
    for y in range(height):
        row = bytearray()
        if bpp in (1, 4):
            per_byte = 8 // bpp
            for x0 in range(0, width, per_byte):
                b = 0
                for i in range(per_byte):
                    v = pixels[y][x0 + i] if x0 + i < width else 0
                    b |= v << (8 - bpp * (i + 1))
                row.append(b)
        elif bpp == 8:
            row.extend(pixels[y])
        else:
            for (r, g, b) in pixels[y]:
                if bpp == 24:
                    row.extend((b, g, r))
                else:
                    v = 0
                    for value, mask in zip((r, g, b), masks_for_packing):
                        shift = (mask & -mask).bit_length() - 1
                        top = mask >> shift
                        v |= ((value * top + 127) // 255) << shift
                    row.extend(v.to_bytes(bpp // 8, 'little'))
        row.extend(b'\0' * (stride - len(row)))
        rows.append(bytes(row))
    if not top_down:
        rows.reverse()
    image = b''.join(rows)

    colours = len(palette) if palette else 0
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in (palette or []))
    extra = b''
    header_tail = b''
    if masks and header_size == 40:
        extra = struct.pack('<III', *masks)
    elif header_size > 40:
        tail = struct.pack('<III', *(masks or (0, 0, 0)))
        header_tail = tail + b'\0' * (header_size - 40 - len(tail))
    info = struct.pack('<IiiHHIIiiII', header_size, width, -height if top_down else height, 1,
                       bpp, compression, len(image), 2835, 2835, colours, 0) + header_tail
    offset = 14 + len(info) + len(extra) + len(table)
    data = struct.pack('<2sIHHI', b'BM', offset + len(image), 0, 0, offset) + info + extra + table + image
    with open(path, 'wb') as f:
        f.write(data)


def rle_encode(rows, bpp):
    """Run-length codes (RLE8 for 8 bits, RLE4 for 4) of palette rows given
    top-down. Repeats become encoded runs, stretches of three or more
    different pixels absolute runs (padded to a 16-bit boundary), four or more
    zeros inside a row a delta, zeros to the end of a row an early end of
    line; the last row ends with the end-of-bitmap marker instead."""
    def literal(values):
        out = bytearray((0, len(values)))
        if bpp == 8:
            out.extend(values)
        else:
            for i in range(0, len(values), 2):
                pair = values[i:i + 2] + [0]
                out.append(pair[0] << 4 | pair[1])
        if len(out) % 2:
            out.append(0)
        return out

    def run(count, value):
        return bytearray((count, value if bpp == 8 else value << 4 | value))

    data = bytearray()
    bottom_up = list(reversed(rows))
    for y, row in enumerate(bottom_up):
        x = 0
        width = len(row)
        while x < width:
            end = x
            while end < width and row[end] == row[x]:
                end += 1
            same = end - x
            if row[x] == 0 and end == width and same >= 4:
                break  # the end of line leaves the rest unset
            if row[x] == 0 and same >= 4:
                data.extend((0, 2, same, 0))
                x = end
            elif same >= 2:
                data.extend(run(same, row[x]))
                x = end
            else:
                stop = x
                while stop < width and (stop + 1 >= width or row[stop + 1] != row[stop]):
                    stop += 1
                if stop - x >= 3:
                    data.extend(literal(row[x:stop]))
                    x = stop
                else:
                    data.extend(run(1, row[x]))
                    x += 1
        data.extend((0, 1) if y == len(bottom_up) - 1 else (0, 0))
    return bytes(data)


def write_rle_bmp(path, width, height, pixels, bpp, palette):
    """A run-length coded picture: 8 bits (compression 1) or 4 (compression 2),
    rows bottom-up as the format requires."""
    image = rle_encode(pixels, bpp)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in palette)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bpp, 1 if bpp == 8 else 2,
                       len(image), 2835, 2835, len(palette), 0)
    offset = 14 + len(info) + len(table)
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', offset + len(image), 0, 0, offset) + info + table + image)


# ---------------------------------------------------------------- drawing

FONT = {  # 5 x 7 capitals and digits, one string of five columns per row
    'A': ['01110', '10001', '10001', '11111', '10001', '10001', '10001'],
    'B': ['11110', '10001', '10001', '11110', '10001', '10001', '11110'],
    'C': ['01110', '10001', '10000', '10000', '10000', '10001', '01110'],
    'D': ['11110', '10001', '10001', '10001', '10001', '10001', '11110'],
    'E': ['11111', '10000', '10000', '11110', '10000', '10000', '11111'],
    'F': ['11111', '10000', '10000', '11110', '10000', '10000', '10000'],
    'G': ['01110', '10001', '10000', '10111', '10001', '10001', '01111'],
    'H': ['10001', '10001', '10001', '11111', '10001', '10001', '10001'],
    'I': ['01110', '00100', '00100', '00100', '00100', '00100', '01110'],
    'K': ['10001', '10010', '10100', '11000', '10100', '10010', '10001'],
    'L': ['10000', '10000', '10000', '10000', '10000', '10000', '11111'],
    'M': ['10001', '11011', '10101', '10101', '10001', '10001', '10001'],
    'N': ['10001', '11001', '10101', '10011', '10001', '10001', '10001'],
    'O': ['01110', '10001', '10001', '10001', '10001', '10001', '01110'],
    'P': ['11110', '10001', '10001', '11110', '10000', '10000', '10000'],
    'R': ['11110', '10001', '10001', '11110', '10100', '10010', '10001'],
    'S': ['01111', '10000', '10000', '01110', '00001', '00001', '11110'],
    'T': ['11111', '00100', '00100', '00100', '00100', '00100', '00100'],
    'U': ['10001', '10001', '10001', '10001', '10001', '10001', '01110'],
    'V': ['10001', '10001', '10001', '10001', '10001', '01010', '00100'],
    'W': ['10001', '10001', '10001', '10101', '10101', '10101', '01010'],
    'X': ['10001', '10001', '01010', '00100', '01010', '10001', '10001'],
    '0': ['01110', '10001', '10011', '10101', '11001', '10001', '01110'],
    '1': ['00100', '01100', '00100', '00100', '00100', '00100', '01110'],
    '2': ['01110', '10001', '00001', '00010', '00100', '01000', '11111'],
    '3': ['11110', '00001', '00001', '01110', '00001', '00001', '11110'],
    '4': ['00010', '00110', '01010', '10010', '11111', '00010', '00010'],
    '5': ['11111', '10000', '11110', '00001', '00001', '10001', '01110'],
    '6': ['00110', '01000', '10000', '11110', '10001', '10001', '01110'],
    '7': ['11111', '00001', '00010', '00100', '01000', '01000', '01000'],
    '8': ['01110', '10001', '10001', '01110', '10001', '10001', '01110'],
    '9': ['01110', '10001', '10001', '01111', '00001', '00010', '01100'],
    '-': ['00000', '00000', '00000', '11111', '00000', '00000', '00000'],
    ' ': ['00000'] * 7,
}

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK = (48, 52, 58)        # rack frames, bezels
MID = (96, 102, 110)       # chassis fronts
LIGHT = (170, 176, 184)    # drive sleds, handles
SILVER = (208, 212, 218)
GREEN = (40, 200, 80)      # status lights
AMBER = (240, 170, 20)
BLUE = (40, 90, 200)
ORANGE = (230, 110, 30)    # fibre channel
YELLOW = (240, 220, 40)
RED = (200, 40, 40)
TEAL = (20, 140, 140)


class Canvas:
    def __init__(self, width, height, colour=WHITE):
        self.width = width
        self.height = height
        self.px = [[colour] * width for _ in range(height)]

    def fill(self, x, y, w, h, colour):
        for yy in range(max(y, 0), min(y + h, self.height)):
            row = self.px[yy]
            for xx in range(max(x, 0), min(x + w, self.width)):
                row[xx] = colour

    def frame(self, x, y, w, h, colour):
        self.fill(x, y, w, 1, colour)
        self.fill(x, y + h - 1, w, 1, colour)
        self.fill(x, y, 1, h, colour)
        self.fill(x + w - 1, y, 1, h, colour)

    def text(self, x, y, s, colour, scale=1):
        for ch in s:
            glyph = FONT[ch]
            for gy, bits in enumerate(glyph):
                for gx, bit in enumerate(bits):
                    if bit == '1':
                        self.fill(x + gx * scale, y + gy * scale, scale, scale, colour)
            x += 6 * scale

    def text_width(self, s, scale=1):
        return (6 * len(s) - 1) * scale

    def save(self, path):
        """4 or 8 bits per pixel with a table of the colours used."""
        colours = []
        index = {}
        rows = []
        for row in self.px:
            out = []
            for c in row:
                if c not in index:
                    index[c] = len(colours)
                    colours.append(c)
                out.append(index[c])
            rows.append(out)
        if len(colours) > 256:
            raise ValueError('%s: more than 256 colours' % path)
        write_bmp(path, self.width, self.height, rows, 4 if len(colours) <= 16 else 8, palette=colours)


def chassis(units, label, width=217):
    """A 19-inch front of `units` rack units (20 pixels each): ears, bezel, label."""
    h = units * 20
    c = Canvas(width, h, DARK)
    c.fill(0, 0, 8, h, SILVER)                    # mounting ears with screw holes
    c.fill(width - 8, 0, 8, h, SILVER)
    for u in range(units):
        c.fill(3, u * 20 + 8, 3, 4, DARK)
        c.fill(width - 6, u * 20 + 8, 3, 4, DARK)
    c.fill(9, 1, width - 18, h - 2, MID)
    c.frame(9, 1, width - 18, h - 2, BLACK)
    c.text(14, (h - 7) // 2 if units == 1 else 5, label, WHITE)
    return c


def lights(c, x, y, colours):
    for i, colour in enumerate(colours):
        c.fill(x + i * 5, y, 3, 3, colour)


def drive_bays(c, x, y, columns, rows, w, h):
    for r in range(rows):
        for col in range(columns):
            bx, by = x + col * (w + 2), y + r * (h + 2)
            c.fill(bx, by, w, h, LIGHT)
            c.frame(bx, by, w, h, DARK)
            c.fill(bx + 2, by + h - 4, 2, 2, GREEN)


def ports(c, x, y, count, colour, w=7, h=6, gap=2, rows=1):
    for r in range(rows):
        for i in range(count):
            px, py = x + i * (w + gap), y + r * (h + 2)
            c.fill(px, py, w, h, BLACK)
            c.fill(px + 1, py + 1, w - 2, 2, colour)


def rack(units, label):
    """Front of an empty rack: frame, door hinges, a rail with a hole per unit."""
    inner = units * 20
    w, h = 260, inner + 40
    c = Canvas(w, h, DARK)
    c.fill(12, 20, w - 24, inner, (30, 32, 36))
    for u in range(units):                         # rails with three holes a unit
        for hole in (4, 9, 14):
            c.fill(16, 20 + u * 20 + hole, 3, 2, SILVER)
            c.fill(w - 19, 20 + u * 20 + hole, 3, 2, SILVER)
        c.fill(22, 20 + u * 20 + 19, w - 44, 1, (44, 46, 52))
    c.fill(0, 0, w, 20, MID)                       # top and bottom covers
    c.fill(0, h - 20, w, 20, MID)
    c.text((w - c.text_width(label)) // 2, 7, label, WHITE)
    c.fill(20, h - 12, 16, 8, BLACK)               # feet
    c.fill(w - 36, h - 12, 16, 8, BLACK)
    return c


def card(label, colour):
    """The bracket of an adapter card seen from the back: 24 x 120."""
    c = Canvas(24, 120, SILVER)
    c.frame(0, 0, 24, 120, DARK)
    c.fill(4, 0, 16, 6, MID)                       # the bent top of the bracket
    for i, ch in enumerate(label):
        c.text(9, 14 + i * 9, ch, DARK)
    for i in range(2):
        c.fill(5, 60 + i * 24, 14, 16, BLACK)
        c.fill(7, 62 + i * 24, 10, 6, colour)
    c.fill(3, 108, 3, 3, GREEN)
    return c


def vertical_ruler(width, height, unit, number_every, from_bottom=True, tick_side='left'):
    """A rack-unit scale: a tick per unit, a long tick and a number every few."""
    c = Canvas(width, height, WHITE)
    edge = 0 if tick_side == 'left' else width - 1
    c.fill(edge, 0, 1, height, BLACK)
    u = 0
    while u * unit <= height:
        y = height - 1 - u * unit if from_bottom else u * unit
        long_tick = u % number_every == 0
        length = width // 2 if long_tick else width // 4
        x = 0 if tick_side == 'left' else width - length
        c.fill(x, y, length, 1, BLACK)
        if long_tick and u > 0:
            label = str(u)
            tx = width - c.text_width(label) - 1 if tick_side == 'left' else 1
            ty = min(max(y - 3, 0), height - 7)
            c.text(tx, ty, label, BLACK)
        u += 1
    return c


def status_icon(letter, colour):
    c = Canvas(16, 16, WHITE)
    for y in range(16):                            # a filled disc
        for x in range(16):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 56:
                c.px[y][x] = colour
    c.text(6 if letter != 'I' else 5, 4, letter, WHITE)
    return c


def reserved():
    c = Canvas(64, 20, (235, 235, 235))
    for y in range(20):
        for x in range(64):
            if (x + y) % 8 < 2:
                c.px[y][x] = (150, 150, 150)
    c.frame(0, 0, 64, 20, (110, 110, 110))
    return c


def logo(width, height, text):
    c = Canvas(width, height, WHITE)
    for i in range(3):                             # a small rack with three units
        c.fill(6, 6 + i * 12, 28, 10, MID)
        c.fill(9, 9 + i * 12, 4, 3, GREEN)
    c.frame(4, 4, 32, 38, DARK)
    c.text(44, (height - 14) // 2, text, BLUE, scale=2)
    return c


def shipped_pictures():
    pics = {}
    pics['Rack42U.bmp'] = rack(42, 'RACK 42U')
    pics['Rack25U.bmp'] = rack(25, 'RACK 25U')
    pics['Rack.bmp'] = rack(42, 'RACK')

    s = chassis(1, 'SERVER 1U')
    drive_bays(s, 110, 3, 4, 1, 20, 13)
    lights(s, 80, 8, (GREEN, BLUE))
    pics['Server1U.bmp'] = s
    s = chassis(2, 'SERVER 2U')
    drive_bays(s, 90, 4, 5, 2, 20, 15)
    lights(s, 14, 28, (GREEN, AMBER, BLUE))
    pics['Server2U.bmp'] = s
    s = chassis(4, 'SERVER 4U')
    drive_bays(s, 70, 6, 6, 2, 20, 15)
    for y in range(46, 76, 4):                     # vent slots
        s.fill(70, y, 130, 2, DARK)
    lights(s, 14, 68, (GREEN, AMBER, BLUE))
    pics['Server4U.bmp'] = s

    s = chassis(3, 'STORAGE')
    drive_bays(s, 14, 18, 12, 1, 13, 38)
    lights(s, 150, 6, (GREEN, GREEN, AMBER))
    pics['StorageEnclosure.bmp'] = s

    s = chassis(1, 'ETH')
    ports(s, 45, 3, 12, GREEN, rows=2)
    lights(s, 190, 8, (GREEN,))
    pics['EthernetSwitch.bmp'] = s
    s = chassis(1, 'FC')
    ports(s, 40, 6, 16, ORANGE, w=6, h=8, gap=3)
    lights(s, 190, 8, (GREEN,))
    pics['FCSwitch.bmp'] = s

    s = chassis(1, 'PDU')
    for i in range(8):                             # outlets
        s.fill(50 + i * 19, 4, 12, 12, BLACK)
        s.fill(53 + i * 19, 7, 2, 5, SILVER)
        s.fill(57 + i * 19, 7, 2, 5, SILVER)
    pics['PDU.bmp'] = s
    strip = Canvas(20, 400, DARK)                  # a vertical PDU strip
    strip.fill(2, 2, 16, 396, MID)
    strip.text(4, 6, 'P', WHITE)
    strip.text(4, 15, 'D', WHITE)
    strip.text(4, 24, 'U', WHITE)
    for i in range(20):
        strip.fill(4, 40 + i * 18, 12, 12, BLACK)
        strip.fill(7, 43 + i * 18, 2, 5, SILVER)
        strip.fill(11, 43 + i * 18, 2, 5, SILVER)
    pics['PDUVertical.bmp'] = strip

    s = chassis(3, 'UPS')
    s.fill(120, 10, 40, 20, (20, 60, 30))          # display
    s.text(125, 16, '230V', GREEN)
    lights(s, 170, 16, (GREEN, AMBER, RED))
    for y in range(36, 56, 4):
        s.fill(14, y, 190, 2, DARK)
    pics['UPS.bmp'] = s

    s = chassis(1, 'KVM')
    ports(s, 45, 5, 8, BLUE, w=10, h=9, gap=6)
    lights(s, 190, 8, (GREEN,))
    pics['ConsoleSwitch.bmp'] = s
    s = chassis(1, 'CONSOLE')
    s.fill(70, 4, 100, 12, LIGHT)                  # drawer handle
    s.fill(112, 8, 16, 4, DARK)
    pics['ConsoleDrawer.bmp'] = s

    pics['NetworkCard.bmp'] = card('ETH', GREEN)
    pics['FCCard.bmp'] = card('FC', ORANGE)
    pics['SCSICard.bmp'] = card('SCSI', TEAL)
    pics['AcceleratorCard.bmp'] = card('GPU', RED)

    s = chassis(2, 'NODES')                        # four half-width bays
    for col in range(2):
        for row in range(2):
            s.frame(14 + col * 96, 14 + row * 13, 92, 12, DARK)
    pics['NodeChassis.bmp'] = s
    for units, name in ((1, 'ServerNode1U.bmp'), (2, 'ServerNode2U.bmp')):
        n = Canvas(100, units * 20, MID)           # a node front: no ears
        n.frame(0, 0, 100, units * 20, BLACK)
        n.text(4, 3, 'NODE', WHITE)
        drive_bays(n, 40, 3, 2, units, 18, 13)
        lights(n, 4, units * 20 - 6, (GREEN, BLUE))
        pics[name] = n
    s = Canvas(217, 20, DARK)                      # a cantilever shelf
    s.fill(0, 14, 217, 6, SILVER)
    s.fill(0, 0, 8, 20, SILVER)
    s.fill(209, 0, 8, 20, SILVER)
    pics['Shelf.bmp'] = s
    t = Canvas(100, 78, LIGHT)                     # a desktop tape drive
    t.frame(0, 0, 100, 78, DARK)
    t.fill(20, 30, 60, 8, BLACK)                   # the cartridge slot
    t.text(30, 10, 'TAPE', DARK)
    lights(t, 8, 66, (GREEN, AMBER))
    pics['TapeDrive.bmp'] = t
    s = chassis(2, 'FAN')                          # a roof fan unit
    for i in range(4):
        for y in range(8, 32):
            for x in range(60 + i * 36, 92 + i * 36):
                if (x - (76 + i * 36)) ** 2 + (y - 20) ** 2 <= 120:
                    s.px[y][x] = DARK
    pics['RoofFan.bmp'] = s

    # The suite view paints its part (0, 0, 39, 289) of the ruler: 48 units of 6.
    pics['ruler.bmp'] = vertical_ruler(39, 289, 6, 5, tick_side='right')
    pics['mkrruler.bmp'] = vertical_ruler(30, 160, 4, 5)
    pics['mklruler.bmp'] = vertical_ruler(44, 425, 10, 5)
    pics['Status_i.bmp'] = status_icon('I', GREEN)
    pics['Status_e.bmp'] = status_icon('E', BLUE)
    pics['Reserved.bmp'] = reserved()
    pics['Logo01.bmp'] = logo(200, 48, 'TOVRIN')
    pics['Logo02.bmp'] = logo(260, 48, 'CABLING')
    return pics


# ---------------------------------------------------------------- fixtures

FIXTURE_W, FIXTURE_H = 13, 5   # an odd width, so every depth pads its rows


def fixture_colour(x, y):
    return (x * 19 + 7, y * 50 + 3, 200 - x * 3 - y * 7)


def fixture_palette(n):
    return [((i * 37) % 256, (255 - i * 23) % 256, (i * 71 + 5) % 256) for i in range(n)]


def fixture_index(x, y, n):
    return (x + 3 * y) % n


def rle_fixture_index(x, y):
    """Runs of three, a gap of zeros that a delta skips (row 2), a row that
    ends early (row 4) and five different pixels at the end of the other rows."""
    if y == 2 and 3 <= x < 7:
        return 0
    if y == 4 and x >= 6:
        return 0
    if x >= 8:
        return (x * 5 + y) % 16
    return 1 + (x // 3 + y) % 15


def write_fixtures(folder):
    """The reader's test pictures; the test computes the same colours."""
    os.makedirs(folder, exist_ok=True)
    w, h = FIXTURE_W, FIXTURE_H
    for bpp, n in ((1, 2), (4, 16), (8, 256)):
        rows = [[fixture_index(x, y, n) for x in range(w)] for y in range(h)]
        write_bmp(os.path.join(folder, 'pal%d.bmp' % bpp), w, h, rows, bpp, palette=fixture_palette(n))
    # A short colour table: indices past it must read as black.
    rows = [[fixture_index(x, y, 16) for x in range(w)] for y in range(h)]
    write_bmp(os.path.join(folder, 'pal8short.bmp'), w, h, rows, 8, palette=fixture_palette(10))
    rgb = [[fixture_colour(x, y) for x in range(w)] for y in range(h)]
    write_bmp(os.path.join(folder, 'rgb24.bmp'), w, h, rgb, 24)
    write_bmp(os.path.join(folder, 'rgb24topdown.bmp'), w, h, rgb, 24, top_down=True)
    write_bmp(os.path.join(folder, 'rgb16.bmp'), w, h, rgb, 16)
    write_bmp(os.path.join(folder, 'rgb16bitfields.bmp'), w, h, rgb, 16, masks=(0xF800, 0x07E0, 0x001F))
    write_bmp(os.path.join(folder, 'rgb32.bmp'), w, h, rgb, 32)
    write_bmp(os.path.join(folder, 'rgb32v5.bmp'), w, h, rgb, 32, masks=(0xFF0000, 0x00FF00, 0x0000FF),
              header_size=124)
    rows = [[fixture_index(x, y, 2) for x in range(w)] for y in range(h)]
    write_bmp(os.path.join(folder, 'Rack_pal1.bmp'), w, h, rows, 1, palette=[BLACK, WHITE])
    rows = [[rle_fixture_index(x, y) for x in range(w)] for y in range(h)]
    for bpp in (4, 8):
        write_rle_bmp(os.path.join(folder, 'rle%d.bmp' % bpp), w, h, rows, bpp, fixture_palette(16))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--fixtures', metavar='DIR', help='write the test pictures to DIR instead')
    parser.add_argument('out', nargs='?', default=os.path.join(here, '..', 'data', 'bitmaps'))
    args = parser.parse_args(argv)
    if args.fixtures:
        write_fixtures(args.fixtures)
        return 0
    os.makedirs(args.out, exist_ok=True)
    for name, canvas in sorted(shipped_pictures().items()):
        canvas.save(os.path.join(args.out, name))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
