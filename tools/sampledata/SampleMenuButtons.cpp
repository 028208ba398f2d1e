/*
 * Draws labelled buttons in three states and adds the sets that several windows use. The path is
 * the same throughout: a table of stems, labels and colours goes to AddMenuButton, which has
 * MenuButton paint each state, and that asks MenuLabelPixel whether a pixel belongs to a letter.
 * AddSampleLabelledButton and SampleLabelPixel open the same drawing to the other asset sources.
 * Pictures are assigned by name, so a later button with the same name replaces an earlier one.
 */
#include "SampleMenuButtons.h"

#include "SampleGlyphs.h"
#include "SampleMap.h"
#include "SampleSharedPictures.h"

#include <array>
#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kMenuUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

constexpr int kMenuLetterScale = 2;
// Three glyph columns and one blank column, each two pixels wide: 8 pixels from letter to letter.
constexpr int kMenuLetterAdvance = 4 * kMenuLetterScale;

// True where the label's pixel is lit, the label centred in w x h.
bool MenuLabelPixel(const std::string& label, int w, int h, int x, int y) {
    // Takes off the blank column after the last letter, so that the label is truly centred. "QUIT"
    // is 4 * 8 - 2 = 30 pixels wide and starts at x = 95 on a 221-pixel button.
    const int textW = static_cast<int>(label.size()) * kMenuLetterAdvance - kMenuLetterScale;
    const int left = (w - textW) / 2, top = (h - 5 * kMenuLetterScale) / 2;
    const int lx = x - left, ly = y - top;
    // Must come before the divisions: it turns away negative offsets, which would round to 0, and
    // keeps the letter index below the label's length.
    if (lx < 0 || ly < 0 || lx >= textW || ly >= 5 * kMenuLetterScale) return false;
    const char c = label[static_cast<size_t>(lx / kMenuLetterAdvance)];
    // Works from left to right: lx = 13 is in the second letter, 13 % 8 = 5 and 5 / 2 = 2, its
    // right column.
    const int column = lx % kMenuLetterAdvance / kMenuLetterScale;
    // Only capitals are drawn. A space, digit or small letter keeps its width but stays dark.
    // Column 3 is the gap, and letting it through would shift by -1 below, which is undefined.
    if (c < 'A' || c > 'Z' || column > 2) return false;
    return (GlyphRow(c, ly / kMenuLetterScale) >> (2 - column) & 1) != 0;
}

// A labelled button face; state 0 normal, 1 hover (lighter), 2 pressed (darker).
std::vector<uint8_t> MenuButton(int w, int h, const std::string& label, uint32_t face, int state) {
    // Added to the whole colour at once, so no channel of a face may exceed 0xE7, or the sum would
    // carry into the next channel. 0xB04030 becomes 0xC85848.
    const uint32_t shade = state == 1 ? 0x181818u : 0;
    // The mask drops the bits that the shift moves across channel borders.
    const uint32_t body = state == 2 ? (face >> 1) & 0x7F7F7F : face + shade;
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0x2C2824;
        if (MenuLabelPixel(label, w, h, x, y)) return 0xF8F4EC;
        // The upper third is a little lighter; on a 20-pixel button that is rows 1 to 5, below the
        // frame.
        return y < h / 3 ? ShiftRgb(body, 0x10) : body;
    });
}

// The position of a suffix is the state it names: normal, hover, pressed. If suffixes repeat, the
// states share one file and the last one written stays.
void AddMenuButton(std::map<std::string, std::vector<uint8_t>>& files, const std::string& stem,
                   const std::array<const char*, 3>& suffixes, int w, int h, const std::string& label, uint32_t face) {
    for (int state = 0; state < 3; ++state)
        files[kMenuUi + stem + suffixes[static_cast<size_t>(state)] + ".bmp"] = MenuButton(w, h, label, face, state);
}

}  // namespace

// Lets other sources place a label exactly as the buttons do; the menu bar's "new" icons rely on
// this.
bool SampleLabelPixel(const std::string& label, int w, int h, int x, int y) {
    return MenuLabelPixel(label, w, h, x, y);
}

// The stem is relative to the interface folder and may contain subfolders; the folder and ".bmp"
// are added here, so the caller must leave both out.
void AddSampleLabelledButton(std::map<std::string, std::vector<uint8_t>>& files, const std::string& stem,
                             const std::array<const char*, 3>& suffixes, int w, int h, const std::string& label,
                             uint32_t face) {
    AddMenuButton(files, stem, suffixes, w, h, label, face);
}

