/*
 * Wraps a TrueType font in an EOT header filled from the font's own tables. WriteEot first reads
 * the table directory and checks every entry against the data, then copies fields from OS/2 and
 * head, adds four strings taken from the name table and appends the font bytes, XOR-ed on request.
 * The fixed-offset reads that follow depend on those early checks, because the big-endian readers
 * do no bounds checking themselves.
 */
#include "EotWriter.h"

#include "foundation/ByteWriter.h"

#include <cstring>
#include <map>

namespace tal::tools {
namespace {

constexpr uint32_t kVersion = 0x00020001;
constexpr uint32_t kFlagObfuscated = 0x10000000;
constexpr uint16_t kMagic = 0x504C;
constexpr uint8_t kDefaultCharset = 1;

// TrueType data is big-endian.
struct BigEndian {
    const std::vector<uint8_t>& bytes;
    // Comparing at first keeps the subtraction from wrapping, and no sum of the two can overflow.
    // Call it before U16 or U32. The struct only refers to the bytes, so they must outlive it.
    bool Has(size_t at, size_t n) const { return at <= bytes.size() && n <= bytes.size() - at; }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]); }
    uint32_t U32(size_t at) const { return static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2); }
};

struct Table {
    size_t offset = 0;
    size_t length = 0;
};

// One name of the name table as UTF-16LE bytes: the Windows Unicode record
// in US English, else any Windows Unicode record; empty when there is none.
std::string NameUtf16Le(const BigEndian& in, const Table& name, uint16_t nameId) {
    if (!in.Has(name.offset, 6)) return {};
    const uint16_t count = in.U16(name.offset + 2);
    const size_t strings = name.offset + in.U16(name.offset + 4);
    std::string fallback;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t record = name.offset + 6 + size_t{i} * 12;
        if (!in.Has(record, 12)) break;
        // Platform 3 is Windows; the encodings accepted below are 1 (Unicode BMP) and 10 (full
        // Unicode).
        if (in.U16(record) != 3 || in.U16(record + 6) != nameId) continue;
        const uint16_t encoding = in.U16(record + 2);
        if (encoding != 1 && encoding != 10) continue;
        // Rounded down to an even count, 7 to 6, so that the swap below always has both bytes of a
        // unit.
        const size_t length = in.U16(record + 8) & ~size_t{1};
        const size_t at = strings + in.U16(record + 10);
        // A string outside the data costs only this record; a later one may still match.
        if (!in.Has(at, length)) continue;
        std::string text;
        for (size_t k = 0; k < length; k += 2) {
            // Swaps each unit to little-endian: 00 41 becomes 41 00.
            text.push_back(static_cast<char>(in.bytes[at + k + 1]));
            text.push_back(static_cast<char>(in.bytes[at + k]));
        }
        if (in.U16(record + 4) == 0x0409) return text;
        if (fallback.empty()) fallback = text;
    }
    return fallback;
}

// The length is in bytes, not characters. An empty name still takes four zero bytes, which keeps
// the following fields in place.
void Name(ByteWriter& out, const std::string& utf16) {
    out.U16(0);  // padding
    out.U16(static_cast<uint16_t>(utf16.size()));
    out.Raw(utf16);
}

}  // namespace

std::vector<uint8_t> WriteEot(const std::vector<uint8_t>& ttf, const EotOptions& options, std::string& error) {
    const BigEndian in{ttf};
    if (!in.Has(0, 12)) {
        error = "too short for a table directory";
        return {};
    }
    std::map<std::string, Table> tables;
    const uint16_t tableCount = in.U16(4);
    for (uint16_t i = 0; i < tableCount; ++i) {
        const size_t record = 12 + size_t{i} * 16;
        if (!in.Has(record, 16)) {
            error = "table directory cut short";
            return {};
        }
        Table t{in.U32(record + 8), in.U32(record + 12)};
        // Every table is checked, even those not used here, so one bad entry rejects the font.
        if (!in.Has(t.offset, t.length)) {
            error = "a table beyond the data";
            return {};
        }
        tables[std::string(reinterpret_cast<const char*>(&ttf[record]), 4)] = t;
    }
    const auto os2 = tables.find("OS/2"), head = tables.find("head"), name = tables.find("name");
    // 78 bytes cover every OS/2 field read unconditionally, and 12 bytes reach the end of the
    // checksum adjustment in head. The name table's size is left to NameUtf16Le, which yields
    // empty names when its header does not fit.
    if (os2 == tables.end() || head == tables.end() || name == tables.end() || os2->second.length < 78 ||
        head->second.length < 12) {
        error = "no OS/2, head or name table";
        return {};
    }
    const size_t o = os2->second.offset;
    // The two code page words at offset 78 exist from table version 1 on and end at byte 86;
    // without them zeros are written.
    const bool codePages = in.U16(o) >= 1 && os2->second.length >= 86;

    ByteWriter out;
    out.U32(0);  // total size, patched below
    out.U32(static_cast<uint32_t>(ttf.size()));
    out.U32(kVersion);
    out.U32(options.obfuscate ? kFlagObfuscated : 0);
    out.Raw(&ttf[o + 32], 10);                      // PANOSE
    out.U8(kDefaultCharset);
    out.U8(static_cast<uint8_t>(in.U16(o + 62) & 1));  // italic bit of fsSelection
    out.U32(in.U16(o + 4));                         // weight class
    out.U16(in.U16(o + 8));                         // embedding permissions
    out.U16(kMagic);
    for (size_t k = 0; k < 4; ++k) out.U32(in.U32(o + 42 + 4 * k));
    for (size_t k = 0; k < 2; ++k) out.U32(codePages ? in.U32(o + 78 + 4 * k) : 0);
    out.U32(in.U32(head->second.offset + 8));  // checksum adjustment
    out.Zeros(16);                             // reserved
    // Family, style, version and full name: the header's order, not that of the name ids.
    Name(out, NameUtf16Le(in, name->second, 1));
    Name(out, NameUtf16Le(in, name->second, 2));
    Name(out, NameUtf16Le(in, name->second, 5));
    Name(out, NameUtf16Le(in, name->second, 4));
    Name(out, std::string());  // no root string: any document may use the font
    // Only the font data is XOR-ed, the header stays readable. Applying 0x50 a second time
    // restores each byte.
    for (uint8_t b : ttf) out.U8(options.obfuscate ? static_cast<uint8_t>(b ^ 0x50) : b);
    out.PatchU32(0, static_cast<uint32_t>(out.Size()));
    return std::move(out.Bytes());
}

}  // namespace tal::tools
