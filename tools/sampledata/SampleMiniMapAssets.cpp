// The mini map's pictures in the sample data: a 512 x 512 picture of each
// practice map (drawn from the sample map's cells, the vale as a meadow with
// a stream), the portal, member, boss, memo and quest marks, the memo
// buttons, the facility icons the town list names and the check boxes.
#include "SampleInterface.h"

#include "SampleMap.h"
#include "SampleSharedPictures.h"

#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kMiniUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr int kMiniSide = 512;
constexpr int kMiniCells = 2 * kSampleGroundCells;  // the attribute grid's side

// Row 0 of the grid lies at the picture's foot.
std::vector<uint8_t> MiniSamplePicture() {
    return EncodeBmp24(kMiniSide, kMiniSide, [](int x, int y) -> uint32_t {
        const int column = x * kMiniCells / kMiniSide, row = kMiniCells - 1 - y * kMiniCells / kMiniSide;
        switch (SampleCellType(column, row)) {
        case 1: return 0x8A8478;  // the wall
        case 3: return 0x3A6AC8;  // the pond
        default: break;
        }
        return (column / 8 + row / 8) % 2 ? 0x5A9A4A : 0x62A452;
    });
}

std::vector<uint8_t> MiniValePicture() {
    return EncodeBmp24(kMiniSide, kMiniSide, [](int x, int y) -> uint32_t {
        const int bend = 256 + (y - 256) * (y - 256) / 400;
        if (std::abs(x - bend) < 10) return 0x3A6AC8;   // the stream
        if (std::abs(y - 300) < 4) return 0xB89A6A;      // the path across it
        return y < 96 ? 0x7A8A6A : 0x6AAA58;              // the hills to the north
    });
}

// A mark of side pixels: a filled disc in the colour, rimmed dark, on the key.
std::vector<uint8_t> MiniMark(int side, uint32_t colour) {
    return EncodeBmp24(side, side, [=](int x, int y) -> uint32_t {
        const int dx = 2 * x - side + 1, dy = 2 * y - side + 1, r = side - 1;
        const int d = dx * dx + dy * dy;
        if (d > r * r) return 0xFF00FF;
        return d > (r - 3) * (r - 3) ? 0x202020 : colour;
    });
}

// A button face of w x h with a darker frame; the pressed state is darker.
std::vector<uint8_t> MiniButton(int w, int h, uint32_t face) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 0x5C544C : face;
    });
}

std::vector<uint8_t> MiniCheckBox(bool ticked) {
    return EncodeBmp24(11, 11, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 10 || y == 10) return 0x5C544C;
        return ticked && x >= 3 && x <= 7 && y >= 3 && y <= 7 ? 0x2A2420 : 0xF0ECE4;
    });
}

// A 12 x 12 panel button: a framed face with a light glyph (plus, minus,
// a dot, a square or a ring) so that the five read apart.
std::vector<uint8_t> MiniPanelButton(char glyph, uint32_t face) {
    return EncodeBmp24(12, 12, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 11 || y == 11) return 0x3C342C;
        const int dx = 2 * x - 11, dy = 2 * y - 11;
        bool lit = false;
        switch (glyph) {
        case '+': lit = (std::abs(dx) <= 1 && std::abs(dy) <= 7) || (std::abs(dy) <= 1 && std::abs(dx) <= 7); break;
        case '-': lit = std::abs(dy) <= 1 && std::abs(dx) <= 7; break;
        case 'o': lit = dx * dx + dy * dy <= 16; break;
        case '#': lit = std::abs(dx) <= 5 && std::abs(dy) <= 5 && (std::abs(dx) >= 4 || std::abs(dy) >= 4); break;
        default: lit = dx * dx + dy * dy <= 49 && dx * dx + dy * dy >= 25; break;
        }
        return lit ? 0xF8F4EC : face;
    });
}

}  // namespace

void AddSampleMiniMap(std::map<std::string, std::vector<uint8_t>>& files) {
    files[kMiniUi + "map/sample.bmp"] = MiniSamplePicture();
    files[kMiniUi + "map/sample_vale.bmp"] = MiniValePicture();
    const std::string mini = kMiniUi + "minimap/";
    files[mini + "warp.bmp"] = MiniMark(12, 0x9A4AD0);
    files[mini + "guild.bmp"] = MiniMark(12, 0x40C040);
    files[mini + "Party.bmp"] = MiniMark(12, 0xF080B0);
    for (int a = 0; a <= 2; ++a)
        for (int b = 0; b <= 2; ++b)
            files[mini + "Quest_" + std::to_string(a) + "_" + std::to_string(b) + ".bmp"] = MiniMark(14, 0xF0A020);
    const char* states[] = {"_1", "_2", "_3"};
    const uint32_t shade[] = {0, 0x101010, 0x202020};
    for (int s = 0; s < 3; ++s) {
        files[mini + "boss" + states[s] + ".bmp"] = MiniMark(24, 0xD03030 - shade[s]);
        files[mini + "memopoint" + states[s] + ".bmp"] = MiniMark(12, 0xF0E040 - shade[s]);
        files[mini + "memo_ready" + states[s] + ".bmp"] = MiniButton(40, 18, 0xD8D4CC - shade[s]);
        files[mini + "memo_ok" + states[s] + ".bmp"] = MiniButton(40, 18, 0xD8D4CC - shade[s]);
    }
    const std::pair<const char*, char> panel[] = {
        {"object", 'o'}, {"plus", '+'}, {"minus", '-'}, {"mini", '#'}, {"viewon", '@'}};
    for (const auto& [name, glyph] : panel)
        for (int s = 0; s < 3; ++s)
            files[mini + "i_" + name + states[s] + ".bmp"] = MiniPanelButton(glyph, 0x6A5A48 - shade[s]);
    const std::pair<const char*, uint32_t> icons[] = {
        {"Store", 0x20B0B0}, {"Weaponshop", 0xC06030}, {"ArmorShops", 0x6070C0}, {"Smithy", 0x707070},
        {"Guide", 0x30A050}, {"Inn", 0xC0A040},        {"varda", 0xA04080},      {"style", 0xE070A0},
        {"warp", 0x9A4AD0}};
    for (const auto& [name, colour] : icons) files[kMiniUi + "Information/" + name + ".bmp"] = MiniMark(14, colour);
    AddSampleCheckBoxes(files);
}

void AddSampleCheckBoxes(SharedPictureFiles& files) {
    files[kMiniUi + "checkbox_1.bmp"] = MiniCheckBox(true);
    files[kMiniUi + "checkbox_0.bmp"] = MiniCheckBox(false);
}

}  // namespace tal::tools
