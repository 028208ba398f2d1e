/*
 * Builds the attendance window's pictures, banner script and reward rows without reading a file.
 * Each picture helper hands the encoder a function that answers one pixel's colour, so the order
 * of its tests decides what lies on top. AddSampleAttendanceAssets stores the results in the
 * caller's map, while SampleAttendanceRows returns text for its caller to place. Slots and stamps
 * are 59 x 61, the size of a frame on the backdrop.
 */
#include "SampleAttendanceAssets.h"

#include "SampleMap.h"

#include <cstdlib>
#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kAttendanceUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
// Must stay below kAttendanceUi: these constants are initialised in the order they stand, and this
// one copies the other's text.
const std::string kCalendarUi = kAttendanceUi + "check_attendance/";
constexpr uint32_t kAttendanceKey = 0xFF00FF;

// Two entries: a web page, and the cash shop opened at its third tab.
constexpr const char* kBannerScript = R"(-- The attendance window's banner: each picture with what it opens.
function set_checkAttendance_banner()
  add_checkAttendance_banner("banner_harvest.bmp", "https://example.org/talvenor/harvest-days", 0, 0)
  add_checkAttendance_banner("banner_lanterns.bmp", "", 318, 2)
end
)";

bool InBox(int x, int y, int left, int top, int w, int h) { return x >= left && x < left + w && y >= top && y < top + h; }

// The calendar's backdrop: a title strip, the grid's twenty frames, the
// status panel and the days-left plate; shift moves what lies below the banner.
std::vector<uint8_t> CalendarBackdrop(int height, int shift) {
    return EncodeBmp24(488, height, [=](int x, int y) -> uint32_t {
        if (x < 2 || y < 2 || x >= 486 || y >= height - 2) return 0x5A3E22;
        if (y < 30) return 0x8C5A2E;
        if (y < 32) return 0x5A3E22;
        // Frames of 59 x 61 on a 62 x 64 pitch leave gaps of 3. Day 8 is n = 7: column 2, row 1,
        // so left is 150 and top is 159 + shift.
        for (int n = 0; n < kSampleAttendanceDays; ++n) {
            const int left = 26 + 62 * (n % 5), top = 95 + shift + 64 * (n / 5);
            if (InBox(x, y, left, top, 59, 61)) {
                const bool edge = !InBox(x, y, left + 1, top + 1, 57, 59);
                return edge ? 0xB08A5A : 0xFBF3E2;
            }
        }
        if (InBox(x, y, 340, 95 + shift, 118, 77)) return InBox(x, y, 341, 96 + shift, 116, 75) ? 0xF2E2F0 : 0xA2708C;
        if (InBox(x, y, 340, 282 + shift, 120, 60)) return InBox(x, y, 341, 283 + shift, 118, 58) ? 0xB8D0C8 : 0x4E6E66;
        if (InBox(x, y, 365, 305 + shift, 58, 30)) return 0x4E6E66;
        return (x / 4 + y / 4) % 2 ? 0xEFDDBB : 0xEBD8B4;
    });
}

std::vector<uint8_t> Button(int w, int h, uint32_t face, uint32_t edge) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        if ((x == 0 || x == w - 1) && (y == 0 || y == h - 1)) return kAttendanceKey;
        // The subtraction works on the whole number, so each channel of face needs at least 0x10
        // or it borrows from its neighbour: 0xE8C887 gives 0xD8B877.
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? edge : y < h / 2 ? face : face - 0x101010;
    });
}

// Today's slot: a lit frame around the day's reward.
std::vector<uint8_t> TodaySlot(uint32_t ring) {
    return EncodeBmp24(59, 61, [=](int x, int y) -> uint32_t {
        if (x < 3 || y < 3 || x > 55 || y > 57) return ring;
        return kAttendanceKey;
    });
}

// A stamp over a checked day: a seal of two rings, or a tick in a ring for
// the day just checked; half see-through.
std::vector<uint8_t> Stamp(uint32_t ink, bool tick) {
    return EncodeTga32(59, 61, [=](int x, int y) -> uint32_t {
        const int dx = x - 29, dy = y - 28, d = dx * dx + dy * dy;
        const bool ring = d <= 400 && d >= 300;
        // The tick's short stroke runs down from (18, 26) to (25, 33) and the long one up from
        // (24, 34) to (40, 18), each three pixels thick; without tick the mark is an inner ring of
        // radius about 11 to 13.
        const bool mark = tick ? (std::abs(y - (x + 8)) <= 1 && x >= 18 && x <= 25) ||
                                     (std::abs(y - (58 - x)) <= 1 && x >= 24 && x <= 40)
                               : d <= 170 && d >= 120;
        return ring || mark ? 0xC0000000 | ink : 0x00000000;
    });
}

