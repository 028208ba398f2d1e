// The login side's sample pictures and text: the second-password keypad
// (backdrop, big buttons, digit and reset keys), the notice window's paging
// buttons, and a notice of invented news in two pages.
#include "SampleInterface.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

#include <array>
#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kLoginSideUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
// The digit cells are 3 x 5 blocks of kKeyDigitScale pixels, so a digit takes 15 x 25 of the 50 x
// 50 key.
constexpr int kKeySide = 50;
constexpr int kKeyDigitScale = 5;

// Digits 3 x 5, rows top first, three bits a row (left high).
constexpr std::array<std::array<uint8_t, 5>, 10> kKeyDigits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

// A square key with a digit (or, for -1, a circular arrow's stand-in: an R).
std::vector<uint8_t> KeyFace(int digit, uint32_t face) {
    // Tests run from the outside in: the two-pixel frame, then the lit digit cells, then the plain
    // face. The digit must be -1 or 0 to 9, as any larger value would index past kKeyDigits.
    return EncodeBmp24(kKeySide, kKeySide, [digit, face](int x, int y) -> uint32_t {
        if (x < 2 || y < 2 || x >= kKeySide - 2 || y >= kKeySide - 2) return 0x5A4630;
        // Centres the digit: left = (50 - 15) / 2 = 17 and top = (50 - 25) / 2 = 12, so it covers
        // x 17 to 31 and y 12 to 36.
        const int left = (kKeySide - 3 * kKeyDigitScale) / 2, top = (kKeySide - 5 * kKeyDigitScale) / 2;
        const int lx = (x - left) / kKeyDigitScale, ly = (y - top) / kKeyDigitScale;
        // The checks against left and top can't be dropped: integer division rounds towards zero,
        // so x = 14 also gives lx = 0 and would smear the digit to the left.
        if (x >= left && y >= top && lx < 3 && ly < 5) {
            static constexpr std::array<uint8_t, 5> kReset = {6, 5, 6, 5, 5};
            const uint8_t row = digit < 0 ? kReset[static_cast<size_t>(ly)]
                                          : kKeyDigits[static_cast<size_t>(digit)][static_cast<size_t>(ly)];
            // Bit 2 is the left column. The row value 2 (010) lights only lx = 1, the middle one.
            if (row >> (2 - lx) & 1) return 0x202020;
        }
        return face;
    });
}

}  // namespace

void AddSampleKeypad(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string basic = kLoginSideUi + "basic_interface/";
    files[basic + "2ndpassword_bg.bmp"] = EncodeBmp24(540, 332, [](int x, int y) -> uint32_t {
        // The pad spans x 209 to 398 and y 61 to 317. It is tested first because its top rows, 61
        // to 69, overlap the lighter band above y = 70.
        const bool pad = x >= 209 && x < 399 && y >= 61 && y < 318;
        if (pad) return 0xD8CCB4;
        return y < 70 ? 0xF4EEE0 : 0xECE4D4;
    });
    // Runs in step with the states below: faces[s] colours the keys whose names end in states[s].
    const uint32_t faces[3] = {0xF0E2C0, 0xFFF2D8, 0xC8B890};
    const char* states[3] = {"a", "b", "c"};
    for (int s = 0; s < 3; ++s) {
        for (int d = 0; d < 10; ++d)
            files[basic + std::to_string(d) + "-" + states[s] + ".bmp"] = KeyFace(d, faces[s]);
        files[basic + std::string("reset-") + states[s] + ".bmp"] = KeyFace(-1, faces[s]);
    }
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    // The three names are the same on purpose: each state overwrites the one before, and the
    // pressed picture, written last, is what stays.
    const std::array<const char*, 3> grey{"_c", "_c", "_c"};
    const struct {
        const char* stem;
        const char* label;
        uint32_t face;
        bool greyed;
    } big[] = {
        {"btn_big_ok", "OK", 0x3C6A8C, false},        {"btn_big_next", "NEXT", 0x3C7A5A, false},
        {"btn_big_change", "CHANGE", 0x7A6A3C, true}, {"btn_big_unused", "UNUSED", 0x6A5A7A, true},
        {"btn_big_cancel", "CANCEL", 0x6A5A5A, false},
    };
    for (const auto& b : big) {
        // The button helper puts the interface folder before the stem, so these land beside
        // basic_interface and not in it like the keys above.
        AddSampleLabelledButton(files, b.stem, plain, 100, 24, b.label, b.face);
        if (b.greyed) AddSampleLabelledButton(files, b.stem, grey, 100, 24, b.label, 0x9A9A9A);
    }
    AddSampleLabelledButton(files, "btn_back", plain, 42, 20, "BACK", 0x5A6A7A);
    AddSampleCommonButtons(files);
}

std::string SampleNoticeText() {
    std::string text =
        "Welcome to the practice realm of Talvenor.\n"
        "\n"
        "News of the week\n"
        "- The ferry from the vale landing now leaves every hour.\n"
        "- The market square of Valdris opens its stalls at dawn.\n"
        "- Keys of the second password can be reset at any time.\n"
        "\n";
    for (int k = 1; k <= 16; ++k)
        text += "Note " + std::to_string(k) + ": scroll with the wheel or the bar to read on.\n";
    // The caret on a line of its own parts the two pages.
    text += "\n^\nPage two: the road works north of the gate end at the next full moon.\n";
    return text;
}

}  // namespace tal::tools
