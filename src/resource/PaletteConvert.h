#pragma once
// The ARGB1555 conversion of 4-byte palette entries (red, green, blue,
// unused), shared by the sprite and palette readers and the display device.
#include <cstdint>

namespace tal {

// The display's transparent ARGB1555 value for colour-key entries.
constexpr uint32_t kTransparent1555 = 0x0421;

// count entries into one 32-bit slot each: red >= 254, green <= 3 and
// blue >= 254 (the magenta key) give transparent, anything else
// 0x8000 | (R >> 3) << 10 | (G >> 3) << 5 | (B >> 3).
void ConvertToARGB1555(uint32_t* out, const uint8_t* entries, int count, uint32_t transparent = kTransparent1555);

}  // namespace tal
