// The message boxes' and state windows' pictures in the sample data: the
// 280 x 120 box backdrop and the four labelled choices of the restart and
// quit boxes, each in its normal, hover and pressed state.
#include "SampleInterface.h"
#include "SampleMenuButtons.h"

#include "SampleMap.h"

#include <array>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kStateUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

}  // namespace

void AddSampleStateWindows(std::map<std::string, std::vector<uint8_t>>& files) {
    // A framed panel with a blue title band, the size of the usual box.
    files[kStateUi + "win_msgbox.bmp"] = EncodeBmp24(280, 120, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 279 || y == 119) return 0x5C544C;
        if (y < 17) return 0x4A78B8;
        return 0xF2EEE6;
    });
    const std::array<const char*, 3> states{"", "_a", "_b"};
    const struct {
        const char* stem;
        const char* label;
        uint32_t face;
    } choices[] = {
        {"esc_01", "CHARACTERS", 0x3C5A8C},
        {"esc_02", "CANCEL", 0x5A5A5A},
        {"esc_03", "QUIT", 0x8C3C3C},
        {"esc_04", "SAVE POINT", 0x6A4A8C},
    };
    for (const auto& c : choices) AddSampleLabelledButton(files, c.stem, states, 221, 20, c.label, c.face);
}

}  // namespace tal::tools
