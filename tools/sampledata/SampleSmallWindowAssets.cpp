/*
 * Draws the pictures of a few small windows pixel by pixel and supplies the Lua look lists of the
 * dress room. AddSampleSmallWindowAssets stores the pictures in the caller's map and calls
 * AddSampleScrollArrows for the two arrows, which can also be added alone. SampleDressRoomLua
 * touches no map: it returns source text for the caller to run.
 */
#include "SampleSmallWindowAssets.h"

#include "SampleMap.h"
#include "SampleSharedPictures.h"

#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kSmallUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kSmallKey = 0xFF00FF;

// A sealed envelope on a round amber badge, keyed around it.
std::vector<uint8_t> SmallMailIcon() {
    return EncodeBmp24(43, 43, [](int x, int y) -> uint32_t {
        // Squared distance from the centre pixel avoids a root. Above 420, about 20.5 pixels out,
        // is the key colour, and 361 to 420 is the dark rim.
        const int dx = x - 21, dy = y - 21, d = dx * dx + dy * dy;
        if (d > 420) return kSmallKey;
        if (d > 360) return 0x7A4E1C;
        const bool inEnvelope = x >= 10 && x <= 32 && y >= 14 && y <= 29;
        if (!inEnvelope) return 0xE8A63A;
        if (x == 10 || x == 32 || y == 14 || y == 29) return 0x5A4A3A;
        // The flap: two edges meeting under the top's middle.
        if (std::abs((x - 21) * 7) == (y - 14) * 11) return 0x5A4A3A;
        return 0xF6F0E2;
    });
}

// A dim dressing alcove: a curtain at the sides and a floor line.
std::vector<uint8_t> SmallDressRoomBack() {
    return EncodeBmp24(200, 172, [](int x, int y) -> uint32_t {
        // Curtain folds are four pixels wide, 14 pixels of curtain on each side.
        if (x < 14 || x >= 186) return (x / 4) % 2 ? 0x7A2C3A : 0x8E3646;
        if (y > 140) return y == 141 ? 0x6A5A48 : 0xB8A68C;
        // The wall darkens one step every 20 rows. At most 7 steps are taken, 0x23 per channel, so
        // no channel borrows from the next.
        return 0xE6DED0 - static_cast<uint32_t>(y / 20) * 0x050505;
    });
}

// An invented keeper: a hooded head and a lantern on a night-blue field.
std::vector<uint8_t> SmallKeeperPortrait() {
    return EncodeBmp24(120, 150, [](int x, int y) -> uint32_t {
        const int hx = x - 56, hy = y - 58;
        const int lx = x - 92, ly = y - 104;
        // The first match wins, which sets the depth: lantern, head, cloak, frame, then the field.
        // The cloak therefore covers the frame where it reaches the bottom edge.
        if (lx * lx + ly * ly < 150) return ly < -6 ? 0x5A4A2A : 0xF6C94A;
        if (hx * hx * 4 + hy * hy * 3 < 1400) return hy < -12 ? 0x3C4A3A : 0xE2BC96;
        if (hx * hx + (y - 130) * (y - 130) / 3 < 1600 && y > 82) return 0x3C4A3A;
        if (x < 3 || y < 3 || x > 116 || y > 146) return 0x8A7A52;
        return 0x1C2A44 + static_cast<uint32_t>(y / 30) * 0x020304;
    });
}

// The dress room's turning arrows, which the horizontal scroll bars share.
std::vector<uint8_t> SmallArrow(bool left) {
    return EncodeBmp24(13, 11, [left](int x, int y) -> uint32_t {
        // Counts columns from the point: x = 3 for left, x = 9 for right. The triangle widens by
        // one row above and below per column, up to 5, and the border tested first trims its base.
        const int tip = left ? x - 3 : 9 - x;
        if (x == 0 || y == 0 || x == 12 || y == 10) return 0x8C8C96;
        return tip >= 0 && std::abs(y - 5) <= tip && tip <= 5 ? 0x3C4660 : 0xE6E6EC;
    });
}

}  // namespace

void AddSampleSmallWindowAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files[kSmallUi + "basic_interface/tadexsystem/renewal/icon_noti_gotmail.bmp"] = SmallMailIcon();
    files[kSmallUi + "basic_interface/dressroomback.bmp"] = SmallDressRoomBack();
    AddSampleScrollArrows(files);
    // The name comes from the constant the server also sends, so the picture and the request for
    // it stay in step.
    files[kSmallUi + "illust/" + kSampleKeeperPortrait + ".bmp"] = SmallKeeperPortrait();
}

std::string SampleDressRoomLua() {
    // Lua lists count from 1, so _get_Headstylelist(0, 2) gives "Braided", 2 and index 4 gives
    // nil, 0. A caller can count upward until the name is nil. Sex and job are accepted but do not
    // change the answer.
    return R"(
-- The dress room's look lists: (sex, index) or (sex, job, index) -> name, id;
-- nothing past the end.
DressHeadPaletteList = { { "Natural", 0 }, { "Ember", 1 }, { "Frost", 2 } }
DressHeadStyleList = { { "Short", 1 }, { "Braided", 2 }, { "Windswept", 3 } }
DressBodyPaletteList = { { "Plain", 0 }, { "Dusk", 1 }, { "Heather", 2 } }
DressList = { { "Everyday", 0 }, { "Lantern robe", 1 } }
local function DressEntry(list, index)
  local entry = list[index]
  if entry == nil then return nil, 0 end
  return entry[1], entry[2]
end
function _get_DressHeadPaletteList(sex, index) return DressEntry(DressHeadPaletteList, index) end
function _get_Headstylelist(sex, index) return DressEntry(DressHeadStyleList, index) end
function _get_DressBodyPaletteList(sex, index) return DressEntry(DressBodyPaletteList, index) end
function _get_dresslist(sex, job, index) return DressEntry(DressList, index) end
)";
}

void AddSampleScrollArrows(SharedPictureFiles& files) {
    files[kSmallUi + "scroll1left.bmp"] = SmallArrow(true);
    files[kSmallUi + "scroll1right.bmp"] = SmallArrow(false);
}

}  // namespace tal::tools
