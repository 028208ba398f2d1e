/*
 * Paints the buttons, the remove crosses and the captcha picture in memory and stores each encoded
 * file in the caller's map under its archive path. The two helpers turn a pixel rule into bitmap
 * bytes, and AddSampleAntiBotAssets picks the sizes, colours and names. Assigning through the
 * map's index replaces an entry already stored under the same path.
 */
#include "SampleAntiBotAssets.h"

#include "SampleMap.h"
#include "SampleSharedPictures.h"

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kAntiBotUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

// A button face with a dark frame and a lighter top half.
std::vector<uint8_t> AntiBotButton(int w, int h, uint32_t face) {
    return EncodeBmp24(w, h, [w, h, face](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0x2E3A4A;
        // The OR sets one bit in each channel, so it can't carry into the next: 0x5A8CC8 lightens
        // to 0x7AACE8, while a channel that has the bit keeps its value.
        return y < h / 2 ? face | 0x202020 : face;
    });
}

// The small cross of a row's remove button.
std::vector<uint8_t> RemoveCross(uint32_t ink) {
    return EncodeBmp24(13, 13, [ink](int x, int y) -> uint32_t {
        const bool cross = (x - y >= -1 && x - y <= 1) || (x + y >= 11 && x + y <= 13);
        return cross && x > 1 && x < 11 && y > 1 && y < 11 ? ink : 0xE6E6E6;
    });
}

}  // namespace

void AddSampleAntiBotAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const char* states[] = {"", "_a", "_b"};
    const uint32_t faces[] = {0x5A8CC8, 0x6E9ED8, 0x4A78B0};
    for (int s = 0; s < 3; ++s) {
        files[kAntiBotUi + "btn_get" + states[s] + ".bmp"] = AntiBotButton(42, 20, faces[s]);
    }
    AddSampleCommonButtons(files);
    files[kAntiBotUi + "btn_ok_c.bmp"] = AntiBotButton(42, 20, 0xA0A0A0);
    files[kAntiBotUi + "btn_q_active.bmp"] = AntiBotButton(42, 20, 0x8A8A8A);
    files[kAntiBotUi + "btn_q_active_a.bmp"] = AntiBotButton(42, 20, 0x3CA050);
    files[kAntiBotUi + "basic_interface/que_close_on.bmp"] = RemoveCross(0x505050);
    files[kAntiBotUi + "basic_interface/que_close_off.bmp"] = RemoveCross(0xC83232);
    files[kSampleCaptchaFile] = SampleCaptchaBmp(kSampleCaptchaAnswer);
}

}  // namespace tal::tools
