/*
 * Turns the sample achievement table into Lua rows and draws the achievement window's pictures in
 * code, so no image files are needed. SampleAchievementRows walks the table once and writes a
 * group of rows per achievement. AddSampleAchievementAssets fills the caller's path-to-bytes map
 * with plain boxes and discs, passing a per-pixel colour function to EncodeBmp24 for each. The two
 * share the icon names: the rows name an icon, and the pictures include a file for it.
 */
#include "SampleAchievements.h"

#include "SampleMap.h"

#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/achievement_re/"
const std::string kAchUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/"
    "achievement_re/";
// Fills the pixels outside a disc or the arrow, so no face or rim may use this colour.
constexpr uint32_t kAchKey = 0xFF00FF;

std::vector<uint8_t> AchBox(int w, int h, uint32_t face, uint32_t edge) {
    // The outermost pixel on each side takes the edge colour; passing the same colour twice gives
    // a flat tile.
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? edge : face;
    });
}

std::vector<uint8_t> AchDisc(int size, uint32_t face, uint32_t rim) {
    return EncodeBmp24(size, size, [=](int x, int y) -> uint32_t {
        // Squared distances avoid a square root. For size 12 the centre is (6, 6): d up to 16 is
        // face, 17 to 36 is rim and anything above is the key colour. With an even size the centre
        // lies half a pixel to the right and below the middle, so the disc touches the left and
        // top borders but is cut slightly at the other two.
        const int c = size / 2, dx = x - c, dy = y - c, d = dx * dx + dy * dy;
        if (d > c * c) return kAchKey;
        return d > (c - 2) * (c - 2) ? rim : face;
    });
}

// Adds the quotes without escaping, so the table's texts must hold no double quote, backslash or
// line break.
std::string AchQuoted(const char* text) { return std::string("\"") + text + "\""; }

}  // namespace

std::string SampleAchievementRows() {
    std::string rows;
    for (const SampleAchievement& a : SampleAchievements()) {
        const std::string id = std::to_string(a.id);
        // The function name stands unquoted, so Lua reads it as a variable when the row is
        // evaluated; the function must be defined by then.
        rows += "  { InsertAchieveInfo, " + id + ", " + AchQuoted(a.title) + ", " + AchQuoted(a.summary) + ", " +
                AchQuoted(a.description) + ", " + std::to_string(a.score) + " },\n";
        // One row per line of the achievement, in table order. A link of 0 goes out as -1: the
        // first achievement's line ends in 1, -1, while the traveller's first line ends in 1,
        // 120001.
        for (const SampleAchievement::Line& line : a.lines)
            rows += "  { InsertAchieveResource, " + id + ", " + AchQuoted(line.text) + ", " +
                    std::to_string(line.target) + ", " + std::to_string(line.link ? line.link : -1) + " },\n";
        // No row is written for a reward of 0, so an achievement without a reward has no item id 0
        // in the data.
        if (a.rewardItem > 0)
            rows += "  { InsertAchieveRewardItem, " + id + ", " + std::to_string(a.rewardItem) + " },\n";
        rows += "  { InsertAchieveUIType, " + id + ", " + std::to_string(a.uiType) + ", " + AchQuoted(a.icon) + " },\n";
        rows += "  { SetAchieveIDByTab, " + id + ", " + std::to_string(a.main) + ", " + std::to_string(a.sub) +
                " },\n";
    }
    return rows;
}

