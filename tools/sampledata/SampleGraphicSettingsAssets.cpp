/*
 * Gathers the options window's pictures without disturbing a set that is already partly filled.
 * The shared helpers get the caller's map directly, while the scroll bar pieces and the labelled
 * buttons go in through emplace, which keeps an existing entry of the same name.
 */
#include "SampleGraphicSettingsAssets.h"

#include "SampleDropArrow.h"
#include "SampleMap.h"
#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

#include <array>

namespace tal::tools {

namespace {

// "data/texture/유저인터페이스/"
const std::string kOptionUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

// The horizontal scroll bar's track, 13 pixels high, and its thumb in
// pieces 4 pixels wide.
std::vector<uint8_t> ScrollTrack() {
    return EncodeBmp24(13, 13, [](int, int y) -> uint32_t { return y == 0 || y == 12 ? 0xB4B4B4 : 0xEEEEEE; });
}

std::vector<uint8_t> ScrollThumb(int edge) {
    return EncodeBmp24(4, 13, [edge](int x, int y) -> uint32_t {
        // edge is -1 for the left end, 0 for the middle and 1 for the right end. The middle piece
        // has no side outline, so copies of it join without a seam.
        if (y == 0 || y == 12 || (edge < 0 && x == 0) || (edge > 0 && x == 3)) return 0x3A5A8A;
        return 0x7A9ACA;
    });
}

}  // namespace

void AddSampleGraphicSettingsAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    AddSampleCheckBoxes(files);
    AddSampleDropArrow(files);
    AddSampleScrollArrows(files);
    files.emplace(kOptionUi + "scroll1mid.bmp", ScrollTrack());
    files.emplace(kOptionUi + "scroll1bar_left.bmp", ScrollThumb(-1));
    files.emplace(kOptionUi + "scroll1bar_mid.bmp", ScrollThumb(0));
    files.emplace(kOptionUi + "scroll1bar_right.bmp", ScrollThumb(1));
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    // The buttons are drawn into a map of their own so that emplace below decides what enters
    // files. It may use up the bytes even when the name is taken, which does no harm because this
    // map is then dropped.
    std::map<std::string, std::vector<uint8_t>> buttons;
    AddSampleLabelledButton(buttons, "btn_apply", plain, 48, 20, "APPLY", 0x3C7A5A);
    AddSampleLabelledButton(buttons, "btn_reset", plain, 48, 20, "RESET", 0x7A4A4A);
    AddSampleLabelledButton(buttons, "btn_close", plain, 42, 20, "CLOSE", 0x6A5A5A);
    for (auto& [name, bytes] : buttons) files.emplace(name, std::move(bytes));
}

}  // namespace tal::tools
