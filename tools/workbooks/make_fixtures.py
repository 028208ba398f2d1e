#!/usr/bin/python3
"""Writes the workbook fixtures of tests/spreadsheet/data with xlwt, a writer
independent of ours, and checks each through xlrd. Run once after a change;
the .xls files are committed so the tests need no Python, and the script
writes them again byte for byte.

    /usr/bin/python3 tools/workbooks/make_fixtures.py tests/spreadsheet/data

entryqueue_sample.xls   the two queues of the table tool's sample record file
entryqueue_cases.xls    rows that the row rules, and the kit's cell kinds, treat
                        each in their own way
entryqueue_headers.xls  the three header rows alone
mini_stream.xls         a workbook small enough for the mini stream
large_sst.xls           shared strings across CONTINUE records, two sheets
entryqueue_latin.xls    texts xlwt keeps in the 8-bit form (every character
                        below U+0100), under sheets named in that form and wide
entryqueue_unicode.xls  texts the client's home code page cannot hold, beside
                        ones it can, and one longer than a field in UTF-8
"""
import os
import struct
import sys

import xlrd
import xlwt

# Three header rows that the table skips and its write-back keeps: narrow and
# wide texts, integers, floats and gaps.
HEADERS = [
    ["id", "name", "displayName", "teamSize", "opponentSize", "extra1", "extra2", "extra3",
     "extra4", "levelRule", "baseLevel", "baseLevelMax", "winReward", "drawReward",
     "lossReward", "objective", "imageFile"],
    [u"\uc2dd\ubcc4", 7, 2.5],
    [u"\ud050 \ubc88\ud638", u"\uc774\ub984", u"\ud45c\uc2dc \uc774\ub984", 1, 2, 3, 4, 5, 6, 7, 8.5, 9,
     u"\ubcf4\uc0c1", None, None, u"\ubaa9\ud45c", u"\uadf8\ub9bc"],
]

# The same two queues as the table tool's sample record file.
SAMPLES = [
    [101, "GlacierRift", "Glacier Rift", 10, 10, 1, 2, 3, 250, 3, 80, 99,
     "Rime Badge x3", "Rime Badge x2", "Rime Badge x1", "Hold two of the three beacons", "bf_glacier.bmp"],
    [205, "AshenCourt", u"\uc7bf\ube5b \uad11\uc7a5", 5, 7, 0, 0, 0, 0, 2, 60, 0,
     "Cinder Mark x5", None, "Cinder Mark x1", u"\uc0c1\ub300 \uae43\ubc1c\uc744 \uba3c\uc800 \uac00\uc838\uc624\uae30",
     "bf_ashen.bmp"],
]

# Texts whose characters are all below U+0100 but not ASCII: xlwt keeps them
# in the 8-bit form. Each exists in the client's code page.
LATIN = [
    [301, u"Stra\u00dfe", u"25\u00b0C", 2, 2, 0, 0, 0, 0, 0, 1, 99,
     u"\u00b15 levels", u"Caf\u00e9 Arena", "plain", u"\u00e9" * 300, "bf_latin.bmp"],
]

# Texts of many scripts: accents, Vietnamese, Arabic, a character past
# U+FFFF, Korean beside accents, and 100 three-byte characters (300 bytes of
# UTF-8, past the 259 a field holds).
UNICODE = [
    [401, u"\u00e9t\u00e9 \u00e0 \u00e7a", u"Ti\u1ebfng Vi\u1ec7t Arena", 3, 3, 0, 0, 0, 0, 1, 10, 0,
     u"\U0001F3F0 x2", u"\u0645\u0631\u062d\u0628\u0627", u"\uc7bf\ube5b \u00e9t\u00e9", u"\u1ebf" * 100,
     u"bf_\u00e9t\u00e9.bmp"],
    [402, "Caf\u00e9 Arena", "plain", 2, 2, 0, 0, 0, 0, 0, 1, 99, "a", "b", "c", "d", "e"],
]

# Rows 3 on. None leaves the cell out (xlwt has no empty text).
CASES = [
    [5, "first", u"\uc11c\ub9ac \uacb0\ud22c\uc7a5", 1, 1, 0, 0, 0, 0, 0, 0, 0],
    [5, "second", "Second", 2, 2],                      # the id again
    [None, "no_id"],                                    # no id cell
    [0, "zero", "Zero", 3, 3],                          # id 0
    ["none", "text", "Text", 4, 4],                     # an id that is text
    # The id and a count read from the number a text starts with, a number in
    # a text column, a float cut toward zero, bytes that keep their low eight
    # bits, wide text in a number column.
    ["12abc", 42, "Views", 3.9, "7 players", 300, 0, 0, 0, 259, u"\uc2ed", 0, 1.5],
    [2000000000, "big_id"],                             # past the 30 bits of an RK number
]


