// Workbooks are files players and tools hand around: damaged containers and
// records fail the load with a reason, never a crash or a hang.
#include "spreadsheet/Workbook.h"

#include "foundation/ByteWriter.h"
#include "spreadsheet/CompoundFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tal::sheet {
namespace {

// Saves a one-sheet book whose column 0 holds 0 to rows - 1 and returns the container bytes. The
// row count picks the layout a case can damage: 600 rows put the workbook stream in regular
// sectors, where kFat entries chain it, while a single row keeps it in the mini stream, chained
// from kMiniFat.
std::vector<uint8_t> Written(size_t rows) {
    Workbook book;
    book.New(1);
    for (size_t r = 0; r < rows; ++r) book.GetSheet(0)->GetCell(r, 0)->SetInteger(static_cast<int32_t>(r));
    std::vector<uint8_t> bytes;
    book.SaveToBytes(bytes);
    return bytes;
}

// Overwrites four bytes in place, low byte first, as the container stores its numbers: 0x9000
// becomes 00 90 00 00. The vector is not grown, so at + 3 must lie inside it.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Our writer's layout: sector 0 the FAT, 1 the directory, then the mini FAT
// (small streams) or the stream itself.
constexpr size_t kFat = 512, kStreamEntry = 1024 + 128, kMiniFat = 1536;

// Appends one record: 16-bit id, 16-bit body length, body. The length is taken from the body, so
// it is true for bodies up to 65535 bytes; a case that needs a false length has to write its
// header by hand.
void Rec(ByteWriter& w, uint16_t id, const std::vector<uint8_t>& body) {
    w.U16(id);
    w.U16(static_cast<uint16_t>(body.size()));
    w.Raw(body.data(), body.size());
}

// Body of a BOF record, 16 bytes in all. Version 0x0600 marks BIFF8; type 0x0005 opens the globals
// and 0x0010 a worksheet.
std::vector<uint8_t> Bof(uint16_t version, uint16_t type) {
    ByteWriter b;
    b.U16(version);
    b.U16(type);
    b.Zeros(12);
    return b.Bytes();
}

// Body of an RK cell record: row, column, format index, then the packed number. Neither position
// is checked here, which lets a case ask for column 256.
std::vector<uint8_t> Rk(uint16_t row, uint16_t column, int32_t v) {
    ByteWriter b;
    b.U16(row);
    b.U16(column);
    b.U16(15);
    // The number sits in the upper 30 bits; bit 1 marks it as an integer and bit 0, left clear,
    // means it is not divided by 100. So 1 is stored as 6. The cast comes first so that a negative
    // value shifts as unsigned bits.
    b.U32(static_cast<uint32_t>(v) << 2 | 2);
    return b.Bytes();
}

// Body of a sheet entry: the sheet's stream offset, visibility and type, then the name "S" as a
// length, a flags byte for 8-bit characters and the character. The offset has to stay first, since
// Stream patches it at the start of the body.
std::vector<uint8_t> BoundSheet(uint32_t offset) {
    ByteWriter b;
    b.U32(offset);
    b.U16(0);
    b.U8(1);
    b.U8(0);
    b.U8('S');
    return b.Bytes();
}

// A workbook stream: globals (with `globals` added), `sheets` sheet entries
// all pointing at one sheet of `cells`, that sheet ended unless `open`.
std::vector<uint8_t> Stream(const std::function<void(ByteWriter&)>& globals,
                            const std::function<void(ByteWriter&)>& cells, int sheets = 1, bool open = false,
                            uint32_t offset = 0) {
    ByteWriter g;
    Rec(g, 0x0809, Bof(0x0600, 0x0005));
    if (globals) globals(g);
    std::vector<size_t> at;
    for (int i = 0; i < sheets; ++i) {
        // Taken before the record is appended: the 4 skips the id and length to land on the offset
        // field. With no extra globals the BOF record fills bytes 0 to 19, so the first field is
        // at 24.
        at.push_back(g.Size() + 4);
        Rec(g, 0x0085, BoundSheet(0));
    }
    Rec(g, 0x000A, {});
    // Sheet offsets can be filled in now that the globals are complete, because the sheet's BOF
    // comes next. One entry and no extra globals give 20 + 13 + 4 = 37. A nonzero offset argument
    // replaces the true one.
    for (size_t a : at) g.PatchU32(a, offset ? offset : static_cast<uint32_t>(g.Size()));
    Rec(g, 0x0809, Bof(0x0600, 0x0010));
    if (cells) cells(g);
    if (!open) Rec(g, 0x000A, {});
    return g.Bytes();
}

// Puts the records into an intact container under the expected stream name, so that a failure
// comes from the records and not from the layers below.
std::vector<uint8_t> Wrapped(const std::vector<uint8_t>& stream) { return WriteCompoundFile(u"Workbook", stream); }

// Body of a shared string table: total count, unique count, then the strings as the caller encoded
// them, each a 16-bit length, a flags byte and its characters. Nothing ties the counts to the
// bytes, so a case can state more strings than it supplies.
std::vector<uint8_t> Sst(uint32_t unique, const std::vector<uint8_t>& strings) {
    ByteWriter b;
    b.U32(unique);
    b.U32(unique);
    b.Raw(strings.data(), strings.size());
    return b.Bytes();
}

// One damaged file and the reason expected for it. The bytes come from a function, so they are
// built inside the loop, under that case's trace.
struct DamageCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    // Part of the message is enough; the load may put more words around it.
    const char* error;
};

