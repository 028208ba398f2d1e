// The homunculus and mercenary windows' pictures: the shared background with
// its status column and the command buttons. All drawn here.
#include "SampleHomunAssets.h"
#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>
#include <utility>

namespace tal::tools {

void AddSampleHomunAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // "data/texture/유저인터페이스/"
    const std::string ui =
        "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
    // A title strip, a status column of seven rows and the attack-speed row,
    // and a pale body for the values on the right.
    files[ui + "basic_interface/homuninfo_bg.bmp"] = EncodeBmp24(280, 208, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 279 || y == 207) return 0x5C6478;
        if (y < 18) return 0xC8D4EC;
        if (x >= 6 && x <= 84 && y >= 22 && y < 168) {
            if (x == 6 || x == 84 || y == 22 || y == 167) return 0x8C96AA;
            const int row = (y - 22) / 18;
            return row % 2 == 0 ? 0xE6ECF6 : 0xF4F7FC;
        }
        if (x >= 96 && x <= 272 && (y == 66 || y == 100)) return 0xC8CED8;
        return 0xF8F8F8;
    });
    // The gauges: a sunken track and the bar's end and middle pieces in blue
    // and in red (a low value), nine rows high, keyed. The companions' track
    // spans their 85-pixel bars, the player's the basic window's 135.
    for (const auto& [track, w] : {std::pair{"gze_bg.bmp", 85}, {"gze_bg1.bmp", 135}}) {
        const int width = w;
        files[ui + "basic_interface/" + track] = EncodeBmp24(width, 9, [width](int x, int y) -> uint32_t {
            return x == 0 || y == 0 || x == width - 1 || y == 8 ? 0x8C96AA : 0xDCE0E8;
        });
    }
    const struct {
        const char* word;
        uint32_t light, dark;
    } bars[] = {{"blue", 0x6E9CE6, 0x2E5CA6}, {"red", 0xE66E6E, 0xA62E2E}};
    for (const auto& bar : bars) {
        const std::string stem = ui + "basic_interface/gze" + bar.word;
        auto shade = [bar](int y) { return y <= 3 ? bar.light : bar.dark; };
        files[stem + "_mid.bmp"] = EncodeBmp24(1, 9, [=](int, int y) -> uint32_t {
            return y == 0 || y == 8 ? 0xFF00FF : shade(y);
        });
        for (const char* side : {"_left.bmp", "_right.bmp"}) {
            const bool left = side[1] == 'l';
            files[stem + side] = EncodeBmp24(4, 9, [=](int x, int y) -> uint32_t {
                const int edge = left ? 3 - x : x;  // 0 next to the middle
                if (y == 0 || y == 8 || (edge == 3 && (y == 1 || y == 7))) return 0xFF00FF;
                return shade(y);
            });
        }
    }
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    const struct {
        const char* stem;
        const char* label;
        int width;
        uint32_t face;
    } buttons[] = {
        {"btn_del", "DEL", 40, 0x8C3C3C},
        {"btn_skill", "SKILL", 40, 0x3C6A8C},
        {"btn_feed", "FEED", 44, 0x3C7A5A},
        {"btn_fired", "FIRE", 40, 0x8C3C3C},
    };
    for (const auto& b : buttons) AddSampleLabelledButton(files, b.stem, plain, b.width, 18, b.label, b.face);
}

}  // namespace tal::tools
