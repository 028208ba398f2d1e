// The player panels' pictures in the sample data: the basic information
// window's full background, the status window's title strip, body and
// raise arrow, and the two notice icons (level up, quest), each plain and
// invented.
#include "SampleInterface.h"

#include "SampleMap.h"
#include "SampleGlyphs.h"
#include "SampleSharedPictures.h"

#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/basic_interface/"
const std::string kPanelUi = "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4"
                             "\xec\x8a\xa4/basic_interface/";

constexpr uint32_t kPanelKey = 0xFF00FF;
constexpr uint32_t kPanelRim = 0x5C544C;
constexpr uint32_t kPanelBody = 0xF2EEE6;
constexpr uint32_t kPanelBand = 0x4A78B8;
constexpr uint32_t kPanelWell = 0xD8D0C4;

// A round badge with an up arrow (level) or an exclamation mark (quest).
std::vector<uint8_t> PanelBadge(bool quest, bool lit) {
    const uint32_t face = quest ? (lit ? 0x40B0F0u : 0x3090D0u) : (lit ? 0xF0C040u : 0xD0A030u);
    return EncodeBmp24(43, 43, [=](int x, int y) -> uint32_t {
        const int dx = x - 21, dy = y - 21;
        const int d = dx * dx + dy * dy;
        if (d > 20 * 20) return kPanelKey;
        if (d > 18 * 18) return kPanelRim;
        const bool mark = quest ? (std::abs(dx) <= 2 && ((dy >= -12 && dy <= 4) || (dy >= 8 && dy <= 12)))
                                : ((dy >= -12 && dy <= -2 && std::abs(dx) <= dy + 12) ||
                                   (dy > -2 && dy <= 12 && std::abs(dx) <= 3));
        return mark ? 0xFFFFFFu : face;
    });
}

}  // namespace

void AddSamplePanelWindows(std::map<std::string, std::vector<uint8_t>>& files) {
    // The full basic information panel: a framed body under a title band,
    // wells behind the two gauges and the two experience bars.
    files[kPanelUi + "basewin_bg2.bmp"] = EncodeBmp24(220, 134, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 219 || y == 133) return kPanelRim;
        if (y < 17) return kPanelBand;
        const bool gauge = x >= 34 && x < 171 && ((y >= 52 && y < 63) || (y >= 67 && y < 78));
        const bool bar = x >= 84 && x < 198 && ((y >= 88 && y < 96) || (y >= 100 && y < 108));
        if (gauge || bar) return kPanelWell;
        if (y == 112) return kPanelWell;
        return kPanelBody;
    });
    files[kPanelUi + "titlebar_fix.bmp"] = EncodeBmp24(280, 17, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 279) return kPanelRim;
        return y < 9 ? ShiftRgb(kPanelBand, 0x10) : kPanelBand;
    });
    // The status body: three columns with a line under every row, and the
    // six stats' names at twice the glyphs' size before their values.
    files[kPanelUi + "statwin_bg.bmp"] = EncodeBmp24(280, 103, [](int x, int y) -> uint32_t {
        if (x == 0 || x == 279 || y == 102) return kPanelRim;
        if (x == 116 || x == 196) return kPanelWell;
        if (y > 2 && (y - 2) % 16 == 0) return kPanelWell;
        static const char* const kStatNames[] = {"STR", "AGI", "VIT", "INT", "DEX", "LUK"};
        const int row = (y - 7) / 16, ly = (y - 7) % 16, lx = x - 6;
        if (y >= 7 && row < 6 && ly < 10 && lx >= 0 && lx < 24 && lx % 8 < 6 &&
            (GlyphRow(kStatNames[row][lx / 8], ly / 2) >> (2 - lx % 8 / 2) & 1) != 0)
            return 0x4A4038;
        return kPanelBody;
    });
    AddSampleSideArrows(files);
    files[kPanelUi + "lv_up_off.bmp"] = PanelBadge(false, false);
    files[kPanelUi + "lv_up_on.bmp"] = PanelBadge(false, true);
    files[kPanelUi + "quest_off.bmp"] = PanelBadge(true, false);
    files[kPanelUi + "quest_on.bmp"] = PanelBadge(true, true);
}

}  // namespace tal::tools