TEST(WorkbookDamage, DamagedFilesFailWithAReason) {
    // The container cases patch known places. In the header, 26 is the version, 30 the sector size
    // as a power of two, 44 the FAT sector count, 48 the first directory sector and 76 the first
    // FAT sector. In a directory entry, 68 links to a sibling and 120 is the size. FAT entry 2
    // belongs to the stream's first sector, so writing 2 there makes the chain return to itself,
    // and 0xFFFFFFFE ends it after one sector.
    const DamageCase cases[] = {
        {"empty", [] { return std::vector<uint8_t>{}; }, "shorter than a compound file header"},
        {"cut header", [] { auto b = Written(600); b.resize(300); return b; }, "shorter than a compound file header"},
        {"wrong signature", [] { auto b = Written(600); b[0] = 'X'; return b; }, "not a compound file"},
        {"wrong sector size", [] { auto b = Written(600); b[30] = 10; return b; }, "unsupported compound file version"},
        {"version 4 header", [] { auto b = Written(600); b[26] = 4; b[30] = 12; return b; }, "unsupported compound file version"},
        {"FAT larger than the file", [] { auto b = Written(600); PutU32(b, 44, 0x10000); return b; }, "FAT is larger than the file"},
        {"FAT sector past the file", [] { auto b = Written(600); PutU32(b, 76, 0x9000); return b; }, "FAT sector lies past the end"},
        {"directory past the file", [] { auto b = Written(600); PutU32(b, 48, 0x9000); return b; }, "directory chain points past the end"},
        {"looping FAT chain", [] { auto b = Written(600); PutU32(b, kFat + 2 * 4, 2); return b; }, "stream chain loops"},
        {"sector index past the file", [] { auto b = Written(600); PutU32(b, kFat + 2 * 4, 0x100000); return b; }, "stream chain points past the end"},
        {"chain shorter than its stream", [] { auto b = Written(600); PutU32(b, kFat + 2 * 4, 0xFFFFFFFE); return b; }, "stream chain ends before its size"},
        {"oversized stream", [] { auto b = Written(600); PutU32(b, kStreamEntry + 120, 0x7FFFFFFF); return b; }, "stream is larger than the file"},
        {"file cut inside the stream", [] { auto b = Written(600); b.resize(b.size() - 600); return b; }, "past the end of the file"},
        {"looping mini FAT chain", [] { auto b = Written(1); PutU32(b, kMiniFat, 0); return b; }, "stream chain loops"},
        {"oversized mini stream", [] { auto b = Written(1); PutU32(b, 1024 + 120, 0x7FFFFFF); return b; }, "mini stream is larger than the file"},
        {"directory links loop", [] { auto b = Written(600); PutU32(b, kStreamEntry + 68, 1); return b; }, "directory links loop"},
        {"no workbook stream", [] { return WriteCompoundFile(u"Other", Stream({}, {})); }, "no workbook stream"},
        {"not BIFF8", [] {
             ByteWriter g;
             // A complete pair of BOF and EOF, so the version 0x0500 is what the reader has to
             // object to.
             Rec(g, 0x0809, Bof(0x0500, 0x0005));
             Rec(g, 0x000A, {});
             return Wrapped(g.Bytes());
         }, "does not start with BIFF8 globals"},
        {"record past its stream", [] {
             ByteWriter g;
             Rec(g, 0x0809, Bof(0x0600, 0x0005));
             // Written without Rec, which would state the true length: this header promises 100
             // bytes and 10 follow.
             g.U16(0x0042);
             g.U16(100);
             g.Zeros(10);
             return Wrapped(g.Bytes());
         }, "runs past the end of its stream"},
        {"globals without EOF", [] {
             ByteWriter g;
             Rec(g, 0x0809, Bof(0x0600, 0x0005));
             return Wrapped(g.Bytes());
         }, "globals have no EOF"},
        {"string count past the data", [] {
             // The count says 1000 strings, but the data holds a single one-character string.
             return Wrapped(Stream([](ByteWriter& g) { Rec(g, 0x00FC, Sst(1000, {1, 0, 0, 'a'})); }, {}));
         }, "shared string count runs past its data"},
        {"string past the data", [] {
             return Wrapped(Stream([](ByteWriter& g) { Rec(g, 0x00FC, Sst(1, {100, 0, 0, 'a', 'b', 'c', 'd', 'e'})); }, {}));
         }, "shared string runs past its data"},
        {"continued string without its record", [] {
             // The string promises four wide units and the first record holds one. The CONTINUE
             // record repeats the flags byte as the format asks, then leaves three units
             // unsupplied.
             return Wrapped(Stream([](ByteWriter& g) {
                 Rec(g, 0x00FC, Sst(1, {4, 0, 1, 'a', 0}));
                 Rec(g, 0x003C, {1});  // the flags byte, then nothing
             }, {}));
         }, "shared string runs past its data"},
        {"string index past the table", [] {
             return Wrapped(Stream([](ByteWriter& g) { Rec(g, 0x00FC, Sst(1, {1, 0, 0, 'a'})); }, [](ByteWriter& g) {
                 // Row 0, column 0, format 15, then string index 5, while the table above holds
                 // just index 0.
                 Rec(g, 0x00FD, {0, 0, 0, 0, 15, 0, 5, 0, 0, 0});
             }));
         }, "LABELSST points past the shared strings"},
        {"sheet past the stream", [] { return Wrapped(Stream({}, {}, 1, false, 0xFFFF)); }, "sheet starts past the end"},
        {"sheet without EOF", [] { return Wrapped(Stream({}, [](ByteWriter& g) { Rec(g, 0x027E, Rk(0, 0, 1)); }, 1, true)); }, "sheet has no EOF"},
        {"cell record cut short", [] { return Wrapped(Stream({}, [](ByteWriter& g) { Rec(g, 0x027E, {0, 0, 0}); })); }, "RK record is cut short"},
        {"column past the sheet", [] { return Wrapped(Stream({}, [](ByteWriter& g) { Rec(g, 0x027E, Rk(0, 256, 1)); })); }, "outside the sheet"},
        {"MULRK of a wrong length", [] {
             // First column 0 and last column 5 call for six format and number pairs, but the
             // 12-byte body has room for one.
             return Wrapped(Stream({}, [](ByteWriter& g) { Rec(g, 0x00BD, {0, 0, 0, 0, 15, 0, 2, 0, 0, 0, 5, 0}); }));
         }, "columns do not match its length"},
        {"label longer than its record", [] {
             return Wrapped(Stream({}, [](ByteWriter& g) { Rec(g, 0x0204, {0, 0, 0, 0, 15, 0, 50, 0, 0, 'a'}); }));
         }, "LABEL record is cut short"},
        {"rich string longer than its record", [] {
             // Two characters with the wide flag need four bytes; one is there.
             return Wrapped(Stream({}, [](ByteWriter& g) { Rec(g, 0x00D6, {0, 0, 0, 0, 15, 0, 2, 0, 1, 'a'}); }));
         }, "RSTRING record is cut short"},
        {"many sheets over one substream", [] {
             // Forty entries share one substream of 200 cells, so a small file would unfold into
             // 8000 cells if each entry were read in turn.
             return Wrapped(Stream({}, [](ByteWriter& g) {
                 for (uint16_t r = 0; r < 200; ++r) Rec(g, 0x027E, Rk(r, 0, r));
             }, 40));
         }, "sheets overlap"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook book;
        // Gives the book a sheet to lose: the count of 0 below then shows that a failed load also
        // drops what was there before.
        book.New(1);
        EXPECT_FALSE(book.Load(c.make()));
        EXPECT_NE(book.LastError().find(c.error), std::string::npos) << book.LastError();
        EXPECT_EQ(book.SheetCount(), 0u);
    }
}

// The counterpart of the damage cases: the same builders without damage must load, or those
// failures would prove nothing about the damage.
TEST(WorkbookDamage, TheBuildingBlocksLoadUndamaged) {
    Workbook book;
    EXPECT_TRUE(book.Load(Written(600))) << book.LastError();
    EXPECT_TRUE(book.Load(Written(1))) << book.LastError();
    // Older writers call the stream "Book"; a wide string continues in a
    // CONTINUE record after its own flags byte, narrow there; the record
    // kinds xlwt does not write, rich strings among them.
    auto stream = Stream([](ByteWriter& g) {
        // Three characters are announced as wide, but one unit, 0xD511, fits in this record. The
        // next record's flags byte is 0, so "bc" follows at one byte each and the reader has to
        // switch width in mid-string.
        Rec(g, 0x00FC, Sst(1, {3, 0, 1, 0x11, 0xD5}));
        Rec(g, 0x003C, {0, 'b', 'c'});
    }, [](ByteWriter& g) {
        Rec(g, 0x00FD, {1, 0, 2, 0, 15, 0, 0, 0, 0, 0});
        // A run of blanks in row 0: first column 0, one format index per column, last column 1.
        Rec(g, 0x00BE, {0, 0, 0, 0, 15, 0, 15, 0, 1, 0});
        Rec(g, 0x0204, {2, 0, 0, 0, 15, 0, 3, 0, 0, 'a', 'b', 'c'});
        Rec(g, 0x0204, {2, 0, 1, 0, 15, 0, 1, 0, 1, 0x11, 0xD5});
        Rec(g, 0x027E, {2, 0, 2, 0, 15, 0, 0x00, 0x00, 0xE0, 0x3F});  // 0.5 as the top of a double
        Rec(g, 0x0201, {3, 0, 0, 0, 15, 0});
        Rec(g, 0x00D6, {3, 0, 1, 0, 15, 0, 2, 0, 0, 'd', 'e', 1, 0, 0, 0, 1, 0});  // rich text: one formatting run
        // An empty wide rich string with no formatting runs; the cell must still come back as wide
        // text.
        Rec(g, 0x00D6, {3, 0, 2, 0, 15, 0, 0, 0, 1, 0, 0});
    });
    ASSERT_TRUE(book.Load(WriteCompoundFile(u"Book", stream))) << book.LastError();
    const Cell* cell = book.GetSheet(0)->FindCell(1, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Kind(), CellKind::WideText);
    EXPECT_EQ(cell->GetWideText(), u"\ud511bc");
    Sheet& sheet = *book.GetSheet(0);
    EXPECT_EQ(sheet.RowCount(), 4u);
    // Blank records make a cell of kind Empty, so FindCell finds one here instead of returning
    // null.
    EXPECT_EQ(sheet.FindCell(0, 1)->Kind(), CellKind::Empty);
    EXPECT_EQ(sheet.FindCell(2, 0)->GetNarrowText(), "abc");
    EXPECT_EQ(sheet.FindCell(2, 1)->GetWideText(), u"\ud511");
    EXPECT_EQ(sheet.FindCell(2, 2)->Kind(), CellKind::Float);
    // Exact comparison is right: 0.5 needs just the upper bits of a double, which is the part an
    // RK number keeps.
    EXPECT_EQ(sheet.FindCell(2, 2)->GetDouble(), 0.5);
    EXPECT_EQ(sheet.FindCell(3, 0)->Kind(), CellKind::Empty);
    EXPECT_EQ(sheet.FindCell(3, 1)->GetNarrowText(), "de");
    EXPECT_EQ(sheet.FindCell(3, 2)->Kind(), CellKind::WideText);
    EXPECT_EQ(sheet.FindCell(3, 2)->GetWideText(), u"");
}

}  // namespace
}  // namespace tal::sheet
