#pragma once
// Writes sheets as a BIFF8 workbook stream: the globals other readers expect,
// texts through the shared string table.
#include "spreadsheet/Workbook.h"

#include <cstdint>
#include <vector>

namespace tal::sheet {

std::vector<uint8_t> WriteBiffWorkbook(const std::vector<Sheet>& sheets);

}  // namespace tal::sheet
