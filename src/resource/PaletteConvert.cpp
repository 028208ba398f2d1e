/*
 * Packs palette entries into 16-bit colours, one per 32-bit slot: red 255, green 128, blue 0
 * becomes 0xFE00. Null pointers do nothing.
 */
#include "resource/PaletteConvert.h"

namespace tal {

void ConvertToARGB1555(uint32_t* out, const uint8_t* entries, int count, uint32_t transparent) {
    if (!out || !entries) return;
    for (int i = 0; i < count; ++i) {
        uint32_t r = entries[i * 4], g = entries[i * 4 + 1], b = entries[i * 4 + 2];
        out[i] = (r >= 254 && g <= 3 && b >= 254) ? transparent : 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    }
}

}  // namespace tal
