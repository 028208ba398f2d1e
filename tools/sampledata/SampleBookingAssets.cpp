// The booking windows' pictures in the sample data: the labelled buttons, the
// whisper and "more" pictures, the job list's marks and the recruiting
// window's five little animations. All drawn here.
#include "SampleBookingScripts.h"
#include "SampleMap.h"
#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kBookingUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr int kBookingLastFrames[5] = {5, 5, 17, 11, 11};
// The sets' names in the file names; "달기린" in UTF-8, as paths are on disk.
const char* const kBookingSetNames[5] = {"bibibic", "bibibic", "\xeb\x8b\xac\xea\xb8\xb0\xeb\xa6\xb0",
                                         "\xeb\x8b\xac\xea\xb8\xb0\xeb\xa6\xb0", "boya"};
constexpr uint32_t kBookingSetColours[5] = {0xD04060, 0x4060D0, 0xD0A020, 0x40A060, 0x8050B0};

// A small creature hopping along a meadow: its height by frame.
std::vector<uint8_t> BookingFrame(int set, int frame, int frames) {
    const int w = 150, h = 120;
    const int cx = 20 + (110 * frame) / (frames > 1 ? frames - 1 : 1);
    const int hop = std::abs((frame % 4) - 2) * 8;
    const int cy = 86 - hop;
    const uint32_t body = kBookingSetColours[set];
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        if (y >= 100) return 0x5C9C48;
        const int dx = x - cx, dy = y - cy;
        if (dx * dx + dy * dy <= 12 * 12) return (dx == 4 && dy == -4) ? 0x101010 : body;
        return y < 40 ? 0xF0E6C8 : 0xE4F0F8;
    });
}

}  // namespace

void AddSampleBookingAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    const struct {
        const char* stem;
        const char* label;
        int width;
        uint32_t face;
    } buttons[] = {
        {"btn_rewrite", "JOBS", 42, 0x7A6A3C},
        {"battle_field/btn_help", "HELP", 60, 0x5A5A8C},
    };
    for (const auto& b : buttons) AddSampleLabelledButton(files, b.stem, plain, b.width, 20, b.label, b.face);
    AddSampleCommonButtons(files);
    files[kBookingUi + "basic_interface/direct_chat.bmp"] = EncodeBmp24(24, 20, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 23 || y == 19) return 0x2C2824;
        const bool bubble = y >= 4 && y <= 12 && x >= 4 && x <= 19;
        const bool tail = y > 12 && y <= 15 && x >= 7 && x <= 7 + (15 - y);
        return bubble || tail ? 0xF8F4EC : 0x3C6A8C;
    });
    // The "more" row: a wide strip with three dots.
    files[kBookingUi + "basic_interface/more_info.bmp"] = EncodeBmp24(506, 36, [](int x, int y) -> uint32_t {
        for (int k = -1; k <= 1; ++k) {
            const int dx = x - (253 + 24 * k), dy = y - 18;
            if (dx * dx + dy * dy <= 25) return 0x5C6A80;
        }
        return 0xF4F4F4;
    });
    AddSampleOnlineMarks(files);
    for (int set = 0; set < 5; ++set)
        for (int frame = 0; frame <= kBookingLastFrames[set]; ++frame) {
            char name[160];
            std::snprintf(name, sizeof name, "basic_interface/seekparty/type_0%d/seekparty_%s_0%d_%d.bmp", set,
                          kBookingSetNames[set], set, frame);
            files[kBookingUi + name] = BookingFrame(set, frame, kBookingLastFrames[set] + 1);
        }
}

}  // namespace tal::tools
