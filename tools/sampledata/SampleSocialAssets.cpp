/*
 * Draws the posting window's buttons, ornaments and screenshot logo into the caller's map. The
 * buttons go through the shared labelled-button helper. The other pictures are drawn here and
 * added with emplace, which leaves a picture already stored under that path as it is.
 */
#include "SampleSocialAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>
#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kSocialUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kSocialKey = 0xFF00FF;

}  // namespace

void AddSampleSocialAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::array<const char*, 3> states = {"_normal", "_over", "_press"};
    AddSampleLabelledButton(files, "sns/btn_capture", states, 40, 20, "SHOT", 0x3C6E9A);
    AddSampleLabelledButton(files, "sns/btn_capturePart", states, 40, 20, "AREA", 0x3C6E9A);
    AddSampleLabelledButton(files, "sns/btn_send", states, 40, 20, "SEND", 0x2E8A4E);
    // A yellow triangle with a dark mark.
    files.emplace(kSocialUi + "sns/ico_caution.bmp", EncodeBmp24(11, 11, [](int x, int y) -> uint32_t {
                      // Widens by one pixel on each side every second row: row 0 keeps x = 5
                      // alone, row 10 all eleven columns.
                      if (std::abs(x - 5) * 2 > y + 1) return kSocialKey;
                      // Skipping row 8 parts the stroke from the dot below it.
                      if (x == 5 && y >= 3 && y <= 10 && y != 8) return 0x3A2A10;
                      return 0xF0C030;
                  }));
    files.emplace(kSocialUi + "sns/scrollBar.bmp",
                  EncodeBmp24(3, 12, [](int, int) -> uint32_t { return 0x7B8FC8; }));
    // Three small dots above the notice, a corner wave above the button bar.
    files.emplace(kSocialUi + "sns/deco_left.bmp", EncodeBmp24(22, 4, [](int x, int y) -> uint32_t {
                      // Dots start at x = 0, 8 and 16, each three wide and two high.
                      return x % 8 < 3 && y >= 1 && y <= 2 ? 0xA8B8E0 : kSocialKey;
                  }));
    files.emplace(kSocialUi + "sns/deco_corner.bmp", EncodeBmp24(30, 8, [](int x, int y) -> uint32_t {
                      // Slanted stripes two pixels wide, ten apart, moving two pixels left with
                      // each row down.
                      return (x + 2 * y) % 10 < 2 ? 0xC8D4F0 : kSocialKey;
                  }));
    // The logo stamped into the screenshots' lower right corner.
    files.emplace("data/texture/scr_logo.bmp", EncodeBmp24(48, 12, [](int x, int y) -> uint32_t {
                      if (y == 0 || y == 11 || x == 0 || x == 47) return 0xE8E8E8;
                      // A checker of 3 x 3 blocks; every other block is the key colour.
                      return (x / 3 + y / 3) % 2 ? 0x506080 : kSocialKey;
                  }));
}

}  // namespace tal::tools