void AddSampleMenuButtons(std::map<std::string, std::vector<uint8_t>>& files) {
    // Joined straight to the stem, without a separator, so "esc_01" gives esc_01a.bmp.
    const std::array<const char*, 3> abc{"a", "b", "c"};
    // The escape menu and the rebirth window share their stems.
    const struct {
        const char* stem;
        const char* label;
        uint32_t face;
    } menu[] = {
        {"esc_01", "CHARACTERS", 0x3C5A8C}, {"esc_001", "GRAPHICS", 0x3C7A5A}, {"esc_08", "HOT KEYS", 0x7A6A3C},
        {"esc_09", "QUIT", 0x8C3C3C},       {"esc_02", "CANCEL", 0x5A5A5A},    {"esc_05", "REVIVE HERE", 0x3C8484},
        {"esc_10", "SAVE POINT", 0x6A4A8C}, {"esc_04", "SAVE POINT", 0x6A4A8C}, {"esc_03", "QUIT", 0x8C3C3C},
    };
    for (const auto& button : menu) AddMenuButton(files, button.stem, abc, 221, 20, button.label, button.face);

    // The strip's buttons use three naming styles. The table below points at these arrays, so they
    // must outlive its loop.
    const std::array<const char*, 3> digits{"1", "2", "3"}, lettered{"_a", "_b", "_c"}, numbered{"_1", "_2", "_3"};
    const struct {
        const char* stem;
        const std::array<const char*, 3>* suffixes;
        const char* label;
    } strip[] = {
        {"basic_interface/info", &digits, "EQ"},
        {"basic_interface/skill", &digits, "SK"},
        {"basic_interface/item", &digits, "IT"},
        {"basic_interface/map", &digits, "MAP"},
        {"basic_interface/party", &digits, "PT"},
        {"basic_interface/guild", &digits, "GLD"},
        {"basic_interface/quest", &digits, "QST"},
        {"basic_interface/option", &digits, "OPT"},
        {"basic_interface/booking", &digits, "BK"},
        {"replay_interface/rec", &digits, "REC"},
        {"basic_interface/btn_battle_field", &digits, "BF"},
        {"navigation_interface/btn_navigation", &lettered, "NAV"},
        {"basic_interface/btn_bank", &lettered, "BNK"},
        {"basic_interface/btn_status", &lettered, "ST"},
        {"basic_interface/tadexsystem/renewal/mail", &numbered, "ML"},
        {"ta_menu_icon/achievement", &numbered, "ACH"},
    };
    // 32 pixels hold three letters: 3 * 8 - 2 = 22. A fourth would take 30 and run into the frame.
    for (const auto& button : strip)
        AddMenuButton(files, button.stem, *button.suffixes, 32, 20, button.label, 0x4A4640);

    // The rebirth window's backdrop: a framed panel of the window's size.
    files[kMenuUi + "win_msgbox1.bmp"] = EncodeBmp24(280, 143, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 279 || y == 142) return 0x5C544C;
        // The title band takes rows 1 to 16, under the frame line.
        if (y < 17) return 0x4070C0;
        return 0xEEEAE2;
    });
}

// Shared by more than one set; the second-password keypad calls it too. A repeated call writes the
// same pictures again.
void AddSampleCommonButtons(SharedPictureFiles& files) {
    // With "_dis" three times, each button leaves a single greyed file holding the pressed shade:
    // 0x9A9A9A is halved to 0x4D4D4D.
    const std::array<const char*, 3> plain{"", "_a", "_b"}, greyed{"_dis", "_dis", "_dis"};
    const struct {
        const char* stem;
        const char* label;
        int width;
        uint32_t face;
    } buttons[] = {
        {"btn_ok", "OK", 42, 0x3C6A8C},     {"btn_cancel", "BACK", 42, 0x6A5A5A}, {"btn_next", "NEXT", 42, 0x5A6A7A},
        {"btn_find", "FIND", 42, 0x3C7A5A}, {"btn_exchange", "TRADE", 56, 0x3C7A5A},
    };
    for (const auto& b : buttons) AddMenuButton(files, b.stem, plain, b.width, 20, b.label, b.face);
    // Greyed: pressed shade of grey, so all three "states" agree.
    AddMenuButton(files, "btn_ok", greyed, 42, 20, "OK", 0x9A9A9A);
    // Has the same width as the coloured TRADE button, 56, so the label doesn't move when the
    // button is greyed.
    AddMenuButton(files, "btn_exchange", greyed, 56, 20, "TRADE", 0x9A9A9A);
}

}  // namespace tal::tools
