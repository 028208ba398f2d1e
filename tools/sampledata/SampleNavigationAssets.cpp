// The navigation windows' pictures in the sample data: the window's buttons,
// search bar, list icons and slim scroll bar, the road-icon set, and the
// airship trip window's backdrop and buttons. All drawn here.
#include "SampleInterface.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kNaviUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
// Fills the empty parts of icons, since a 24-bit picture carries no alpha. A face or ink of this
// exact value would read as empty too.
constexpr uint32_t kNaviKey = 0xFF00FF;
constexpr uint32_t kNaviEdge = 0x5C6A80;

// A framed face; mark draws the button's sign inside (true: ink).
template <class Mark>
std::vector<uint8_t> NaviButton(int w, int h, uint32_t face, Mark mark) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        // The edge is tested before the mark, so a mark may ignore the border: the close button's
        // diagonals reach the corners, yet the frame stays whole there.
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kNaviEdge;
        return mark(x, y) ? 0x203040 : face;
    });
}

// Indexed together with kNaviStates: plain, hovered (lighter), pressed (darker). Both arrays must
// keep the same order.
constexpr uint32_t kNaviFaces[3] = {0xDCE6F2, 0xEEF4FC, 0xB8C8DC};
const char* const kNaviStates[3] = {"_normal.bmp", "_over.bmp", "_press.bmp"};

// The three states differ only in face colour; the mark sees the same coordinates in each, so the
// sign does not shift when pressed.
template <class Mark>
void NaviTriple(std::map<std::string, std::vector<uint8_t>>& files, const std::string& stem, int w, int h, Mark mark) {
    for (int s = 0; s < 3; ++s) files[stem + kNaviStates[s]] = NaviButton(w, h, kNaviFaces[s], mark);
}

// A small icon on the colour key: a disc, a square or a diamond.
std::vector<uint8_t> NaviIcon(int w, int h, int shape, uint32_t colour) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        // The smaller side sets the radius, less one to keep the shape inside: 10 x 14 gives r = 4
        // about (5, 7), so a disc covers columns 1 to 9.
        const int dx = x - w / 2, dy = y - h / 2, r = std::min(w, h) / 2 - 1;
        const bool in = shape == 0   ? dx * dx + dy * dy <= r * r
                        : shape == 1 ? std::abs(dx) < r && std::abs(dy) < r
                                     : std::abs(dx) + std::abs(dy) <= r;
        return in ? colour : kNaviKey;
    });
}

// Road icon n: an arrow of its own colour pointing up.
uint32_t NaviRoadColour(int n) {
    static const uint32_t colours[8] = {0xE04030, 0x30A040, 0x3060D0, 0xE0B020,
                                        0xA040C0, 0x20B0B0, 0xF07020, 0x808080};
    // Numbers run from 1, so 1 to 8 map to entries 0 to 7; the mask wraps others, 9 giving entry 0
    // again, and keeps the index in range.
    return colours[(n - 1) & 7];
}

// The tip is at (cx, top). Six rows widen from 1 to 11 pixels, then six rows of a 3-pixel shaft
// follow, 12 rows in all.
bool NaviArrow(int x, int y, int cx, int top) {
    const int dy = y - top;
    return (dy >= 0 && dy < 6 && std::abs(x - cx) <= dy) || (dy >= 6 && dy < 12 && std::abs(x - cx) <= 1);
}

}  // namespace

