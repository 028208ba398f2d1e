#include "SampleInterface.h"

#include "SampleMap.h"

#include <cstdio>
#include <tuple>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
// "테입"
const std::string kTape = "\xed\x85\x8c\xec\x9e\x85";

constexpr uint32_t kKey = 0xFF00FF;  // the windows' colour key

// A scroll arrow button: a dark triangle on a light face, pointing up or down.
std::vector<uint8_t> ScrollArrow(int width, int height, bool up) {
    return EncodeBmp24(width, height, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return 0x6E6A66;
        const int row = up ? y - 3 : height - 4 - y;  // 0 at the triangle's point
        const int half = width / 2;
        const bool inside = row >= 0 && row < half - 1 && x >= half - 1 - row && x <= half + row - (width % 2 ? 0 : 1);
        return inside ? 0x3C3A38 : 0xD8D4D0;
    });
}

// A piece of a 20-pixel-high button face: the left and right ends are
// rounded through the colour key, the middle repeats.
std::vector<uint8_t> ButtonPiece(char piece, uint32_t face, uint32_t edge) {
    return EncodeBmp24(6, 20, [=](int x, int y) -> uint32_t {
        const int fromEdge = piece == 'l' ? x : piece == 'r' ? 5 - x : 6;
        const bool corner = fromEdge == 0 && (y == 0 || y == 19);
        if (corner) return kKey;
        if (y == 0 || y == 19 || fromEdge == 0) return edge;
        // A little light at the top of the face.
        return y < 7 ? ShiftRgb(face, 0x10) : face;
    });
}

// A band across the login screen's foot, half see-through.
std::vector<uint8_t> Tape(int k) {
    return EncodeTga32(64, 16, [=](int x, int y) -> uint32_t {
        if (y == 2 || y == 13) return 0xC0E8D8A0;
        if ((x + 16 * k) % 32 < 2) return 0x60000000;
        return 0x70302418;
    });
}

// The login screen's picture strips: the sample has no pictures for them,
// so they stay clear.
std::vector<uint8_t> Strip() {
    return EncodeTga32(8, 8, [](int, int) -> uint32_t { return 0; });
}

// A rounded label with a darker rim.
std::vector<uint8_t> Label(int width, int height, uint32_t fill) {
    return EncodeTga32(width, height, [=](int x, int y) -> uint32_t {
        const float dx = (x - (width - 1) / 2.0f) / (width / 2.0f), dy = (y - (height - 1) / 2.0f) / (height / 2.0f);
        const float d = dx * dx * dx * dx + dy * dy * dy * dy;
        if (d > 1.0f) return 0;
        return d > 0.7f ? 0xE0202020 : fill;
    });
}

}  // namespace

void AddSampleInterfaceBasics(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string basic = kUi + "basic_interface/";
    // The mark of a tab with something new: "N" in white on red, on the colour key.
    files[basic + "icon_new.bmp"] = EncodeBmp24(9, 9, [](int x, int y) -> uint32_t {
        if ((x == 0 || x == 8) && (y == 0 || y == 8)) return 0xFF00FF;
        const bool letter = x >= 2 && x <= 6 && y >= 2 && y <= 6 && (x == 2 || x == 6 || x - 2 == y - 2);
        return letter ? 0xFFFFFF : 0xC83C3C;
    });
    for (const auto& [name, width, height, up] :
         {std::tuple{"dialscr_up", 10, 11, true}, {"dialscr_down", 10, 11, false}, {"dialscr_up1", 9, 10, true},
          {"dialscr_down1", 9, 10, false}})
        files[basic + name + ".bmp"] = ScrollArrow(width, height, up);
    for (const auto& [look, face, edge] : {std::tuple{"out", 0xD8D4CCu, 0x8C8478u}, {"over", 0xE8DCCCu, 0x9C8060u},
                                           {"press", 0xB8B4ACu, 0x5C544Cu}, {"disable", 0xE4E4E4u, 0xB4B4B4u}})
        for (const auto& [piece, name] : {std::pair{'l', "left"}, {'m', "mid"}, {'r', "right"}})
            files[basic + "btn_" + look + "_" + name + ".bmp"] = ButtonPiece(piece, face, edge);

    // The quick slots' body: a framed strip with two wells and a grip at the right.
    files[basic + "quickslot.bmp"] = EncodeBmp24(77, 34, [](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 76 || y == 33) return 0x6C6458;
        const bool well = y >= 4 && y < 30 && ((x >= 4 && x < 30) || (x >= 33 && x < 59));
        if (well) return 0x8C8478;
        if (x >= 62 && x < 73 && y >= 6 && y < 28 && y % 4 == 0) return 0x9C9488;
        return 0xD8D4CC;
    });
    for (int k = 1; k <= 4; ++k) {
        files[kUi + "T_" + kTape + std::to_string(k) + ".tga"] = Tape(k);
        files[kUi + "T_R" + std::to_string(k) + ".tga"] = Strip();
    }
    files[kUi + "T_RatingLabel.tga"] = Label(96, 32, 0xA0403828);
    files[kUi + "T_GameGrade.tga"] = Label(64, 64, 0xE0309048);
    // The character selection's backdrop, whose size is the screen's: dusk
    // blue, lighter to the foot, in a thin frame.
    files[kUi + "select_character_ver3/bg_back1.tga"] = EncodeTga32(640, 480, [](int x, int y) -> uint32_t {
        if (x < 2 || y < 2 || x > 637 || y > 477) return 0xFF8C8478;
        const uint32_t v = static_cast<uint32_t>(y) / 8;
        return 0xFF000000 | (0x28 + v) << 16 | (0x30 + v) << 8 | (0x48 + v);
    });
    // The character making's backdrop, as wide and high as the screen it was
    // laid out for: the same dusk, a shade greener.
    files[kUi + "make_character_ver2/bg_back2.tga"] = EncodeTga32(1028, 768, [](int x, int y) -> uint32_t {
        if (x < 2 || y < 2 || x > 1025 || y > 765) return 0xFF8C8478;
        const uint32_t v = static_cast<uint32_t>(y) / 12;
        return 0xFF000000 | (0x26 + v) << 16 | (0x36 + v) << 8 | (0x40 + v);
    });
}

std::span<const SampleInterfacePainter> SampleInterfacePainters() {
    static constexpr SampleInterfacePainter kPainters[] = {
        AddSampleInterfaceBasics, AddSampleShortcutBar, AddSampleNavigationWindows, AddSampleMiniMap,
        AddSampleCashShop, AddSampleStoreAndMemorial, AddSampleMiscWindows, AddSampleStateWindows,
        AddSampleNpcDialogs, AddSamplePanelWindows,
    };
    return kPainters;
}

void AddSampleInterface(std::map<std::string, std::vector<uint8_t>>& files) {
    // Painted once per program: the drawing tests ask for the whole set in
    // each set-up, and no painter reads what is already in the set.
    static const std::map<std::string, std::vector<uint8_t>> painted = [] {
        std::map<std::string, std::vector<uint8_t>> all;
        for (const SampleInterfacePainter painter : SampleInterfacePainters()) painter(all);
        return all;
    }();
    for (const auto& [name, bytes] : painted) files[name] = bytes;
}

}  // namespace tal::tools
