/*
 * Draws the bank window's bitmaps and the book window's sprites, writes the almanac's text, and
 * puts it all in the caller's map by archive path. AddSampleBankBookAssets drives the rest: bank
 * pictures first, then sprites, then the text, its list entry and the icon. Bitmaps come from
 * functions that answer one pixel's colour, while sprites are palette indices wrapped in a
 * matching .spr and .act pair. Bank pictures and the icon are stored with emplace, which keeps an
 * entry already in the map; sprites, text and list replace it.
 */
#include "SampleBookAssets.h"

#include "ActWriter.h"
#include "SampleGlyphs.h"
#include "SampleMap.h"
#include "SprWriter.h"

#include <array>
#include <cstdlib>
#include <string>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/bank/"
const std::string kBankUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/bank/";
const std::string kBookSprites = "data/sprite/book/";
constexpr uint32_t kBankKey = 0xFF00FF;
constexpr uint32_t kBankInk = 0x2C2824;
constexpr uint32_t kBankPaper = 0xF4EEE0;

// A labelled face; state 0 out, 1 over (lighter), 2 pressed (darker).
std::vector<uint8_t> BankButton(int w, int h, const std::string& label, uint32_t face, int state) {
    // Halving the whole number lets each channel's lowest bit drop into the channel below, and the
    // mask removes it: 0x3C7A5A pressed gives 0x1E3D2D.
    const uint32_t body = state == 2 ? (face >> 1) & 0x7F7F7F : state == 1 ? ShiftRgb(face, 0x18) : face;
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kBankInk;
        if (LabelPixel(label, w, h, x, y)) return 0xFFFFFF;
        return body;
    });
}

// A small triangle pointing up or down.
std::vector<uint8_t> BankArrow(bool up, int state) {
    const uint32_t ink = state == 2 ? 0x202020 : state == 1 ? 0x6A6A6A : 0x4A4A4A;
    return EncodeBmp24(11, 9, [=](int x, int y) -> uint32_t {
        // row counts from the tip to the base, 0 to 4, and each row is 2 * row + 1 wide, so 1 to 9
        // pixels. Up and down both fill y = 2 to 6, which keeps the arrow in place in either
        // picture.
        const int row = up ? y - 2 : 6 - y;
        if (row < 0 || row > 4) return 0xDCDCDC;
        return std::abs(x - 5) <= row ? ink : 0xDCDCDC;
    });
}

// The body below the title bar: paper with a framed row for each figure.
std::vector<uint8_t> BankBackdrop() {
    constexpr int w = 280, h = 136;
    return EncodeBmp24(w, h, [](int x, int y) -> uint32_t {
        if (x == 0 || x == w - 1 || y == h - 1) return 0x8C7C64;
        const bool figures = x >= 24 && x < 256 && y >= 8 && y < 46;
        if (figures && (y == 8 || y == 45 || x == 24 || x == 255)) return 0xC6B89C;
        if (y == 55) return 0xD8CCB4;
        return kBankPaper;
    });
}

// The book's inventory icon: a brown cover with pale page edges.
std::vector<uint8_t> BookIcon() {
    return EncodeBmp24(24, 24, [](int x, int y) -> uint32_t {
        if (x < 4 || x > 19 || y < 2 || y > 21) return kBankKey;
        // Tested before the outline, so the pages replace the dark right edge at x = 19 from y = 4
        // to 19; swapped, a dark line would close the book there.
        if (x >= 17 && y >= 4 && y <= 19) return 0xF0E8D4;
        if (x == 4 || y == 2 || y == 21 || x == 19) return 0x3A2414;
        return x == 6 ? 0x5A3820 : 0x8A5A30;
    });
}

void AddBankAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files.emplace(kBankUi + "bg_bank.bmp", BankBackdrop());
    // The position in this array is the state number BankButton and BankArrow take, so the order
    // can't change alone.
    const std::array<const char*, 3> states{"_out", "_over", "_press"};
    // stem only builds the file name and label is the text painted, so the two need not agree:
    // btn_10mil shows +100K.
    const struct {
        const char* stem;
        const char* label;
        int w, h;
        uint32_t face;
    } buttons[] = {
        {"btn_deposit", "DEPOSIT", 62, 20, 0x3C7A5A}, {"btn_withdraw", "WITHDRAW", 66, 20, 0x7A5A3C},
        {"btn_10mil", "+100K", 44, 16, 0x5A6A8C},     {"btn_100mil", "+1M", 44, 16, 0x5A6A8C},
        {"btn_1000mil", "+10M", 44, 16, 0x5A6A8C},    {"btn_max", "ALL", 44, 16, 0x8C5A5A},
    };
    for (const auto& b : buttons)
        for (int s = 0; s < 3; ++s)
            files.emplace(kBankUi + b.stem + states[static_cast<size_t>(s)] + ".bmp",
                          BankButton(b.w, b.h, b.label, b.face, s));
    for (int s = 0; s < 3; ++s) {
        files.emplace(kBankUi + "btn_upper" + states[static_cast<size_t>(s)] + ".bmp", BankArrow(true, s));
        files.emplace(kBankUi + "btn_buttom" + states[static_cast<size_t>(s)] + ".bmp", BankArrow(false, s));
    }
}