std::vector<uint8_t> Dot(bool on) {
    return EncodeBmp24(8, 8, [on](int x, int y) -> uint32_t {
        // Doubling puts the centre between pixels 3 and 4. At x = 0 even the nearest row gives 49
        // + 1 = 50, over the limit, so the disc covers columns 1 to 6.
        const int dx = 2 * x - 7, dy = 2 * y - 7;
        if (dx * dx + dy * dy > 49) return kAttendanceKey;
        return on ? 0xF0B030 : 0x8A7A6A;
    });
}

std::vector<uint8_t> Banner(uint32_t a, uint32_t b, uint32_t mark) {
    return EncodeBmp24(441, 41, [=](int x, int y) -> uint32_t {
        const int cx = (x % 48) - 24, cy = y - 20;
        if (cx * cx + cy * cy < 64) return mark;
        // Division truncates toward zero, so the stripe around x = y is 19 pixels wide where full
        // ones are 10. Below it the remainder can be -1, which still counts as true.
        return ((x - y) / 10) % 2 ? a : b;
    });
}

// The mileage badge of a grade: a rim of the grade's metal around a dark face.
// 56 wide: placed 292 from the right edge, the badge ends left of the mail
// icon 234 from that edge.
std::vector<uint8_t> MileageBadge(uint32_t metal) {
    constexpr int kWidth = 56;
    return EncodeBmp24(kWidth, 48, [=](int x, int y) -> uint32_t {
        const int right = kWidth - 9;
        // cx and cy are zero except near an edge; only in a corner are both set, which rounds it
        // with radius 8. The second test then keeps a rim three pixels wide along the straight
        // sides.
        const int cx = x < 8 ? 8 - x : x > right ? x - right : 0, cy = y < 8 ? 8 - y : y > 39 ? y - 39 : 0;
        if (cx * cx + cy * cy > 64) return kAttendanceKey;
        if (cx * cx + cy * cy > 30 || x < 3 || y < 3 || x > kWidth - 4 || y > 44) return metal;
        return y == 30 ? metal : 0x2A2438;
    });
}

}  // namespace

std::string SampleAttendanceRows() {
    std::string rows = "  { InsertCheckAttendanceConfig, " + std::to_string(kSampleAttendanceStart) + ", " +
                       std::to_string(kSampleAttendanceEnd) + " },\n";
    for (int day = 1; day <= kSampleAttendanceDays; ++day) {
        const auto [item, count] = SampleAttendanceReward(day);
        rows += "  { InsertCheckAttendanceReward, " + std::to_string(day) + ", \"" + std::to_string(item) + "\", " +
                std::to_string(count) + " },\n";
    }
    return rows;
}

void AddSampleAttendanceAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files["data/LuaFiles514/Lua Files/DataInfo/tb_checkAttendance_banner.lua"] =
        std::vector<uint8_t>(kBannerScript, kBannerScript + std::char_traits<char>::length(kBannerScript));
    files[kCalendarUi + "attendance_bg.bmp"] = CalendarBackdrop(413, 0);
    // The taller backdrop grows by the same 42 pixels as its shift, which makes room for the
    // 41-pixel banner.
    files[kCalendarUi + "attendance_bg_ad.bmp"] = CalendarBackdrop(455, 42);
    files[kCalendarUi + "bt_ok_normal.bmp"] = Button(148, 28, 0xE8C887, 0x7A5A32);
    files[kCalendarUi + "bt_ok_press.bmp"] = Button(148, 28, 0xC8A867, 0x5A3A12);
    files[kCalendarUi + "bt_slot_a.bmp"] = TodaySlot(0xF0A020);
    files[kCalendarUi + "bt_slot_b.bmp"] = TodaySlot(0xFFE080);
    files[kCalendarUi + "bt_slot_press.bmp"] = TodaySlot(0xA05A10);
    files[kCalendarUi + "bt_slot_off.tga"] = Stamp(0xB02020, false);
    files[kCalendarUi + "bt_slot_complete.tga"] = Stamp(0x208A30, true);
    files[kCalendarUi + "btn_ad_off.bmp"] = Dot(false);
    files[kCalendarUi + "btn_ad_on.bmp"] = Dot(true);
    // These two names must match the ones in kBannerScript.
    files[kCalendarUi + "banner_harvest.bmp"] = Banner(0xD89A3A, 0xC8862A, 0x6A3A12);
    files[kCalendarUi + "banner_lanterns.bmp"] = Banner(0x3A4A8A, 0x2E3C76, 0xF2C84A);
    // A grade added without a colour here would get zero, a black rim.
    const uint32_t metals[kSampleMileageGrades] = {0xB0703A, 0xB8C0CC, 0xE8C040};
    for (int grade = 1; grade <= kSampleMileageGrades; ++grade)
        files[kAttendanceUi + "basic_interface/mileage_bg" + std::to_string(grade) + ".bmp"] =
            MileageBadge(metals[grade - 1]);
}

}  // namespace tal::tools
