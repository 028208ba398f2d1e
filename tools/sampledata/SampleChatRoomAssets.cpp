// The chat room's pictures, plain and invented.
#include "SampleChatRoomAssets.h"

#include "SampleMap.h"

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kRoomUi = "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4"
                            "\xec\x8a\xa4/";

constexpr uint32_t kRoomKey = 0xFF00FF;
constexpr uint32_t kRoomRim = 0x5C544C;
constexpr uint32_t kRoomBody = 0xF2EEE6;
constexpr uint32_t kRoomWell = 0x7A8898;

}  // namespace

void AddSampleChatRoomAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // The form's body: a dark band behind the edits and the choices, the buttons' strip below.
    files[kRoomUi + "basic_interface/chatwin0_bg.bmp"] = EncodeBmp24(280, 103, [](int x, int y) -> uint32_t {
        if (x == 0 || x == 279 || y == 102) return kRoomRim;
        if (y >= 2 && y < 70) return kRoomWell;
        return kRoomBody;
    });
    // The drop-down arrow in three shades.
    const std::pair<const char*, uint32_t> shades[] = {{"a", 0xC8C0B4}, {"b", 0xE0D8CC}, {"c", 0xA09888}};
    for (const auto& [state, face] : shades)
        files[kRoomUi + "basic_interface/txtbox_btn_" + state + ".bmp"] =
            EncodeBmp24(13, 13, [face = face](int x, int y) -> uint32_t {
                if (x == 0 || y == 0 || x == 12 || y == 12) return kRoomRim;
                const int dx = x - 6;
                return y >= 4 && y <= 8 && (dx < 0 ? -dx : dx) <= 8 - y ? 0x303030u : face;
            });
    // The radio buttons: a ring, filled when chosen.
    for (const bool on : {false, true})
        files[kRoomUi + (on ? "radiobtn_on.bmp" : "radiobtn_off.bmp")] = EncodeBmp24(12, 12, [on](int x, int y) -> uint32_t {
            const int dx = 2 * x - 11, dy = 2 * y - 11;
            const int d = dx * dx + dy * dy;
            if (d > 121) return kRoomKey;
            if (d > 81) return kRoomRim;
            return on && d <= 25 ? 0x303030u : 0xFFFFFFu;
        });
    // The grip: three diagonal ridges in the corner.
    files[kRoomUi + "btn_resize.bmp"] = EncodeBmp24(16, 16, [](int x, int y) -> uint32_t {
        const int d = x + y;
        if (d < 15) return kRoomKey;
        return d % 4 == 0 ? kRoomRim : 0xD8D0C4u;
    });
}

}  // namespace tal::tools
