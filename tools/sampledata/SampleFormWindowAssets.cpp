/*
 * Draws small window pictures pixel by pixel, stores them as BMP bytes under their archive paths,
 * and builds the text rows of one pet evolution recipe. The drawing helpers pass EncodeBmp24 a
 * function that gives the colour of each pixel, and 0xFF00FF fills the ground around the arrows.
 * Pictures assigned straight into files replace an entry of the same name, while the close button
 * is skipped when one is already there.
 */
#include "SampleFormWindowAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kFormUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

// A 12 x 12 arrow on the colour key: pointing down (in) or up (out).
std::vector<uint8_t> LogArrow(bool in, uint32_t colour) {
    return EncodeBmp24(12, 12, [in, colour](int x, int y) -> uint32_t {
        // Flipping the row lets the same tests draw both directions. The head spans x 1 to 10 at
        // row 6 and narrows to 5 to 6 at row 10.
        const int row = in ? y : 11 - y;
        const bool shaft = x >= 5 && x <= 6 && row < 7;
        const bool head = row >= 6 && row <= 10 && x >= row - 5 && x <= 16 - row;
        return shaft || head ? colour : 0xFF00FF;
    });
}

// A 12 x 14 page arrow on the colour key, pointing left (back) or right.
std::vector<uint8_t> PageArrow(bool back, uint32_t colour) {
    return EncodeBmp24(12, 14, [back, colour](int x, int y) -> uint32_t {
        // d rises from 0 at the outer rows to 6 at the two middle ones. There the back arrow
        // covers x 4 to 10 and the other 1 to 7, so the flat side stays at 10 or at 1.
        const int d = y < 7 ? y : 13 - y;
        const int from = back ? 10 - d : 1;
        return x >= from && x <= from + d ? colour : 0xFF00FF;
    });
}

// A small pet portrait: a round face in a tinted frame.
std::vector<uint8_t> Portrait(uint32_t face) {
    return EncodeBmp24(80, 100, [face](int x, int y) -> uint32_t {
        const int dx = x - 40, dy = y - 52;
        if (dx * dx + dy * dy < 28 * 28) return (dx * dx + (dy + 8) * (dy + 8) < 6 * 6) ? 0x303030 : face;
        return 0xF4EEE2;
    });
}

}  // namespace

std::string SamplePetEvolutionRows() {
    std::string rows;
    // Both rows name the same two eggs and differ in material and count; the first holds 9031,
    // 9032, 12812, 3. The comma after the last row is legal in a Lua table.
    for (const auto& m : kSampleEvolutionMaterials)
        rows += "  { InsertEvolutionRecipeLGU, " + std::to_string(kSamplePetEgg) + ", " +
                std::to_string(kSampleEvolvedEgg) + ", " + std::to_string(m[0]) + ", " + std::to_string(m[1]) +
                " },\n";
    return rows;
}

void AddSampleFormWindowAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string basic = kFormUi + "basic_interface/";
    files[basic + "in.bmp"] = LogArrow(true, 0x2C8A3C);
    files[basic + "out.bmp"] = LogArrow(false, 0xB03A2C);
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    // The same suffix three times, so the greyed button has one name whatever its look.
    const std::array<const char*, 3> greyed{"_c", "_c", "_c"};
    const uint32_t stick[3] = {0x5A6A7A, 0x7A8A9A, 0x3A4A5A};
    for (int k = 0; k < 3; ++k) {
        files[basic + "stickon" + plain[static_cast<size_t>(k)] + ".bmp"] = PageArrow(true, stick[k]);
        files[basic + "stickoff" + plain[static_cast<size_t>(k)] + ".bmp"] = PageArrow(false, stick[k]);
    }
    // Only the normal picture is looked for; if it exists, none of the three looks is drawn.
    if (!files.count(basic + "btn_close.bmp"))
        AddSampleLabelledButton(files, "basic_interface/btn_close", plain, 42, 20, "CLOSE", 0x6A5A5A);
    const struct {
        const char* stem;
        const char* label;
        int w;
        uint32_t face;
    } tool[] = {{"btn_search", "SEARCH", 56, 0x3C5A8C}, {"btn_AddItem", "ADD", 100, 0x3C7A5A},
                {"btn_deleteItem", "DELETE", 100, 0x8C3C3C}};
    for (const auto& b : tool) {
        AddSampleLabelledButton(files, b.stem, plain, b.w, 20, b.label, b.face);
        AddSampleLabelledButton(files, b.stem, greyed, b.w, 20, b.label, 0x9A9A9A);
    }
    files[kFormUi + "img_next.bmp"] = EncodeBmp24(40, 24, [](int x, int y) -> uint32_t {
        const int d = y < 12 ? y : 23 - y;
        return (x < 24 && y >= 8 && y < 16) || (x >= 24 && x - 24 <= d) ? 0xC89623 : 0xFF00FF;
    });
    files[kFormUi + "illust/pet_noimage.bmp"] = Portrait(0xC8C0B0);
    files[kFormUi + "illust/pet_ember.bmp"] = Portrait(0xE8A060);
    files[kFormUi + "illust/pet_cinder.bmp"] = Portrait(0xD05A3C);
}

}  // namespace tal::tools
