#!/usr/bin/python3
"""Writes the workbook fixtures of tests/spreadsheet/data with xlwt, a writer
independent of ours, and checks each through xlrd. Run once after a change;
the .xls files are committed so the tests need no Python.

    /usr/bin/python3 tools/workbooks/make_fixtures.py tests/spreadsheet/data
"""
import os
import struct
import sys

import xlrd
import xlwt

HEADER = ["id", "name", "displayName", "teamSize", "opponentSize", "extra1", "extra2", "extra3",
          "extra4", "levelRule", "baseLevel", "baseLevelMax", "winReward", "drawReward",
          "lossReward", "objective", "imageFile"]


def headers(ws):
    for c, text in enumerate(HEADER):
        ws.write(0, c, text)
    ws.write(1, 0, u"\uc2dd\ubcc4")  # wide header text
    ws.write(1, 1, 7)
    ws.write(1, 2, 2.5)
    ws.write(2, 0, "-- rows below --")


def row(ws, r, values):
    for c, v in enumerate(values):
        if v is not None:
            ws.write(r, c, v)


def entry_queue_cases():
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Sheet1")
    headers(ws)
    row(ws, 3, [101, "frost_duel", u"\uc11c\ub9ac \uacb0\ud22c\uc7a5", 3.9, "12abc", 300, 1, 2, 3, 4,
                10, 99, "gem_box", None, "pebble", "hold the flag", "duel_bg.bmp"])
    row(ws, 4, [101, "frost_duel_copy"])
    row(ws, 5, [None, "no_id_row"])
    row(ws, 6, [0, "zero_id_row"])
    row(ws, 7, ["abc", "text_id_row"])
    row(ws, 8, [102, "ember_clash", "Ember Clash", 5, 5, 0, 0, 0, 0, 255, u"\uc624\uc2ed", 80, 77])
    row(ws, 9, [2000000000, "big_id_row"])
    return wb


def three_rows():
    wb = xlwt.Workbook()
    headers(wb.add_sheet("Sheet1"))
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
    for name, make in [("entryqueue_cases.xls", entry_queue_cases), ("entryqueue_three_rows.xls", three_rows),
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
