// Feeds each input to the workbook reader: as a whole file, or, when it
// starts with 'B', as a bare workbook stream put into a compound file first
// (so that the record reader is reached without a valid container). What
// loads must save, and what we save must load again.
#include "FuzzQuiet.h"
#include "spreadsheet/CompoundFile.h"
#include "spreadsheet/Workbook.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> input(data, size);
    std::vector<uint8_t> wrapped;
    if (size > 0 && data[0] == 'B') {
        wrapped = tal::sheet::WriteCompoundFile(u"Workbook", input.subspan(1));
        input = wrapped;
    }
    tal::sheet::Workbook book;
    if (!book.Load(input)) {
        if (book.LastError().empty() || book.SheetCount() != 0) __builtin_trap();
        return 0;
    }
    std::vector<uint8_t> saved;
    if (book.SheetCount() == 0) return 0;
    if (!book.SaveToBytes(saved)) __builtin_trap();
    tal::sheet::Workbook again;
    if (!again.Load(saved) || again.SheetCount() != book.SheetCount()) __builtin_trap();
    return 0;
}
