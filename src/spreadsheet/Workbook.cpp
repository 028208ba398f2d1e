/*
 * Holds a workbook in memory as sheets of sparse cells and moves it to and from files. Open checks
 * the size, reads the bytes and hands them to Load, which takes the workbook stream out of the
 * compound file and has the BIFF reader fill the sheets; Save runs the opposite way through
 * SaveToBytes. Failures return false with the reason in error_. Open, Load, New and Close discard
 * the old sheets, so Sheet and Cell pointers taken earlier must not be used after them.
 */
#include "spreadsheet/Workbook.h"

#include "platform/Fs.h"
#include "spreadsheet/BiffReader.h"
#include "spreadsheet/BiffWriter.h"
#include "spreadsheet/CompoundFile.h"

#include <cmath>
#include <limits>

namespace tal::sheet {

namespace {

// Far beyond any table the client keeps; larger files are refused before
// they are read into memory.
constexpr uint64_t kMaxFileSize = 256u << 20;

}  // namespace

int32_t Cell::GetInteger() const {
    switch (kind_) {
        case CellKind::Integer: return integer_;
        case CellKind::Float: {
            // NaN and the infinities have no integer to cut to, so they read as 0.
            if (!std::isfinite(double_)) return 0;
            double t = std::trunc(double_);
            // Converting a double outside the int32 range is undefined in C++, so it is clamped
            // first: 5e9 gives 2147483647, while -3.9 simply becomes -3.
            if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
            if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
            return static_cast<int32_t>(t);
        }
        case CellKind::NarrowText: {
            size_t i = 0;
            while (i < narrow_.size() && (narrow_[i] == ' ' || narrow_[i] == '\t')) ++i;
            bool negative = false;
            if (i < narrow_.size() && (narrow_[i] == '-' || narrow_[i] == '+')) negative = narrow_[i++] == '-';
            int64_t value = 0;
            for (; i < narrow_.size() && narrow_[i] >= '0' && narrow_[i] <= '9'; ++i) {
                value = value * 10 + (narrow_[i] - '0');
                // Capping at 2^31 on each digit keeps a long digit string from overflowing the
                // 64-bit value. The cap is one above the int32 maximum so that "-2147483648" still
                // comes out exact; a positive value is brought down below.
                if (value > (int64_t{1} << 31)) value = int64_t{1} << 31;
            }
            value = negative ? -value : value;
            if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
            return static_cast<int32_t>(value);
        }
        // Wide text gives 0 even when it holds digits, so an id stored that way makes
        // ReadEntryQueueSheet skip the row.
        default: return 0;
    }
}

void Cell::SetInteger(int32_t value) {
    Clear();
    kind_ = CellKind::Integer;
    integer_ = value;
}

void Cell::SetDouble(double value) {
    Clear();
    kind_ = CellKind::Float;
    double_ = value;
}

void Cell::SetNarrowText(std::string text) {
    // The text arrives by value, so Clear cannot empty it even when it was taken from this same
    // cell.
    Clear();
    kind_ = CellKind::NarrowText;
    narrow_ = std::move(text);
}

void Cell::SetWideText(std::u16string text) {
    Clear();
    kind_ = CellKind::WideText;
    wide_ = std::move(text);
}

void Cell::Clear() {
    kind_ = CellKind::Empty;
    integer_ = 0;
    double_ = 0.0;
    narrow_.clear();
    wide_.clear();
}

Cell* Sheet::GetCell(size_t row, size_t column) {
    if (row >= kMaxRows || column >= kMaxColumns) return nullptr;
    // Asking for a cell is enough to grow the sheet: GetCell(9, 2) on an empty one gives 10 rows
    // and 3 columns. Use FindCell to look without changing the counts. Map nodes do not move, so
    // earlier cell pointers stay valid as cells are added.
    if (row + 1 > rows_) rows_ = row + 1;
    if (column + 1 > columns_) columns_ = column + 1;
    const std::pair<uint32_t, uint32_t> at{static_cast<uint32_t>(row), static_cast<uint32_t>(column)};
    // Files are read and filled row by row: a cell past the last one goes at
    // the end without a search.
    if (cells_.empty() || cells_.rbegin()->first < at) return &cells_.emplace_hint(cells_.end(), at, Cell{})->second;
    return &cells_[at];
}

const Cell* Sheet::FindCell(size_t row, size_t column) const {
    auto it = cells_.find({static_cast<uint32_t>(row), static_cast<uint32_t>(column)});
    return it == cells_.end() ? nullptr : &it->second;
}

void Workbook::New(size_t sheetCount) {
    Close();
    for (size_t i = 0; i < sheetCount; ++i) sheets_.emplace_back("Sheet" + std::to_string(i + 1));
}

void Workbook::Close() {
    sheets_.clear();
    error_.clear();
}

bool Workbook::Open(const std::string& path) {
    Close();
    uint64_t size = 0;
    if (!platform::FileSize(path, size)) {
        error_ = "workbook file cannot be opened";
        return false;
    }
    if (size > kMaxFileSize) {
        error_ = "workbook file is too large";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(path, bytes)) {
        error_ = "workbook file cannot be read";
        return false;
    }
    return Load(bytes);
}

bool Workbook::Load(std::span<const uint8_t> bytes) {
    Close();
    // Older writers name the stream "Book".
    static const std::u16string kNames[] = {u"Workbook", u"Book"};
    std::vector<uint8_t> stream;
    if (!ReadCompoundStream(bytes, kNames, stream, error_)) return false;
    if (!ReadBiffWorkbook(stream, sheets_, error_)) {
        // Drops sheets read before the fault. Close would also wipe the reason just put in error_.
        sheets_.clear();
        return false;
    }
    return true;
}

bool Workbook::Save(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!SaveToBytes(bytes)) return false;
    // The old file stays until the new one is whole.
    if (!platform::WriteFileAtomically(platform::ResolveGamePath(path), std::string(bytes.begin(), bytes.end()))) {
        error_ = "workbook file cannot be written";
        return false;
    }
    return true;
}

bool Workbook::SaveToBytes(std::vector<uint8_t>& out) {
    error_.clear();
    if (sheets_.empty()) {
        error_ = "a workbook needs a sheet";
        return false;
    }
    out = WriteCompoundFile(u"Workbook", WriteBiffWorkbook(sheets_));
    return true;
}

}  // namespace tal::sheet