// Assigns by path, so an entry already in the map under the same path is replaced.
void AddSampleAchievementAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const uint32_t paper = 0xFBF3E6, edge = 0xC8A888, band = 0xEADBC4;
    files[kAchUi + "bg_list.bmp"] = AchBox(320, 405, paper, edge);
    files[kAchUi + "list_out.bmp"] = AchBox(309, 81, paper, 0xE0CDB4);
    files[kAchUi + "list_press.bmp"] = AchBox(309, 81, 0xF6E2C6, 0xB88A5A);
    files[kAchUi + "list_complete_out.bmp"] = AchBox(309, 81, 0xEEF2E0, 0xC8D0A8);
    files[kAchUi + "list_complete_press.bmp"] = AchBox(309, 81, 0xE2ECC8, 0x98A868);
    files[kAchUi + "list_pin.bmp"] = AchDisc(12, 0xD03028, 0x801810);
    files[kAchUi + "badge_complete.bmp"] = AchDisc(14, 0x58A048, 0x306828);
    files[kAchUi + "list_rewardbox_default.bmp"] = AchBox(22, 18, 0xC8B8A0, 0x806040);
    files[kAchUi + "list_rewardbox_not_receive.bmp"] = AchBox(22, 18, 0xF0B030, 0x906010);
    files[kAchUi + "bg_tab.bmp"] = AchBox(102, 405, band, edge);
    files[kAchUi + "tab_out.bmp"] = AchBox(102, 40, 0xF2E6D2, edge);
    files[kAchUi + "tab_over.bmp"] = AchBox(102, 40, 0xF8EEDC, 0xB08860);
    files[kAchUi + "tab_press.bmp"] = AchBox(102, 40, 0xFFF8EC, 0x9C6B5A);
    files[kAchUi + "tab_sub_out.bmp"] = AchBox(102, 26, 0xF6EEE0, 0xE0CDB4);
    files[kAchUi + "tab_sub_over.bmp"] = AchBox(102, 26, 0xFAF2E6, 0xC8A888);
    files[kAchUi + "tab_sub_press.bmp"] = AchBox(102, 26, 0xFFFFFF, 0x9C6B5A);
    // A triangle pointing right: row 6 fills x 0 to 6, row 0 only x 0, and row 11 x 0 and 1.
    // Column 7 keeps the key colour throughout.
    files[kAchUi + "tab_subarrow.bmp"] = EncodeBmp24(8, 12, [](int x, int y) -> uint32_t {
        return x <= 6 - std::abs(y - 6) ? 0x9C1810 : kAchKey;
    });
    files[kAchUi + "bg_detail.bmp"] = AchBox(328, 405, paper, edge);
    files[kAchUi + "detail_stamp.bmp"] = AchDisc(56, 0xE8F0D8, 0x58A048);
    files[kAchUi + "detail_bullet.bmp"] = AchDisc(6, 0xA55239, 0xA55239);
    files[kAchUi + "bg_summary.bmp"] = AchBox(648, 404, paper, edge);
    files[kAchUi + "bg_upper.bmp"] = AchBox(750, 46, band, edge);
    files[kAchUi + "upper_trophy.bmp"] = AchDisc(36, 0xF0C040, 0xA07010);
    files[kAchUi + "reward_title.bmp"] = AchBox(64, 56, 0xF6E8F8, 0x8A58A0);
    files[kAchUi + "reward_buff.bmp"] = AchBox(64, 56, 0xE4F2FA, 0x4A80B0);
    files[kAchUi + "reward_item.bmp"] = AchBox(64, 56, 0xFFF4DC, 0xB08040);
    const char* suffixes[] = {"_out", "_over", "_press", "_disable"};
    const uint32_t faces[] = {0xD89050, 0xE8A868, 0xB87038, 0xC0B8B0};
    // Suffix and face colour pair up by index, so both arrays must keep the same length and order;
    // index 3 gives btn_receive_disable.bmp the grey 0xC0B8B0.
    for (int i = 0; i < 4; ++i) files[kAchUi + "btn_receive" + suffixes[i] + ".bmp"] = AchBox(148, 26, faces[i], 0x6A4020);
    files[kAchUi + "scroll_v_bg_mid.bmp"] = AchBox(11, 11, 0xEADBC4, 0xEADBC4);
    files[kAchUi + "scroll_v_bg_down.bmp"] = AchBox(11, 11, 0xEADBC4, 0xEADBC4);
    files[kAchUi + "scroll_v_arrow_up.bmp"] = AchBox(11, 11, 0xC8A888, 0x8A6A4A);
    files[kAchUi + "scroll_v_arrow_down.bmp"] = AchBox(11, 11, 0xC8A888, 0x8A6A4A);
    files[kAchUi + "scroll_v_thumb_up.bmp"] = AchBox(11, 4, 0xA88868, 0xA88868);
    files[kAchUi + "scroll_v_thumb_mid.bmp"] = AchBox(11, 4, 0xA88868, 0xA88868);
    files[kAchUi + "scroll_v_thumb_down.bmp"] = AchBox(11, 4, 0xA88868, 0xA88868);
    // These names must match the icon fields of the achievement table, which has one row for each;
    // a new icon there needs an entry here.
    const std::pair<const char*, uint32_t> icons[] = {
        {"road", 0x70A050},  {"lantern", 0xF0B030}, {"tower", 0x909090}, {"marsh", 0x4A90A0}, {"compass", 0xC06030},
        {"blade", 0xB0B8C8}, {"hop", 0x80C040},     {"shell", 0x607848}, {"wing", 0xA070C0},  {"crown", 0xE0B020}};
    for (const auto& [name, colour] : icons)
        files[kAchUi + "icon_" + name + ".bmp"] = AchDisc(36, colour, 0x5A3A1A);
}

}  // namespace tal::tools