def rows(ws, first, values):
    for r, row in enumerate(values):
        for c, v in enumerate(row):
            if v is not None:
                ws.write(first + r, c, v)


def entry_queue(records, sheet="Queues"):
    wb = xlwt.Workbook()
    ws = wb.add_sheet(sheet)
    rows(ws, 0, HEADERS)
    rows(ws, len(HEADERS), records)
    return wb


def latin_text():
    wb = entry_queue(LATIN, u"Donn\u00e9es")
    wb.add_sheet(u"\u041b\u0438\u0441\u0442").write(0, 0, u"\u00b1")
    return wb


def large_sst():
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Sheet1")
    for r in range(600):
        ws.write(r, 0, r)
        ws.write(r, 1, "plain text number %04d" % r)
        ws.write(r, 2, u"\ub113\uc740 %04d" % r)
    # Long texts cross record edges of the shared string table.
    ws.write(600, 0, "n" * 9000)
    ws.write(601, 0, u"\ud558" * 5000)
    wb.add_sheet("Second")
    wb.get_sheet(1).write(0, 0, "second sheet")
    return wb


def small_kinds():
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Sheet1")
    ws.write(0, 0, 42)
    ws.write(0, 1, -7.25)
    ws.write(0, 2, "narrow")
    ws.write(0, 3, u"\ub113\uc740")
    ws.write(1, 0, 1.5e300)
    return wb


def compound_with_mini_stream(stream):
    """One stream in a version 3 compound file, the stream in the mini stream
    (xlwt itself pads every workbook to 4,096 bytes, past the mini stream)."""
    assert len(stream) < 4096
    mini_count = (len(stream) + 63) // 64
    mini = stream + b"\0" * (mini_count * 64 - len(stream))
    data_sectors = (len(mini) + 511) // 512
    # sectors: 0 FAT, 1 directory, 2 mini FAT, 3.. mini stream
    fat = [0xFFFFFFFD, 0xFFFFFFFE, 0xFFFFFFFE]
    fat += [4 + i if i + 1 < data_sectors else 0xFFFFFFFE for i in range(data_sectors)]
    fat += [0xFFFFFFFF] * (128 - len(fat))
    minifat = [i + 1 if i + 1 < mini_count else 0xFFFFFFFE for i in range(mini_count)]
    minifat += [0xFFFFFFFF] * (128 - len(minifat))

    def entry(name, kind, child, start, size):
        raw = name.encode("utf-16-le")
        return (raw + b"\0" * (64 - len(raw)) +
                struct.pack("<HBBIII16sIQQIQ", len(raw) + 2 if name else 0, kind, 1,
                            0xFFFFFFFF, 0xFFFFFFFF, child, b"\0" * 16, 0, 0, 0, start, size))

    directory = (entry("Root Entry", 5, 1, 3, len(mini)) + entry("Workbook", 2, 0xFFFFFFFF, 0, len(stream)) +
                 entry("", 0, 0xFFFFFFFF, 0, 0) * 2)
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 +
              struct.pack("<HHHHH6sIIIIIIIII", 0x3E, 3, 0xFFFE, 9, 6, b"\0" * 6, 0, 1, 1, 0, 4096, 2, 1,
                          0xFFFFFFFE, 0) +
              struct.pack("<I", 0) + struct.pack("<I", 0xFFFFFFFF) * 108)
    body = struct.pack("<128I", *fat) + directory + struct.pack("<128I", *minifat)
    body += mini + b"\0" * (data_sectors * 512 - len(mini))
    return header + body


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "tests/spreadsheet/data"
    os.makedirs(out, exist_ok=True)
    for name, make in [("entryqueue_sample.xls", lambda: entry_queue(SAMPLES)),
                       ("entryqueue_cases.xls", lambda: entry_queue(CASES)),
                       ("entryqueue_headers.xls", lambda: entry_queue([])),
                       ("entryqueue_latin.xls", latin_text),
                       ("entryqueue_unicode.xls", lambda: entry_queue(UNICODE)),
                       ("large_sst.xls", large_sst)]:
        path = os.path.join(out, name)
        make().save(path)
        xlrd.open_workbook(path)
    path = os.path.join(out, "mini_stream.xls")
    with open(path, "wb") as f:
        f.write(compound_with_mini_stream(small_kinds().get_biff_data()))
    book = xlrd.open_workbook(path)
    assert book.sheet_by_index(0).cell_value(0, 3) == u"\ub113\uc740"


if __name__ == "__main__":
    main()
