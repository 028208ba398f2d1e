/*
 * Turns a BIFF8 stream into sheets in two passes. The globals come first and yield the sheet
 * names, their stream offsets and the shared strings; then each listed sheet is read from its
 * offset, its cells drawing on those strings. Records frames the stream for both passes, while
 * Pieces joins a string table that spans several records. Record bodies are views into the
 * caller's stream, which must stay alive throughout. The first failure sets the error text and
 * leaves the caller with no sheets.
 */
#include "spreadsheet/BiffReader.h"

#include "foundation/ByteReader.h"
#include "spreadsheet/BiffRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tal::sheet {

namespace {

struct Record {
    uint16_t id = 0;
    // A view into the stream, not a copy.
    std::span<const uint8_t> body;
};

enum class Step { Ok, End, Error };

// Walks the records of the stream from a position.
class Records {
public:
    Records(std::span<const uint8_t> stream, size_t pos) : stream_(stream), pos_(pos) {}

    // A record is a 4-byte header, number and length, followed by its body. End is reported only
    // when no byte is left; one to three stray bytes are an error. On End and Error the position
    // and the previous body stay as they were.
    Step Next(Record& rec, std::string& error) {
        if (pos_ >= stream_.size()) return Step::End;
        ByteReader r(stream_.data() + pos_, stream_.size() - pos_);
        rec.id = r.U16();
        uint16_t length = r.U16();
        if (!r.Ok() || length > r.Remaining()) {
            error = "workbook record runs past the end of its stream";
            return Step::Error;
        }
        rec.body = stream_.subspan(pos_ + 4, length);
        // A 10-byte body moves the position by 14.
        pos_ += 4 + size_t{length};
        return Step::Ok;
    }
    // The record after the current one, without moving past it.
    bool PeekId(uint16_t& id) const {
        // Too few bytes for a header count as no next record; the following Next reports them.
        if (stream_.size() - pos_ < 4) return false;
        id = static_cast<uint16_t>(stream_[pos_] | stream_[pos_ + 1] << 8);
        return true;
    }
    size_t Position() const { return pos_; }

private:
    std::span<const uint8_t> stream_;
    size_t pos_;
};

// The bodies of an SST record and its CONTINUE records read as one, except
// that characters split at a record edge resume after a new flags byte.
class Pieces {
public:
    void Add(std::span<const uint8_t> body) {
        pieces_.push_back(body);
        total_ += body.size();
    }
    size_t Total() const { return total_; }

    // Copies n bytes across as many pieces as needed, or just skips them when out is null. Record
    // edges are invisible here, so this suits headers, formatting runs and extension data, but not
    // characters.
    bool Raw(uint8_t* out, size_t n) {
        while (n > 0) {
            if (!Settle()) return false;
            size_t take = std::min(n, Available());
            if (out) {
                std::memcpy(out, pieces_[piece_].data() + pos_, take);
                out += take;
            }
            pos_ += take;
            n -= take;
        }
        return true;
    }
    bool U8(uint8_t& v) { return Raw(&v, 1); }
    bool U16(uint16_t& v) {
        uint8_t b[2];
        if (!Raw(b, 2)) return false;
        v = static_cast<uint16_t>(b[0] | b[1] << 8);
        return true;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Raw(b, 4)) return false;
        v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        return true;
    }

    // `count` characters; a piece that starts in a new record carries its own
    // width flag.
    bool Characters(size_t count, bool wide, std::u16string& out, bool& anyWide) {
        out.clear();
        out.reserve(count);
        while (count > 0) {
            // Settle is not used here: it would step over the edge without taking the flags byte.
            // With 10 narrow characters and 4 left in the record, the loop takes 4, moves on,
            // reads the new flags, then takes the other 6, perhaps in the other width.
            if (pos_ >= pieces_[piece_].size()) {
                if (piece_ + 1 >= pieces_.size()) return false;
                ++piece_;
                pos_ = 0;
                uint8_t flags = 0;
                if (!U8(flags)) return false;
                wide = flags & 1;
            }
            size_t width = wide ? 2 : 1;
            // Counted in whole characters, so an odd byte at the end of a wide piece is never half
            // used.
            size_t take = std::min(count, Available() / width);
            if (take == 0) return false;  // a wide character cut in half
            const uint8_t* p = pieces_[piece_].data() + pos_;
            size_t at = out.size();
            out.resize(at + take);
            char16_t* dst = out.data() + at;
            for (size_t i = 0; i < take; ++i)
                dst[i] = wide ? static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8) : static_cast<char16_t>(p[i]);
            // One wide piece makes the whole string wide. The flag is only ever set here, so the
            // caller starts it at false.
            anyWide = anyWide || wide;
            pos_ += take * width;
            count -= take;
        }
        return true;
    }