void AddSampleNavigationWindows(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string n3 = kNaviUi + "navigation_interface3/";
    const std::string air = kNaviUi + "private_airplane/";
    NaviTriple(files, n3 + "btn_close", 11, 11, [](int x, int y) { return x == y || x == 10 - y; });
    NaviTriple(files, n3 + "btn_maximize", 13, 11, [](int x, int y) { return y == 2 || ((x == 3 || x == 9) && y > 2 && y < 9) || y == 8; });
    // All eight buttons carry the same arrow; only the file name holds the number. The colours
    // appear in the chooser's backdrop further down.
    for (int i = 1; i <= 8; ++i)
        NaviTriple(files, n3 + "btn_roadIocn_select" + std::to_string(i), 30, 18,
                   [](int x, int y) { return NaviArrow(x, y, 15, 3); });
    // The tests leave rows 5, 9 and 13: three lines of a list.
    NaviTriple(files, n3 + "btn_roadlistwnd", 30, 18, [](int x, int y) { return x > 7 && x < 23 && y % 4 == 1 && y > 3 && y < 15; });
    NaviTriple(files, n3 + "btn_Navidata_Open", 30, 18, [](int x, int y) { return (y == 5 || y == 13) ? x > 6 && x < 23 : (x == 7 || x == 22) && y > 5 && y < 13; });
    NaviTriple(files, n3 + "btn_searchbar", 27, 18, [](int x, int y) {
        // A magnifying glass: a ring about (11, 8) and a diagonal handle from (15, 10) to (19,
        // 14). The handle's first pixel lies on the ring (16 + 4 = 20), so the two join.
        const int dx = x - 11, dy = y - 8;
        return (dx * dx + dy * dy >= 9 && dx * dx + dy * dy <= 20) || (x - y == 5 && x > 14 && x < 20);
    });
    // Swapping x and y turns the upward arrow to point left, its tip at column 5 and its axis on
    // row 9.
    files[n3 + "bt_back.bmp"] = NaviButton(22, 18, kNaviFaces[0], [](int x, int y) { return NaviArrow(y, x, 9, 5); });
    files[n3 + "bt_back_on.bmp"] = NaviButton(22, 18, kNaviFaces[1], [](int x, int y) { return NaviArrow(y, x, 9, 5); });
    // These files end in "_out" where kNaviStates has "_normal", so NaviTriple cannot write them.
    // The mark is a triangle pointing down, 7, 5, 3 and 1 pixels wide.
    for (const char* state : {"_out.bmp", "_over.bmp", "_press.bmp"})
        files[n3 + "dropdown_on" + state] =
            NaviButton(13, 18, kNaviFaces[0], [](int x, int y) { return y >= 7 && y <= 10 && std::abs(x - 6) <= 10 - y; });
    files[n3 + "bg_search.bmp"] = NaviButton(113, 18, 0xFFFFFF, [](int, int) { return false; });
    files[n3 + "bg_combo.bmp"] = NaviButton(61, 18, 0xF4F4F4, [](int, int) { return false; });
    files[n3 + "bg_down.bmp"] = EncodeBmp24(272, 24, [](int, int y) -> uint32_t { return y == 0 ? 0xA8B4C4 : 0xE4EAF2; });
    files[n3 + "bg_dot.bmp"] = EncodeBmp24(128, 20, [](int x, int y) -> uint32_t {
        return (x % 6 == 0 && y % 6 == 3) ? 0xA0A8B8 : kNaviKey;
    });
    files[n3 + "ico_location.bmp"] = NaviIcon(12, 12, 0, 0x2060F0);
    files[n3 + "ico_destination.bmp"] = EncodeBmp24(16, 21, [](int x, int y) -> uint32_t {
        if (x == 2 && y < 21) return 0x303030;
        return x > 2 && x < 14 && y < 9 ? 0x2020E0 : kNaviKey;
    });
    const std::pair<const char*, uint32_t> lists[] = {{"map", 0x30A040}, {"npc", 0x3060D0}, {"mob", 0xD03030},
                                                      {"Start", 0x20A0A0}, {"Riute", 0xE0A020}, {"Target", 0xC020C0}};
    int shape = 0;
    // Shapes repeat after three, so map and Start are both discs, npc and Riute squares, mob and
    // Target diamonds; colour tells each pair apart.
    for (const auto& [name, colour] : lists) files[n3 + "icon_list_" + name + ".bmp"] = NaviIcon(10, 14, shape++ % 3, colour);
    for (const char* piece : {"up", "down", "mid"}) {
        files[n3 + "Navi_scroll_" + piece + ".bmp"] = EncodeBmp24(7, 7, [](int x, int) -> uint32_t {
            return x == 3 ? 0xB8C0CC : 0xE8ECF2;
        });
        files[n3 + "Navi_bar_" + piece + ".bmp"] = EncodeBmp24(7, 3, [](int, int) -> uint32_t { return 0x7888A0; });
    }
    files[n3 + "back.bmp"] = EncodeBmp24(8, 8, [](int, int) -> uint32_t { return 0x202830; });
    files[n3 + "icon_mouse.bmp"] = EncodeBmp24(14, 20, [](int x, int y) -> uint32_t {
        const int dx = x - 7, dy = y - 10;
        // An upright oval: the weights allow 4 pixels to either side of the centre and 6 above and
        // below it.
        if (dx * dx * 4 + dy * dy * 2 > 90) return kNaviKey;
        return x == 7 && y < 9 ? 0x404040 : 0xF0F0F0;
    });
    files[n3 + "img_roadIocn_bg_select.bmp"] = EncodeBmp24(32, 32, [](int x, int y) -> uint32_t {
        return x < 2 || y < 2 || x > 29 || y > 29 ? 0x20C0F0 : kNaviKey;
    });
    files[n3 + "bg_roadIocn_select.bmp"] = EncodeBmp24(158, 85, [](int x, int y) -> uint32_t {
        // Eight icons in two rows of four, at the chooser's hit boxes.
        for (int n = 1; n <= 8; ++n) {
            // Columns step by 36 for 30-pixel boxes, leaving gaps of 6. Icon 1 starts at x = 11
            // and icon 4 at 119; icon 5 returns to 11 in the row at y = 46. Moving a box here
            // means moving the hit box with it.
            const int left = 36 * (n <= 4 ? n : n - 4) - 25, top = n <= 4 ? 8 : 46;
            if (x >= left && x < left + 30 && y >= top && y < top + 30) {
                return NaviArrow(x, y, left + 15, top + 8) ? NaviRoadColour(n) : 0xF8F8F8;
            }
        }
        return 0xD4DCE8;
    });
    files[kNaviUi + "navigation_interface/NaviHelp_off.bmp"] =
        NaviButton(12, 11, kNaviFaces[0], [](int x, int y) { return x == 6 && y != 7 && y > 1 && y < 10; });
    files[kNaviUi + "navigation_interface/NaviHelp_on.bmp"] =
        NaviButton(12, 11, kNaviFaces[1], [](int x, int y) { return x == 6 && y != 7 && y > 1 && y < 10; });
    // Shared pictures of the interface root, which the mini map and small windows add as well; the
    // content is the same each time, so the order of these calls does not matter.
    AddSampleCheckBoxes(files);

    // The navigation window's share, guide and airship buttons say what they do.
    NaviTriple(files, air + "btn_share", 60, 22, [](int x, int y) { return SampleLabelPixel("SHARE", 60, 22, x, y); });
    NaviTriple(files, air + "btn_find", 60, 22, [](int x, int y) { return SampleLabelPixel("GUIDE", 60, 22, x, y); });
    // The size is given twice, to the button and to the label test, and both must agree or the
    // word sits off centre.
    NaviTriple(files, air + "btn_move", 120, 22, [](int x, int y) { return SampleLabelPixel("AIRSHIP", 120, 22, x, y); });
    // Inside the frame lie three bands: a title down to row 17, the body from 18 to 80 and a foot
    // from 81.
    files[air + "bg_pay.bmp"] = EncodeBmp24(208, 110, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 207 || y == 109) return 0x48546C;
        if (y < 18) return 0x8898B8;
        return y > 80 ? 0xF4ECD8 : 0xE8EEF6;
    });
    files[air + "ico_notic.bmp"] = NaviIcon(16, 16, 2, 0x20A0F0);
}

}  // namespace tal::tools
