#pragma once
// Reads the sheets and cells of a BIFF8 workbook stream.
#include "spreadsheet/Workbook.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tal::sheet {

// Every sheet the globals list, in their order; false, with `error` set, when
// a record runs past the stream or a count or index points past the data.
bool ReadBiffWorkbook(std::span<const uint8_t> stream, std::vector<Sheet>& sheets, std::string& error);

}  // namespace tal::sheet