private:
    size_t Available() const { return pieces_[piece_].size() - pos_; }
    // Moves past finished pieces; false at the end of the last one.
    bool Settle() {
        // A loop, since a CONTINUE record may have an empty body.
        while (piece_ < pieces_.size() && pos_ >= pieces_[piece_].size()) {
            ++piece_;
            pos_ = 0;
        }
        return piece_ < pieces_.size();
    }

    std::vector<std::span<const uint8_t>> pieces_;
    size_t piece_ = 0;
    size_t pos_ = 0;
    size_t total_ = 0;
};

void SetText(Cell& cell, const std::u16string& units, bool wide) {
    // The 8-bit form is UTF-16 with its high bytes left out: only ASCII
    // reads the same as code-page bytes, the rest is wide text.
    if (wide || std::any_of(units.begin(), units.end(), [](char16_t u) { return u >= 0x80; })) {
        // An 8-bit 0xE9 therefore becomes the wide unit U+00E9, not a code-page byte.
        cell.SetWideText(units);
        return;
    }
    // Every unit is below 0x80 here, so the cast to char loses nothing.
    std::string bytes(units.size(), '\0');
    for (size_t i = 0; i < units.size(); ++i) bytes[i] = static_cast<char>(units[i]);
    cell.SetNarrowText(std::move(bytes));
}

bool ReadSst(Pieces& pieces, std::vector<Cell>& strings, std::string& error) {
    uint32_t total = 0, unique = 0;
    if (!pieces.U32(total) || !pieces.U32(unique)) {
        error = "shared string table is cut short";
        return false;
    }
    // Every string takes at least its length and flags.
    if (unique > pieces.Total() / 3) {
        error = "shared string count runs past its data";
        return false;
    }
    // Sized only after the check above, so a false count cannot ask for far more cells than the
    // data could fill.
    strings.resize(unique);
    std::u16string units;
    for (uint32_t i = 0; i < unique; ++i) {
        uint16_t count = 0;
        uint8_t flags = 0;
        uint16_t runs = 0;
        uint32_t extSize = 0;
        // The optional fields follow the flags in this fixed order: the run count if 0x08 is set,
        // then the extension size if 0x04 is set. Flags of 0x0D mean wide characters with both
        // fields present. The chained tests stop reading at the first failure.
        bool ok = pieces.U16(count) && pieces.U8(flags);
        if (ok && (flags & 0x08)) ok = pieces.U16(runs);
        if (ok && (flags & 0x04)) ok = pieces.U32(extSize);
        bool wide = false;
        ok = ok && pieces.Characters(count, flags & 1, units, wide);
        // The runs, 4 bytes each, and the extension data are skipped, but they must be consumed or
        // the next string would start in the middle of them.
        ok = ok && pieces.Raw(nullptr, size_t{runs} * 4) && pieces.Raw(nullptr, extSize);
        if (!ok) {
            error = "shared string runs past its data";
            return false;
        }
        SetText(strings[i], units, wide);
    }
    return true;
}

// A string with a 16-bit length and flags inside one record.
bool ReadUnicodeString(ByteReader& r, Cell& cell) {
    uint16_t count = r.U16();
    uint8_t flags = r.U8();
    bool wide = flags & 1;
    size_t width = wide ? 2 : 1;
    // Checked before the reserve and the loop, so both work with a count the record can hold.
    if (!r.Fits(count, width)) return false;
    std::u16string units;
    units.reserve(count);
    for (uint16_t i = 0; i < count; ++i) units.push_back(wide ? static_cast<char16_t>(r.U16()) : static_cast<char16_t>(r.U8()));
    SetText(cell, units, wide);
    return r.Ok();
}