// One-frame sprite of side x side; shape answers the palette index (0: clear).
template <typename Shape>
void AddBookSprite(std::map<std::string, std::vector<uint8_t>>& files, const std::string& name, int side,
                   Shape shape) {
    SprFile sprite;
    sprite.palette = SamplePalette(3);
    const std::array<std::array<uint8_t, 3>, 4> colours = {{{0, 0, 0}, {196, 64, 48}, {72, 56, 40}, {240, 232, 212}}};
    // Entries are four bytes apart and only the first three bytes are written. Index 0 keeps what
    // SamplePalette gave it, so shape should return 1 to 3 for the colours set here and 0 for
    // clear.
    for (size_t i = 1; i < colours.size(); ++i)
        for (size_t k = 0; k < 3; ++k) sprite.palette[i * 4 + k] = colours[i][k];
    SprIndexedImage image;
    image.width = image.height = static_cast<uint16_t>(side);
    image.indices.resize(static_cast<size_t>(side * side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.indices[static_cast<size_t>(y * side + x)] = shape(x, y);
    sprite.indexed.push_back(image);
    files[kBookSprites + name + ".spr"] = BuildSpr(sprite);
    ActFile act;
    ActMotionSpec motion;
    ActClipSpec clip;
    clip.x = -side / 2;
    clip.y = -side / 2;
    clip.spriteIndex = 0;
    motion.clips = {clip};
    // Normal, hover and pressed show the same face.
    for (int a = 0; a < 3; ++a) act.actions.push_back({motion});
    files[kBookSprites + name + ".act"] = BuildAct(act);
}

void AddBookSprites(std::map<std::string, std::vector<uint8_t>>& files) {
    // 책갈피 (bookmark): a red ribbon with a notched end.
    AddBookSprite(files, "\xec\xb1\x85\xea\xb0\x88\xed\x94\xbc", 16, [](int x, int y) -> uint8_t {
        if (x < 4 || x > 11) return 0;
        // The notch widens downward: y = 12 clears only x = 8, and y = 14 clears x = 6 to 10.
        if (y > 11 && std::abs(x - 8) < y - 11) return 0;
        return 1;
    });
    // 책왼쪽 and 책오른쪽 (left and right page): arrows in a pale box.
    for (const bool left : {true, false}) {
        const std::string name = left ? "\xec\xb1\x85\xec\x99\xbc\xec\xaa\xbd"
                                      : "\xec\xb1\x85\xec\x98\xa4\xeb\xa5\xb8\xec\xaa\xbd";
        AddBookSprite(files, name, 16, [left](int x, int y) -> uint8_t {
            if (x == 0 || y == 0 || x == 15 || y == 15) return 2;
            const int reach = left ? x - 4 : 11 - x;
            // The first limit spreads the arrow by one pixel every two columns; the second
            // sharpens the tip. At reach 0 they give 1 and 0, so the tip is one pixel, and at
            // reach 7 the first gives 4, nine pixels high.
            if (reach >= 0 && reach <= 7 && std::abs(y - 8) <= reach / 2 + 1 && reach >= std::abs(y - 8)) return 2;
            return 3;
        });
    }
    // 책닫기 (close): a cross in a pale box.
    AddBookSprite(files, "\xec\xb1\x85\xeb\x8b\xab\xea\xb8\xb0", 16, [](int x, int y) -> uint8_t {
        if (x == 0 || y == 0 || x == 15 || y == 15) return 2;
        // Both differences are compared with zero, so the strokes are one pixel wide; they meet in
        // the four pixels where x and y are 7 or 8.
        if (x >= 4 && x <= 11 && (std::abs(x - y) <= 0 || std::abs(x + y - 15) <= 0)) return 1;
        return 3;
    });
    // 책읽기 (read): an open book, for the item description's read buttons.
    AddBookSprite(files, "\xec\xb1\x85\xec\x9d\xbd\xea\xb8\xb0", 16, [](int x, int y) -> uint8_t {
        if (y < 3 || y > 12 || x < 1 || x > 14) return 0;
        if (x == 7 || x == 8 || y == 12) return 2;
        // && binds tighter than ?:, so the three text lines break off before x = 1 and x = 14 and
        // leave a margin.
        return (y == 5 || y == 7 || y == 9) && x != 1 && x != 14 ? 2 : 3;
    });
}

}  // namespace

std::string SampleBookText() {
    // A parchment page; lines wrap where the window is narrower.
    std::string text = "%F2E6C8\r\n";
    // The heading closes its colour with ^000000, as the later ones do, or the colour would run on
    // into the text below.
    text += "^8C3C1CAlmanac of the Reed Marsh^000000\r\n";
    text += " \r\n";
    const char* lines[] = {
        "The marsh wakes late in the year, when the ice on the channels turns grey.",
        "Herons come first, then the reed cutters with their flat boats.",
        "A cutter's knife is short and curved; a long blade tangles in the stems.",
        "Cut the reeds a hand above the water, so the roots stay drowned.",
        "Bundle them in sixes and tie each bundle twice, once near each end.",
        "Dry bundles stand upright against a south wall for nine days.",
        "",
        "^3C5A8COn the lanterns^000000",
        "The keepers of the causeway light their lanterns at dusk.",
        "Each lantern holds a wick of twisted reed soaked in marsh tallow.",
        "A lantern that smokes has a wick cut too long; trim it to a thumb.",
        "Travellers who lose the causeway should stand still and call out.",
        "The keepers answer with two short whistles and come with a pole.",
        "",
        "^3C5A8COn the weather^000000",
        "Fog that lies flat at morning lifts by noon.",
        "Fog that climbs the reeds will stay all day.",
        "When frogs fall silent before dark, expect rain within the hour.",
        "When the water smells of iron, the spring floods are a week away.",
        "A ring around the moon means wind from the north tomorrow.",
        "",
        "^3C5A8COn the birds^000000",
        "Bitterns boom in the deep reeds and are rarely seen.",
        "Marsh wrens build four nests and live in one of them.",
        "Grey geese graze the wet meadows in long lines, heads down.",
        "A kingfisher perched on a stake marks water deep enough for fish.",
        "",
        "^3C5A8COn the paths^000000",
        "The old paths follow the alder roots, which hold the ground firm.",
        "Where alders end, the ground ends; turn back and find another way.",
        "Stepping stones laid by the keepers are marked with a notch.",
        "Stones without a notch were laid by nobody and may sink.",
        "",
        "Keep this almanac dry, and it will keep you on the causeway.",
        "The last page is left blank for your own notes.",
    };
    // Each line ends in CR LF, the last one too, and an empty string becomes a blank line between
    // sections.
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

// The icon's folder is kBankUi without its last five characters, "bank/", plus "item/". Another
// last folder in that constant needs another count here.
void AddSampleBankBookAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    AddBankAssets(files);
    AddBookSprites(files);
    // Kept in a variable because both iterators must come from one string; two calls would give
    // two.
    const std::string text = SampleBookText();
    // The file name and the list entry below take the id from the same constant, so they can't
    // drift apart.
    files["data/book/" + std::to_string(kSampleBookItem) + ".txt"] = {text.begin(), text.end()};
    const std::string list = std::to_string(kSampleBookItem) + "#\r\n";
    files["data/BookItemNameTable.txt"] = {list.begin(), list.end()};
    // "data/texture/유저인터페이스/item/"
    files.emplace(kBankUi.substr(0, kBankUi.size() - 5) + "item/_reed_almanac.bmp", BookIcon());
}

}  // namespace tal::tools
