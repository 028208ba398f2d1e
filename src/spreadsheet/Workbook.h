#pragma once
// Our workbook kit: BIFF8 workbooks inside compound files, with the cell
// kinds and operations the entry-queue table needs. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tal::sheet {

enum class CellKind { Empty, Integer, Float, NarrowText, WideText };

class Cell {
public:
    CellKind Kind() const { return kind_; }
    // Integers as they are, floats cut toward zero, narrow text by the
    // decimal number it starts with (none: 0); 0 for every other kind.
    int32_t GetInteger() const;
    double GetDouble() const { return kind_ == CellKind::Float ? double_ : kind_ == CellKind::Integer ? integer_ : 0.0; }
    // Narrow text is one byte per character as the workbook stores it.
    const std::string& GetNarrowText() const { return narrow_; }
    const std::u16string& GetWideText() const { return wide_; }

    void SetInteger(int32_t value);
    void SetDouble(double value);
    void SetNarrowText(std::string text);
    void SetWideText(std::u16string text);
    void Clear();

private:
    CellKind kind_ = CellKind::Empty;
    int32_t integer_ = 0;
    double double_ = 0.0;
    std::string narrow_;
    std::u16string wide_;
};

class Sheet {
public:
    static constexpr size_t kMaxRows = 65536;
    static constexpr size_t kMaxColumns = 256;

    explicit Sheet(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    // One past the last row, and column, that holds a cell of any kind.
    size_t RowCount() const { return rows_; }
    size_t ColumnCount() const { return columns_; }
    // The cell there, made empty when missing; null past kMaxRows or kMaxColumns.
    Cell* GetCell(size_t row, size_t column);
    // Null where no cell was made.
    const Cell* FindCell(size_t row, size_t column) const;
    // Every cell made, by row then column.
    const std::map<std::pair<uint32_t, uint32_t>, Cell>& Cells() const { return cells_; }

private:
    std::string name_;
    std::map<std::pair<uint32_t, uint32_t>, Cell> cells_;
    size_t rows_ = 0;
    size_t columns_ = 0;
};

class Workbook {
public:
    // Reads a workbook file or its bytes in place of what the object held;
    // false (and LastError) on any fault, the object then empty.
    bool Open(const std::string& path);
    bool Load(std::span<const uint8_t> bytes);
    // An empty workbook of sheets "Sheet1", "Sheet2", ...
    void New(size_t sheetCount);
    // Writes the whole file, replacing what was at the path only once it is complete.
    bool Save(const std::string& path);
    bool SaveToBytes(std::vector<uint8_t>& out);
    size_t SheetCount() const { return sheets_.size(); }
    // Null past the last sheet.
    Sheet* GetSheet(size_t index) { return index < sheets_.size() ? &sheets_[index] : nullptr; }
    void Close();
    const std::string& LastError() const { return error_; }

private:
    std::vector<Sheet> sheets_;
    std::string error_;
};

}  // namespace tal::sheet
