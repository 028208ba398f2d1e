#include "spreadsheet/BiffWriter.h"

#include "app/CMode.h"
#include "foundation/ByteWriter.h"
#include "platform/CodePage.h"
#include "spreadsheet/BiffRecords.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace tal::sheet {

namespace {

// Cells take the one cell format after the fifteen style formats.
constexpr uint16_t kCellXf = 15;
constexpr size_t kStyleXfCount = 15;
constexpr size_t kMaxStringUnits = 0xFFFF;
constexpr size_t kMaxSheetNameUnits = 31;

void PutRecord(ByteWriter& out, uint16_t id, const ByteWriter& body) {
    out.U16(id);
    out.U16(static_cast<uint16_t>(body.Size()));
    out.Raw(body.Bytes().data(), body.Size());
}

void Bof(ByteWriter& out, uint16_t type) {
    ByteWriter b;
    b.U16(biff::kBiff8);
    b.U16(type);
    b.U16(0x0DBB);  // build
    b.U16(0x07CC);  // year
    b.U32(0);       // file history
    b.U32(0x0006);  // lowest version that can read it
    PutRecord(out, biff::kBof, b);
}

void Eof(ByteWriter& out) { PutRecord(out, biff::kEof, ByteWriter{}); }

void Globals(ByteWriter& out) {
    ByteWriter codePage;
    codePage.U16(1200);  // texts are UTF-16 or compressed
    PutRecord(out, biff::kCodePage, codePage);

    ByteWriter window;
    window.U16(0);
    window.U16(0);
    window.U16(0x4000);
    window.U16(0x2000);
    window.U16(0x0038);  // horizontal and vertical scroll bars, sheet tabs
    window.U16(0);       // active sheet
    window.U16(0);       // first visible tab
    window.U16(1);       // selected tabs
    window.U16(0x0258);  // tab bar width ratio
    PutRecord(out, biff::kWindow1, window);

    // Readers expect the fonts 0 to 3 (there is no font 4).
    for (int i = 0; i < 4; ++i) {
        ByteWriter font;
        font.U16(200);     // 10 points in twips
        font.U16(0);       // plain
        font.U16(0x7FFF);  // window text colour
        font.U16(400);     // normal weight
        font.U16(0);
        font.U8(0);
        font.U8(0);
        font.U8(0);
        font.U8(0);
        const char name[] = "Arial";
        font.U8(sizeof name - 1);
        font.U8(0);
        font.Raw(name, sizeof name - 1);
        PutRecord(out, biff::kFont, font);
    }

    auto xf = [&out](bool style) {
        ByteWriter b;
        b.U16(0);                         // font
        b.U16(0);                         // General number format
        b.U16(style ? 0xFFF5 : 0x0001);   // locked; styles have no parent
        b.U8(0x20);                       // bottom aligned
        b.U8(0);
        b.U8(0);
        b.U8(style ? 0xF4 : 0x00);        // attributes a style leaves to cells
        b.U32(0);
        b.U32(0);
        b.U16(0x20C0);                    // default pattern colours
        PutRecord(out, biff::kXf, b);
    };
    for (size_t i = 0; i < kStyleXfCount; ++i) xf(true);
    xf(false);

    ByteWriter style;
    style.U16(0x8000);  // built-in style on format 0
    style.U8(0);        // Normal
    style.U8(0xFF);
    PutRecord(out, biff::kStyle, style);
}

struct Text {
    bool wide;
    const std::u16string* units;
};

// Narrow text goes out in the 8-bit form (UTF-16 without its high bytes)
// only while it is ASCII: other code-page bytes are no such units.
bool WrittenWide(const Cell& cell) {
    if (cell.Kind() == CellKind::WideText) return true;
    const std::string& bytes = cell.GetNarrowText();
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
}

std::u16string UnitsOf(const Cell& cell) {
    if (cell.Kind() == CellKind::WideText) return cell.GetWideText().substr(0, kMaxStringUnits);
    const std::string& bytes = cell.GetNarrowText();
    if (WrittenWide(cell)) return tal::platform::ToUtf16(::ServiceCodePage(), bytes).substr(0, kMaxStringUnits);
    std::u16string units(std::min(bytes.size(), kMaxStringUnits), u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<uint8_t>(bytes[i]);
    return units;
}

// A sheet name (UTF-8) as UTF-16 units, at most `limit` of them and never
// half a surrogate pair; a byte that is no UTF-8 counts as U+FFFD.
std::u16string NameUnits(const std::string& name, size_t limit) {
    std::u16string units;
    for (size_t i = 0; i < name.size();) {
        const uint8_t b = static_cast<uint8_t>(name[i]);
        const size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = 0xFFFD;
        bool good = length != 0 && i + length <= name.size();
        if (good) {
            c = length == 1 ? b : b & (0x7F >> length);
            for (size_t k = 1; k < length; ++k) {
                const uint8_t next = static_cast<uint8_t>(name[i + k]);
                good = good && (next & 0xC0) == 0x80;
                c = (c << 6) | (next & 0x3F);
            }
            if (!good || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
        }
        i += good ? length : 1;
        if (c >= 0x10000) {
            if (units.size() + 2 > limit) break;
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            if (units.size() + 1 > limit) break;
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

// The shared string table, split into CONTINUE records where it outgrows one.
class StringTable {
public:
    uint32_t Add(const Cell& cell) {
        ++total_;
        bool wide = WrittenWide(cell);
        auto [it, added] = index_[wide].emplace(UnitsOf(cell), static_cast<uint32_t>(order_.size()));
        if (added) order_.push_back({wide, &it->first});
        return it->second;
    }

    void Write(ByteWriter& out) const {
        std::vector<ByteWriter> records(1);
        records[0].U32(total_);
        records[0].U32(static_cast<uint32_t>(order_.size()));
        auto room = [&records] { return biff::kMaxRecordBody - records.back().Size(); };
        for (const Text& entry : order_) {
            const Text* text = &entry;
            const std::u16string& all = *text->units;
            size_t width = text->wide ? 2 : 1;
            // A string's length and flags never straddle two records.
            if (room() < 3 + width) records.emplace_back();
            records.back().U16(static_cast<uint16_t>(all.size()));
            records.back().U8(text->wide ? 1 : 0);
            size_t done = 0;
            while (done < all.size()) {
                if (room() < width) {
                    records.emplace_back();
                    records.back().U8(text->wide ? 1 : 0);
                }
                size_t take = std::min(all.size() - done, room() / width);
                std::vector<uint8_t>& bytes = records.back().Bytes();
                size_t at = bytes.size();
                bytes.resize(at + take * width);
                const char16_t* units = all.data() + done;
                for (size_t i = 0; i < take; ++i) {
                    if (text->wide) {
                        bytes[at + 2 * i] = static_cast<uint8_t>(units[i]);
                        bytes[at + 2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
                    } else {
                        bytes[at + i] = static_cast<uint8_t>(units[i]);
                    }
                }
                done += take;
            }
        }
        for (size_t i = 0; i < records.size(); ++i) PutRecord(out, i == 0 ? biff::kSst : biff::kContinue, records[i]);
    }

private:
    // Narrow and wide texts apart: the same units are different cells.
    std::unordered_map<std::u16string, uint32_t> index_[2];
    std::vector<Text> order_;
    uint32_t total_ = 0;
};

void SheetStream(ByteWriter& out, const Sheet& sheet, bool first, StringTable& strings) {
    Bof(out, biff::kWorksheetSubstream);

    size_t firstRow = SIZE_MAX, firstColumn = SIZE_MAX, endRow = 0, endColumn = 0;
    for (const auto& [at, cell] : sheet.Cells()) {
        if (cell.Kind() == CellKind::Empty) continue;
        firstRow = std::min<size_t>(firstRow, at.first);
        firstColumn = std::min<size_t>(firstColumn, at.second);
        endRow = std::max<size_t>(endRow, at.first + 1);
        endColumn = std::max<size_t>(endColumn, at.second + 1);
    }
    if (endRow == 0) firstRow = firstColumn = 0;
    ByteWriter dims;
    dims.U32(static_cast<uint32_t>(firstRow));
    dims.U32(static_cast<uint32_t>(endRow));
    dims.U16(static_cast<uint16_t>(firstColumn));
    dims.U16(static_cast<uint16_t>(endColumn));
    dims.U16(0);
    PutRecord(out, biff::kDimensions, dims);

    for (const auto& [at, cell] : sheet.Cells()) {
        ByteWriter b;
        b.U16(static_cast<uint16_t>(at.first));
        b.U16(static_cast<uint16_t>(at.second));
        b.U16(kCellXf);
        switch (cell.Kind()) {
            case CellKind::Empty: continue;
            case CellKind::Integer: {
                int32_t v = cell.GetInteger();
                if (v >= biff::kRkMin && v <= biff::kRkMax) {
                    b.U32(static_cast<uint32_t>(v) << 2 | 2);
                    PutRecord(out, biff::kRk, b);
                } else {
                    b.U64(std::bit_cast<uint64_t>(static_cast<double>(v)));
                    PutRecord(out, biff::kNumber, b);
                }
                break;
            }
            case CellKind::Float:
                b.U64(std::bit_cast<uint64_t>(cell.GetDouble()));
                PutRecord(out, biff::kNumber, b);
                break;
            case CellKind::NarrowText:
            case CellKind::WideText:
                if (cell.GetNarrowText().empty() && cell.GetWideText().empty()) {
                    // A zero-length string in the shared string table or a
                    // LABEL makes some readers refuse the whole workbook. A
                    // rich-string cell without runs keeps the empty text and
                    // its width; readers that skip the record see a blank.
                    b.U16(0);
                    b.U8(cell.Kind() == CellKind::WideText ? 1 : 0);
                    b.U16(0);  // formatting runs
                    PutRecord(out, biff::kRString, b);
                    break;
                }
                b.U32(strings.Add(cell));
                PutRecord(out, biff::kLabelSst, b);
                break;
        }
    }

    ByteWriter window;
    window.U16(first ? 0x06B6 : 0x00B6);  // grid, headers, zeros, outline; the first sheet selected
    window.U16(0);
    window.U16(0);
    window.U16(0x40);  // default header colour
    window.U16(0);
    window.U16(0);
    window.U16(0);
    window.U32(0);
    PutRecord(out, biff::kWindow2, window);
    Eof(out);
}

}  // namespace

std::vector<uint8_t> WriteBiffWorkbook(const std::vector<Sheet>& sheets) {
    // The sheets first: their texts fill the shared string table that the
    // globals carry.
    StringTable strings;
    std::vector<ByteWriter> bodies(sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) SheetStream(bodies[i], sheets[i], i == 0, strings);

    ByteWriter out;
    Bof(out, biff::kGlobalsSubstream);
    Globals(out);
    std::vector<size_t> offsetAt;
    for (const Sheet& sheet : sheets) {
        ByteWriter b;
        offsetAt.push_back(out.Size() + 4);
        b.U32(0);  // the sheet's position, filled in below
        b.U8(0);   // visible
        b.U8(0);   // worksheet
        // Names are UTF-8: 8-bit units while they fit, else wide.
        const std::u16string name = NameUnits(sheet.Name(), kMaxSheetNameUnits);
        const bool wide = std::any_of(name.begin(), name.end(), [](char16_t u) { return u >= 0x100; });
        b.U8(static_cast<uint8_t>(name.size()));
        b.U8(wide ? 1 : 0);
        for (char16_t u : name) {
            if (wide) b.U16(u);
            else b.U8(static_cast<uint8_t>(u));
        }
        PutRecord(out, biff::kBoundSheet, b);
    }
    strings.Write(out);
    Eof(out);
    for (size_t i = 0; i < sheets.size(); ++i) {
        out.PatchU32(offsetAt[i], static_cast<uint32_t>(out.Size()));
        out.Raw(bodies[i].Bytes().data(), bodies[i].Size());
    }
    return std::move(out.Bytes());
}

}  // namespace tal::sheet
