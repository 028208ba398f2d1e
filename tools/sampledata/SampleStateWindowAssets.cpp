// The message boxes' and state windows' pictures in the sample data: the
// 280 x 120 box backdrop, the four labelled choices of the restart and
// quit boxes, each in its normal, hover and pressed state, and two loading
// pictures shown while a map loads.
#include "SampleInterface.h"
#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

#include "SampleMap.h"
#include "platform/Jpeg.h"

#include <array>
#include <cmath>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kStateUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

// A dusk sky over rolling hills, in the hues of the given sky; invented.
std::vector<uint8_t> LoadingPicture(int width, int height, uint32_t sky, double hillPhase) {
    std::vector<uint8_t> bgr(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double hill = height * (0.62 + 0.06 * std::sin(x * 0.011 + hillPhase) + 0.03 * std::sin(x * 0.037));
            const double t = static_cast<double>(y) / height;
            uint32_t colour = sky;
            uint8_t* at = &bgr[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            if (y > hill) {
                const double shade = 0.5 + 0.3 * std::sin(x * 0.05 + y * 0.02);
                at[0] = static_cast<uint8_t>(30 * shade), at[1] = static_cast<uint8_t>(90 * shade + 30),
                at[2] = static_cast<uint8_t>(50 * shade + 20);
                continue;
            }
            at[0] = static_cast<uint8_t>((colour & 0xFF) * (1.0 - 0.4 * t));
            at[1] = static_cast<uint8_t>(((colour >> 8) & 0xFF) * (1.0 - 0.3 * t) + 40 * t);
            at[2] = static_cast<uint8_t>(((colour >> 16) & 0xFF) * (1.0 - 0.2 * t) + 90 * t);
        }
    }
    std::vector<uint8_t> jpeg;
    tal::platform::EncodeJpeg(bgr.data(), width, height, width * 3, 85, jpeg);
    return jpeg;
}

}  // namespace

void AddSampleStateWindows(std::map<std::string, std::vector<uint8_t>>& files) {
    AddSampleMessageBoxPanel(files);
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
    files[kStateUi + "loading00.jpg"] = LoadingPicture(640, 480, 0x283C78, 0.0);
    files[kStateUi + "loading01.jpg"] = LoadingPicture(640, 480, 0x503060, 2.1);
}

void AddSampleMessageBoxPanel(SharedPictureFiles& files) {
    // A framed panel with a blue title band, the size of the usual box.
    files[kStateUi + "win_msgbox.bmp"] = EncodeBmp24(280, 120, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 279 || y == 119) return 0x5C544C;
        if (y < 17) return 0x4A78B8;
        return 0xF2EEE6;
    });
}

}  // namespace tal::tools
