#!/usr/bin/python3
# Writes the sample entry-queue workbooks of the table tests with xlwt, a
# writer independent of ours (Debian's python3-xlwt). Run once; the output
# is committed so the build needs no Python:
#   /usr/bin/python3 tools/tabletool/make_sample_workbooks.py tests/spreadsheet/data
import os
import sys

import xlwt

HEADERS = [
    ["id", "name", "display name", "team", "opponents", "x1", "x2", "x3", "x4", "level rule",
     "base level", "base level max", "win", "draw", "loss", "objective", "image"],
    ["int", "text", "text", "int", "int", "byte", "byte", "byte", "byte", "byte", "int", "int",
     "text", "text", "text", "text", "text"],
    ["큐 번호", "이름", "표시 이름", 1, 2, 3, 4, 5, 6, 7, 8.5, 9, "보상", "", "", "목표", "그림"],
]

# The same two queues as the table tool's sample record file.
SAMPLES = [
    [101, "GlacierRift", "Glacier Rift", 10, 10, 1, 2, 3, 250, 3, 80, 99,
     "Rime Badge x3", "Rime Badge x2", "Rime Badge x1", "Hold two of the three beacons", "bf_glacier.bmp"],
    [205, "AshenCourt", "잿빛 광장", 5, 7, 0, 0, 0, 0, 2, 60, 0,
     "Cinder Mark x5", "", "Cinder Mark x1", "상대 깃발을 먼저 가져오기", "bf_ashen.bmp"],
]

# Rows that the row rules treat each in their own way.
CASES = [
    [5, "first", "First", 1, 1, 0, 0, 0, 0, 0, 0, 0, "", "", "", "", ""],
    [5, "second", "Second", 2, 2, 0, 0, 0, 0, 0, 0, 0, "", "", "", "", ""],
    [0, "zero", "Zero", 3, 3, 0, 0, 0, 0, 0, 0, 0, "", "", "", "", ""],
    ["none", "text", "Text", 4, 4, 0, 0, 0, 0, 0, 0, 0, "", "", "", "", ""],
    ["12abc", 42, "Views", 3.9, "7 players", 300, 0, 0, 0, 259, "십", 0, 1.5, "", "", "", ""],
]


def write(path, rows):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Queues")
    for r, row in enumerate(HEADERS + rows):
        for c, value in enumerate(row):
            if value != "":
                sheet.write(r, c, value)
    book.save(path)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "EntryQueue-sample.xls"), SAMPLES)
    write(os.path.join(out, "EntryQueue-cases.xls"), CASES)
    write(os.path.join(out, "EntryQueue-headers.xls"), [])


if __name__ == "__main__":
    main()
