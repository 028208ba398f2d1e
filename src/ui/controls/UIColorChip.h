#pragma once
// Colours of the interface's colour chip bitmap, read at a column and row.
#include <cstdint>

// 0x00BBGGRR of the chip's pixel; 0 when the chip does not load.
uint32_t GetColorChipColor(int column, int row);
