/*
 * Fills the caller's map with the battleground queue script, copied from the header's text, and
 * the pictures that go with it. The buttons come from a shared helper, while the two queue
 * pictures are computed here pixel by pixel from three colours and a choice of mark.
 */
#include "SampleEntryQueueAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kQueueUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

// A queue's picture: a sky over a ground band, and the ground's mark.
std::vector<uint8_t> QueuePicture(uint32_t sky, uint32_t ground, uint32_t mark, bool ring) {
    constexpr int kW = 180, kH = 130;
    return EncodeBmp24(kW, kH, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1) return 0x3C3428;
        // Doubling the vertical distance flattens the circle into an ellipse: the ring spans
        // columns 50 to 130 but only rows 68 to 108, so its top just crosses the horizon at row
        // 70.
        const int dx = x - kW / 2, dy = 2 * (y - 88);
        const int d2 = dx * dx + dy * dy;
        // Without a ring, the mark colour is scattered below the horizon, on every 29th pixel of a
        // row, shifted from row to row.
        if (ring ? (d2 >= 34 * 34 && d2 <= 40 * 40) : ((x * 7 + y * 13) % 29 == 0 && y > 70)) return mark;
        return y < 70 ? sky : ground;
    });
}

}  // namespace

void AddSampleEntryQueueAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const char* text = kSampleEntryQueueList;
    files["data/LuaFiles514/Lua Files/EntryQueue/EntryQueueList.lub"] =
        std::vector<uint8_t>(text, text + std::strlen(text));
    // The queue window's buttons and the queues' pictures.
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    AddSampleLabelledButton(files, "battle_field/apply_individual", plain, 85, 20, "ALONE", 0x3C6A8C);
    AddSampleLabelledButton(files, "battle_field/apply_party", plain, 85, 20, "PARTY", 0x3C7A5A);
    AddSampleLabelledButton(files, "battle_field/apply_guild", plain, 85, 20, "GUILD", 0x7A6A3C);
    AddSampleLabelledButton(files, "cancel_waiting", plain, 68, 20, "LEAVE", 0x8A4030);
    // The file name must match the last field of the queue's entry in kSampleEntryQueueList.
    files[kQueueUi + "battle_field/bg_cinder_vale.bmp"] = QueuePicture(0x5A3C6C, 0x2C1C14, 0xFF8030, false);
    files[kQueueUi + "battle_field/bg_mirewood_ring.bmp"] = QueuePicture(0xA8C8D8, 0x3C6A3C, 0xD8C8A0, true);
}

}  // namespace tal::tools
