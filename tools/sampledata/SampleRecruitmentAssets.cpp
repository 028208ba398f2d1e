/*
 * Paints the bitmaps procedurally and stores each one in the caller's map under its full path.
 * Each helper hands EncodeBmp24 a function from pixel position to colour, and the order of the
 * tests inside that function decides which shape lies on top. AddSampleRecruitmentAssets writes by
 * assignment, so an entry already held under the same name is replaced. It also runs
 * AddSampleJobIcons, which can be called by itself and gives the same files each time.
 */
#include "SampleRecruitmentAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

#include <array>
#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kRecruitUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
// Must stay below kRecruitUi: strings at namespace scope are initialised in the order they stand
// in the file.
const std::string kAgency = kRecruitUi + "UIadventurerAgency/";
// Painted wherever a shape leaves its rectangle uncovered.
constexpr uint32_t kRecruitKey = 0xFF00FF;

// The border is tested before the title, so a titleHeight of 17 fills rows 1 to 16 between the
// side edges.
std::vector<uint8_t> Panel(int w, int h, uint32_t body, uint32_t edge, int titleHeight, uint32_t title) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return edge;
        if (y < titleHeight) return title;
        return body;
    });
}

// A round role badge: a letter-like mark in the role's colour, greyed when off.
std::vector<uint8_t> RoleIcon(uint32_t colour, int mark, bool on) {
    return EncodeBmp24(16, 16, [=](int x, int y) -> uint32_t {
        const int dx = x - 8, dy = y - 8;
        // The centre is (8, 8), so row 0 and column 0 lie wholly outside (8 * 8 = 64) and the disc
        // spans 1 to 15. Testing this first also clips the marks below to the disc.
        if (dx * dx + dy * dy > 56) return kRecruitKey;
        bool inner = false;
        if (mark == 0) inner = x >= 5 && x <= 10 && y >= 4 && y <= 11 && (x == 5 || x == 10 || y == 4);  // shield
        if (mark == 1) inner = (x >= 7 && x <= 8 && y >= 3 && y <= 12) || (y >= 7 && y <= 8 && x >= 3 && x <= 12);  // cross
        // Two neighbouring diagonals make the stroke thick enough to see.
        if (mark == 2) inner = x + y == 15 || x + y == 16;  // blade
        // The squared distance must lie in 4 to 10: (2, 0) gives 4 and is drawn, (3, 2) gives 13
        // and is not.
        if (mark == 3) inner = (dx * dx + dy * dy <= 10) && (dx * dx + dy * dy >= 4);  // ring
        // Only the face turns grey; the mark stays white, so a role can still be told when off.
        const uint32_t face = on ? colour : 0x8C8C8C;
        return inner ? 0xFFFFFF : face;
    });
}

std::vector<uint8_t> Bar(int w, int h, uint32_t face, uint32_t edge) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        if (y == 0 || y == h - 1 || x == 0 || x == w - 1) return edge;
        return face;
    });
}

std::vector<uint8_t> Arrow(bool left, uint32_t colour) {
    return EncodeBmp24(13, 13, [=](int x, int y) -> uint32_t {
        // Counts columns from the point, which is x = 3 for left and x = 9 for right. Each column
        // reaches tip rows above and below row 6, from one pixel at tip 0 to all 13 at tip 6.
        const int tip = left ? x - 3 : 9 - x;
        return tip >= 0 && std::abs(y - 6) <= tip && tip <= 6 ? colour : kRecruitKey;
    });
}

// A 24 x 24 emblem: a banner in two colours with a notch.
std::vector<uint8_t> Emblem(uint32_t first, uint32_t second) {
    return EncodeBmp24(24, 24, [=](int x, int y) -> uint32_t {
        if (x < 3 || x > 20 || y < 2) return kRecruitKey;
        // The notch widens downwards: row 18 loses x 11 to 13, row 23 loses x 6 to 18.
        if (y > 17 && std::abs(x - 12) < y - 16) return kRecruitKey;
        // True in the upper left and lower right quarters, which share the first colour.
        return (x < 12) == (y < 10) ? first : second;
    });
}

// A 180 x 150 illustration: hills under a sky, a standard on the ridge.
std::vector<uint8_t> Illustration(uint32_t sky, uint32_t land, uint32_t flag) {
    return EncodeBmp24(180, 150, [=](int x, int y) -> uint32_t {
        // A parabola with its top at x = 90, row 95. At x = 0 it has dropped by 8100 / 160 = 50 to
        // row 145, so some land shows across the whole width.
        const int ridge = 95 + (x - 90) * (x - 90) / 160;
        // The pole stops at the ridge, so it seems to stand on the ground.
        if (x >= 88 && x <= 90 && y >= 40 && y < ridge) return 0x3A2A1A;
        if (x > 90 && x <= 118 && y >= 40 && y <= 58) return flag;
        return y >= ridge ? land : sky;
    });
}

std::vector<uint8_t> JobIcon(uint32_t colour) {
    return EncodeBmp24(25, 25, [=](int x, int y) -> uint32_t {
        const int dx = x - 12, dy = y - 9;
        if (dx * dx + dy * dy <= 20) return 0xF0D0B0;  // head
        // Shoulders widen by one pixel a side per row, from 4 at row 14. The head ends at row 13,
        // so the two meet without overlapping.
        if (y >= 14 && y <= 23 && std::abs(x - 12) <= (y - 10)) return colour;
        return kRecruitKey;
    });
}

}  // namespace

void AddSampleRecruitmentAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files[kAgency + "bg_agencyList.bmp"] = Panel(480, 340, 0xF4EEE4, 0x7A6A5A, 17, 0xD8C8B0);
    files[kAgency + "bg_agency_register.bmp"] = Panel(220, 215, 0xF4EEE4, 0x7A6A5A, 17, 0xD8C8B0);
    files[kAgency + "bg_agency_admit.bmp"] = Panel(220, 160, 0x5A4A42, 0x2A1E18, 17, 0x8A6A52);

    const struct {
        const char* name;
        uint32_t colour;
    } roles[] = {{"def", 0x3A6AB0}, {"heal", 0x3AA05A}, {"atk", 0xB04A3A}, {"buf", 0xB08A2A}};
    // The index picks both the role and its mark, so the order of the table matters: def gets the
    // shield, heal the cross, atk the blade and buf the ring.
    for (int i = 0; i < 4; ++i) {
        files[kAgency + "btn_job_" + roles[i].name + "_on.bmp"] = RoleIcon(roles[i].colour, i, true);
        files[kAgency + "btn_job_" + roles[i].name + "_off.bmp"] = RoleIcon(roles[i].colour, i, false);
    }

    const std::array<const char*, 4> states{".bmp", "_over.bmp", "_press.bmp", "_disable.bmp"};
    // Runs parallel to states; another state needs another face here, or the loop reads past the
    // end.
    const uint32_t listFaces[] = {0xFFFFFF, 0xFFF4E0, 0xF0DCC0, 0xEEEEEE};
    for (size_t i = 0; i < states.size(); ++i) {
        files[kAgency + "btn_list" + states[i]] = Bar(478, 24, listFaces[i], 0xD8CCBC);
        // Each step brightens all three channels by 10 without a carry between them: 0x5A7AB0
        // becomes 0x6484BA, then 0x6E8EC4. Index 3 is the disabled state and gets grey instead.
        files[kAgency + "btn_search" + states[i]] = Bar(45, 18, i == 3 ? 0xB0B0B0 : 0x5A7AB0 + 0x0A0A0A * static_cast<uint32_t>(i), 0x2A3A5A);
        files[kAgency + "btn_initialize" + states[i]] = Bar(49, 18, i == 3 ? 0xB0B0B0 : 0x8A8A9A, 0x4A4A5A);
        files[kAgency + "btn_refresh" + states[i]] = Bar(18, 18, i == 3 ? 0xB0B0B0 : 0x6A9A6A, 0x2A4A2A);
    }
    // Kept out of the loop because its second state ends in "_on", not "_over".
    files[kAgency + "btn_recruit.bmp"] = Bar(478, 24, 0xE4F0FF, 0x8AA0C0);
    files[kAgency + "btn_recruit_on.bmp"] = Bar(478, 24, 0xFFF0C8, 0xC0A060);
    files[kAgency + "btn_recruit_press.bmp"] = Bar(478, 24, 0xF0D8A0, 0xC0A060);
    files[kAgency + "btn_recruit_disable.bmp"] = Bar(478, 24, 0xE8E8E8, 0xB8B8B8);
    files[kAgency + "btn_list_left.bmp"] = Arrow(true, 0x4A5A7A);
    files[kAgency + "btn_list_left_disable.bmp"] = Arrow(true, 0xB0B0B0);
    files[kAgency + "btn_list_right.bmp"] = Arrow(false, 0x4A5A7A);
    files[kAgency + "btn_list_right_disable.bmp"] = Arrow(false, 0xB0B0B0);
    // The join window asks for its block box in lower case: one folder on a
    // case-sensitive disk serves both spellings.
    const std::string block = kAgency;
    files[block + "btn_block_on.bmp"] = EncodeBmp24(16, 16, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 15 || y == 15) return 0x5A2A2A;
        // The two diagonals of a 16-pixel square form the cross; the border test above has already
        // claimed their corners.
        return x == y || x == 15 - y ? 0xD03A3A : 0xFFFFFF;
    });
    files[block + "btn_block_off.bmp"] = Bar(16, 16, 0xFFFFFF, 0x5A2A2A);
    // The name is passed without kRecruitUi, unlike the entries assigned directly.
    AddSampleLabelledButton(files, "basic_interface/btn_close", {"", "_a", "_b"}, 42, 20, "CLOSE", 0x6A5A5A);

    AddSampleJobIcons(files);

    // The 07 in the names below is written out, not derived from kSampleClanId, so a change of
    // that id must be repeated here.
    const std::string clan = kRecruitUi + "clan_system/";
    files[clan + "clan_emblem01.bmp"] = Emblem(0x8A8A8A, 0xC8C8C8);
    files[clan + "clan_emblem07.bmp"] = Emblem(0x2A5A9A, 0xE8C848);
    files[clan + "clan_illust07.bmp"] = Illustration(0xA8C8E8, 0x5A8A4A, 0x2A5A9A);
    files[clan + "clan_illust_default.bmp"] = Illustration(0xD8D8D8, 0x9A9A9A, 0x6A6A6A);
}

// The job number goes into the name without padding, as in "icon_jobs_0.bmp" and
// "icon_jobs_4046.bmp".
void AddSampleJobIcons(SharedPictureFiles& files) {
    for (const auto& [job, colour] : std::map<int, uint32_t>{{0, 0x8A7A6A}, {1, 0x9A4A3A}, {4046, 0x6A5AA0}, {4047, 0x3A8A8A},
                                                              {4048, 0xA08A3A}})
        files[kRecruitUi + "renewalparty/icon_jobs_" + std::to_string(job) + ".bmp"] = JobIcon(colour);
}

}  // namespace tal::tools