std::string SheetName(ByteReader& r) {
    uint8_t count = r.U8();
    uint8_t flags = r.U8();
    std::string name;
    for (uint8_t i = 0; i < count && r.Ok(); ++i) {
        uint32_t c = (flags & 1) ? r.U16() : r.U8();
        // Every name becomes UTF-8, whichever form it was stored in; a lone
        // half of a surrogate pair becomes U+FFFD.
        if ((flags & 1) && c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of i counts
            // the second unit, because count is in units, not characters.
            const uint32_t low = r.U16();
            ++i;
            c = low >= 0xDC00 && low < 0xE000 ? 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00) : 0xFFFD;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        // The number of UTF-8 bytes follows from the size of c: 0xE9 becomes C3 A9, and 0x1F600
        // becomes F0 9F 98 80.
        if (c < 0x80) {
            name.push_back(static_cast<char>(c));
        } else if (c >= 0x10000) {
            name.push_back(static_cast<char>(0xF0 | c >> 18));
            name.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            name.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            name.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x800) {
            name.push_back(static_cast<char>(0xC0 | c >> 6));
            name.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            name.push_back(static_cast<char>(0xE0 | c >> 12));
            name.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            name.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    // A partial name is dropped; the caller sees the failure through the same reader.
    return r.Ok() ? name : std::string{};
}

// Unpacks a 4-byte number. Bit 1 selects an integer over the top bits of a double, and bit 0 means
// the value was stored multiplied by 100.
void SetRk(Cell& cell, uint32_t rk) {
    double value;
    if (rk & 2) {
        // The shift is made on the signed value to keep the sign: 0xFFFFFFFE is -2, and -2 >> 2
        // gives -1.
        int32_t whole = static_cast<int32_t>(rk) >> 2;
        if (!(rk & 1)) {
            cell.SetInteger(whole);
            return;
        }
        value = whole;
    } else {
        // The 30 kept bits are the high end of the double and the rest are zero: 0x3FF00000
        // becomes 1.0.
        uint64_t bits = uint64_t{rk & 0xFFFFFFFCu} << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    // An rk of 4939 has both low bits set: 4939 >> 2 = 1234, which gives 12.34. A scaled integer
    // is stored as a double even when the division comes out whole.
    cell.SetDouble(rk & 1 ? value / 100.0 : value);
}

class SheetReader {
public:
    SheetReader(std::span<const uint8_t> stream, const std::vector<Cell>& strings, std::string& error)
        : stream_(stream), strings_(strings), error_(error) {}

    // Reads the substream at `offset`, charging the bytes walked to `budget`
    // so that sheets sharing one substream cannot multiply the work.
    bool Read(uint32_t offset, Sheet& sheet, size_t& budget) {
        if (offset >= stream_.size()) return Fail("sheet starts past the end of the workbook stream");
        Records records(stream_, offset);
        Record rec;
        // A failed Next has already written its own message, which is kept.
        if (records.Next(rec, error_) != Step::Ok) return error_.empty() ? Fail("sheet has no records") : false;
        ByteReader bof(rec.body.data(), rec.body.size());
        uint16_t version = bof.U16();
        uint16_t type = bof.U16();
        if (rec.id != biff::kBof || !bof.Ok() || version != biff::kBiff8) return Fail("sheet does not start with a BIFF8 BOF");
        // Other kinds of substream are still walked to their end, so their sheets keep their place
        // in the list but stay empty.
        bool cells = type == biff::kWorksheetSubstream;
        // The BOF just read is open. An embedded substream raises the depth to 2 and its EOF
        // brings it back to 1, so only the sheet's own EOF ends the loop.
        int depth = 1;
        while (depth > 0) {
            Step step = records.Next(rec, error_);
            if (step == Step::Error) return false;
            if (step == Step::End) return Fail("sheet has no EOF record");
            // Compared before subtracting, since budget is unsigned and would wrap around. The 4
            // is the record header.
            if (rec.body.size() + 4 > budget) return Fail("sheets overlap in the workbook stream");
            budget -= rec.body.size() + 4;
            if (rec.id == biff::kBof) ++depth;
            else if (rec.id == biff::kEof) --depth;
            else if (cells && depth == 1 && !ReadCell(rec, sheet)) return false;
        }
        return true;
    }

private:
    bool Fail(const char* message) {
        error_ = message;
        return false;
    }

    // GetCell answers null for a position it does not accept; that fails the whole read instead of
    // dropping the cell.
    Cell* At(Sheet& sheet, uint16_t row, uint16_t column) {
        Cell* cell = sheet.GetCell(row, column);
        if (!cell) Fail("cell lies outside the sheet");
        return cell;
    }

    bool ReadCell(const Record& rec, Sheet& sheet) {
        ByteReader r(rec.body.data(), rec.body.size());
        switch (rec.id) {
            case biff::kNumber: {
                uint16_t row = r.U16(), column = r.U16();
                // The cell format index is read only to reach the value behind it.
                r.U16();
                double value = r.F64();
                if (!r.Ok()) return Fail("NUMBER record is cut short");
                auto* cell = At(sheet, row, column);
                if (!cell) return false;
                cell->SetDouble(value);
                return true;
            }
            case biff::kRk: {
                uint16_t row = r.U16(), column = r.U16();
                r.U16();
                uint32_t rk = r.U32();
                if (!r.Ok()) return Fail("RK record is cut short");
                auto* cell = At(sheet, row, column);
                if (!cell) return false;
                SetRk(*cell, rk);
                return true;
            }
            case biff::kMulRk:
            case biff::kMulBlank: {
                // Each entry is a 2-byte format index, followed in MULRK by a 4-byte number. The
                // other 6 bytes are the row, the first column and the last column.
                size_t each = rec.id == biff::kMulRk ? 6 : 2;
                if (rec.body.size() < 6 || (rec.body.size() - 6) % each != 0) return Fail("multiple-cell record has a wrong length");
                uint16_t row = r.U16(), first = r.U16();
                size_t count = (rec.body.size() - 6) / each;
                // The last column stands behind the entries, so a second reader fetches it before
                // any cell is written. With 24 bytes in a MULRK, (24 - 6) / 6 = 3 entries; from
                // column 2 the last must be 2 + 3 - 1 = 4. The match also proves that first + i
                // fits in 16 bits below.
                ByteReader tail(rec.body.data() + rec.body.size() - 2, 2);
                if (tail.U16() != first + count - 1) return Fail("multiple-cell record's columns do not match its length");
                for (size_t i = 0; i < count; ++i) {
                    r.U16();
                    uint32_t rk = each == 6 ? r.U32() : 0;
                    auto* cell = At(sheet, row, static_cast<uint16_t>(first + i));
                    if (!cell) return false;
                    if (each == 6) SetRk(*cell, rk);
                    else cell->Clear();
                }
                return true;
            }
            case biff::kBlank: {
                uint16_t row = r.U16(), column = r.U16();
                if (!r.Ok()) return Fail("BLANK record is cut short");
                auto* cell = At(sheet, row, column);
                if (!cell) return false;
                cell->Clear();
                return true;
            }
            case biff::kLabelSst: {
                uint16_t row = r.U16(), column = r.U16();
                r.U16();
                uint32_t index = r.U32();
                if (!r.Ok()) return Fail("LABELSST record is cut short");
                // An index equal to the size is already out of range, and with no string table
                // every index is.
                if (index >= strings_.size()) return Fail("LABELSST points past the shared strings");
                auto* cell = At(sheet, row, column);
                if (!cell) return false;
                *cell = strings_[index];
                return true;
            }
            case biff::kLabel:
            case biff::kRString: {
                uint16_t row = r.U16(), column = r.U16();
                r.U16();
                // Read into a temporary, so a string cut short never reaches the sheet.
                Cell value;
                // A rich string's formatting runs follow its text; the kit keeps no formatting.
                if (!ReadUnicodeString(r, value))
                    return Fail(rec.id == biff::kLabel ? "LABEL record is cut short" : "RSTRING record is cut short");
                auto* cell = At(sheet, row, column);
                if (!cell) return false;
                *cell = std::move(value);
                return true;
            }
            case biff::kDimensions: {
                uint32_t firstRow = r.U32(), endRow = r.U32();
                uint16_t firstColumn = r.U16(), endColumn = r.U16();
                if (!r.Ok()) return Fail("DIMENSIONS record is cut short");
                // The end values are exclusive, so they may equal the maximum. The record is only
                // checked; cells come from their own records.
                if (firstRow > endRow || endRow > Sheet::kMaxRows || firstColumn > endColumn || endColumn > Sheet::kMaxColumns)
                    return Fail("DIMENSIONS record lies outside the sheet");
                return true;
            }
            // Record types not handled above are skipped, not refused.
            default: return true;
        }
    }

    std::span<const uint8_t> stream_;
    // Refers to the caller's table, which has to be filled before the first Read and outlive the
    // reader.
    const std::vector<Cell>& strings_;
    std::string& error_;
};

struct SheetEntry {
    // Counted from the start of the whole workbook stream, not from the globals.
    uint32_t offset;
    std::string name;
};

}  // namespace

bool ReadBiffWorkbook(std::span<const uint8_t> stream, std::vector<Sheet>& sheets, std::string& error) {
    sheets.clear();
    error.clear();
    Records records(stream, 0);
    Record rec;
    Step step = records.Next(rec, error);
    if (step == Step::Error) return false;
    ByteReader bof(rec.body.data(), rec.body.size());
    uint16_t version = bof.U16();
    uint16_t type = bof.U16();
    // At End the body is still empty, so bof holds nothing and the stream is refused here with the
    // same message.
    if (step != Step::Ok || rec.id != biff::kBof || !bof.Ok() || version != biff::kBiff8 || type != biff::kGlobalsSubstream) {
        error = "workbook stream does not start with BIFF8 globals";
        return false;
    }
    std::vector<SheetEntry> entries;
    std::vector<Cell> strings;
    for (;;) {
        step = records.Next(rec, error);
        if (step == Step::Error) return false;
        if (step == Step::End) {
            error = "workbook globals have no EOF record";
            return false;
        }
        if (rec.id == biff::kEof) break;
        if (rec.id == biff::kBoundSheet) {
            ByteReader r(rec.body.data(), rec.body.size());
            SheetEntry entry;
            entry.offset = r.U32();
            // The visibility and sheet type bytes are passed over, so hidden sheets are listed
            // like the rest.
            r.U8();
            r.U8();
            entry.name = SheetName(r);
            if (!r.Ok()) {
                error = "BOUNDSHEET record is cut short";
                return false;
            }
            entries.push_back(std::move(entry));
        } else if (rec.id == biff::kSst) {
            Pieces pieces;
            pieces.Add(rec.body);
            uint16_t next = 0;
            // CONTINUE records are gathered only directly behind the string table. Peeking leaves
            // the first other record for the outer loop, which might otherwise miss the EOF.
            while (records.PeekId(next) && next == biff::kContinue) {
                if (records.Next(rec, error) != Step::Ok) return false;
                pieces.Add(rec.body);
            }
            if (!ReadSst(pieces, strings, error)) return false;
        }
    }
    SheetReader reader(stream, strings, error);
    // One budget serves all sheets. Entries that share a substream each pay for walking it, so
    // their total can never exceed the stream's length.
    size_t budget = stream.size();
    sheets.reserve(entries.size());
    for (const auto& entry : entries) {
        sheets.emplace_back(entry.name);
        // The entry's sheet is filled in place in the list. On failure the sheets already read are
        // discarded too, so a caller never gets part of a workbook.
        if (!reader.Read(entry.offset, sheets.back(), budget)) {
            sheets.clear();
            return false;
        }
    }
    return true;
}

}  // namespace tal::sheet
