// The tip box's panels, buttons, marks and pictures, its script with a few
// invented tips, and the tips of the day. All drawn here in plain colours.
#include "SampleTipAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>
#include <cstdlib>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/tipbox/"
const std::string kTipUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/tipbox/";
constexpr uint32_t kTipKey = 0xFF00FF;
constexpr uint32_t kTipEdge = 0x5C544C;
constexpr uint32_t kTipPaper = 0xF4EEE0;

std::vector<uint8_t> Panel(int w, int h, uint32_t inside) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? kTipEdge : inside;
    });
}

// A picture of the picture area: a frame, a sign in the middle.
std::vector<uint8_t> AreaPicture(uint32_t ground, uint32_t sign, bool (*shape)(int dx, int dy)) {
    // The shape test gets offsets from the centre (120, 160) and is a plain function pointer, so a
    // lambda passed in must not capture anything. The two pixel frame is tested first and cuts off
    // a shape that reaches it.
    return EncodeBmp24(240, 320, [=](int x, int y) -> uint32_t {
        if (x < 2 || y < 2 || x > 237 || y > 317) return kTipEdge;
        return shape(x - 120, y - 160) ? sign : ground;
    });
}

// Marker kinds 1-5: rings of their own colour on the colour key; kind 6 a dot.
std::vector<uint8_t> Marker(uint32_t colour) {
    return EncodeBmp24(16, 16, [=](int x, int y) -> uint32_t {
        // Squared distance from (8, 8): below 16 is the white middle, 16 to 49 the coloured ring,
        // and the rest is the key colour.
        const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
        return d <= 49 && d >= 16 ? colour : d < 16 ? 0xFFFFFF : kTipKey;
    });
}

std::vector<uint8_t> Arrow(bool left, bool on) {
    return EncodeBmp24(11, 14, [=](int x, int y) -> uint32_t {
        // Mirroring x lets one formula draw both directions. On row 7 the arrow covers dx = 1 to
        // 8, and it loses one column for each row away from there, down to a single pixel on row
        // 0.
        const int dx = left ? 10 - x : x;
        return dx <= 7 - std::abs(y - 7) + 1 && dx >= 1 ? (on ? 0x2C4DA0 : 0xB0B0B0) : kTipKey;
    });
}

std::vector<uint8_t> CheckBox(bool ticked) {
    return EncodeBmp24(12, 12, [=](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == 11 || y == 11) return kTipEdge;
        // Both diagonals between columns 3 and 8; the falling one also takes the pixel below it
        // and so is thicker.
        if (ticked && x >= 3 && x <= 8 && (x == y || x + 1 == y || x == 11 - y)) return 0x2C4DA0;
        return 0xFFFFFF;
    });
}

// The ferry picture of the first tip: water, a hull and a sail.
std::vector<uint8_t> FerryPicture() {
    return EncodeBmp24(200, 150, [](int x, int y) -> uint32_t {
        if (y >= 110) return (x + y) % 12 < 6 ? 0x3C78B4 : 0x4A88C4;
        // The hull loses a pixel at each side per row: x = 40 to 160 at y = 92, 57 to 143 at y =
        // 109. The water below has already been returned.
        if (y >= 92 && x >= 40 + (y - 92) && x <= 160 - (y - 92)) return 0x6A4A2C;
        if (x >= 96 && x <= 99 && y >= 20 && y < 92) return 0x4A3A2A;
        // The sail hangs from the mast and widens downwards: at y = 24 it covers x = 100 to 102,
        // at y = 85 x = 100 to 163.
        if (x > 99 && x < 99 + (y - 20) && y >= 24 && y < 86) return 0xF0ECE0;
        return 0xB8D8F0;
    });
}

// The lantern tip's picture: a lantern with its flame against the night.
std::vector<uint8_t> LanternPicture() {
    return EncodeBmp24(200, 150, [](int x, int y) -> uint32_t {
        const int dx = x - 100, dy = y - 80;
        // The flame is tested before the glass because it lies inside it, and the glass test would
        // otherwise hide it.
        if (dx * dx + (dy + 10) * (dy + 10) < 90) return 0xF8C040;
        // Keeps the outer four pixels on every side of the lantern's box; the next test fills what
        // is left inside.
        if (std::abs(dx) <= 24 && dy >= -30 && dy <= 40 && (std::abs(dx) >= 21 || dy <= -27 || dy >= 37)) return 0x5A4A3A;
        if (std::abs(dx) < 21 && dy > -27 && dy < 37) return 0xE8D8A0;
        if (std::abs(dx) <= 2 && dy < -30 && dy > -50) return 0x5A4A3A;
        // Stars from a fixed pattern, not a random one, so each run draws the same picture. Every
        // row of sky has one candidate per 97 columns.
        return (x * 7 + y * 13) % 97 == 0 ? 0xF0F0F0 : 0x1C2440;
    });
}

// The market tip's picture: striped awnings over stalls on a square.
std::vector<uint8_t> MarketPicture() {
    return EncodeBmp24(200, 150, [](int x, int y) -> uint32_t {
        const int stall = x / 50;
        // The first five columns of each 50 pixel stall fail this test and show sky, which
        // separates the awnings. The stripes count from the picture's edge, so they do not restart
        // at each stall.
        if (y >= 40 && y < 60 && x % 50 >= 5) return (x / 8) % 2 ? 0xC83C3C : 0xF0ECE0;
        if (y >= 60 && y < 110 && x % 50 >= 8 && x % 50 < 42) return stall % 2 ? 0x8C643C : 0x7A5430;
        if (y >= 110) return (x + y) % 16 < 8 ? 0xB4A68C : 0xA89A80;
        return 0xB8D8F0;
    });
}

// The harbour tip's picture: a quay with mooring posts over the water.
std::vector<uint8_t> HarbourPicture() {
    return EncodeBmp24(200, 150, [](int x, int y) -> uint32_t {
        if (y >= 90 && y < 104) return 0x8C8478;
        // A post every 40 pixels, six wide, standing on the quay: the first covers x = 18 to 23,
        // and five fit in the width.
        if (y >= 70 && y < 90 && x % 40 >= 18 && x % 40 < 24) return 0x5A4A3A;
        if (y >= 104) return (x + y) % 12 < 6 ? 0x3C78B4 : 0x4A88C4;
        return 0xB8D8F0;
    });
}

}  // namespace

// Most pictures are assigned and so replace an entry with the same path; the labelled buttons at
// the end go in by insert, which keeps an existing entry.
void AddSampleTipAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    files[kTipUi + "TipboxBG.bmp"] = Panel(480, 320, 0xE8E2D4);
    files[kTipUi + "bg_tipbox.bmp"] = EncodeBmp24(239, 320, [](int x, int y) -> uint32_t {
        // The right panel: a frame around the text and the search bar.
        if (x == 238 || y == 0 || y == 319) return kTipEdge;
        // The two key coloured openings, 197 x 18 and 227 x 271 pixels, must be tested before the
        // ground colour, which would otherwise cover them.
        if (y >= 4 && y <= 21 && x >= 10 && x <= 206) return kTipKey;  // the search field shows through
        if (y >= 30 && y <= 300 && x >= 6 && x <= 232) return kTipKey;   // the text and the list
        return 0xD8D0BC;
    });
    files[kTipUi + "btnbar_bottom.bmp"] = Panel(480, 28, 0xC8C0AC);
    // Comparing absolute offsets draws both arms of a cross at once; the limit of 50 on dx ends
    // them well inside the frame.
    files[kTipUi + "img_noImage.bmp"] =
        AreaPicture(0xD0D0D0, 0x909090, [](int dx, int dy) { return std::abs(std::abs(dx) - std::abs(dy)) < 4 && std::abs(dx) < 50; });
    files[kTipUi + "img_loading.bmp"] =
        AreaPicture(0xDCEBD8, 0x3C8C4A, [](int dx, int dy) { return dx * dx + dy * dy < 900; });
    // A ring between squared radii 1000 and 1600 with a stroke from lower left to upper right,
    // clipped to the ring's outer edge.
    files[kTipUi + "img_NoSearchResults.bmp"] = AreaPicture(0xEBD8D8, 0xA03C3C, [](int dx, int dy) {
        const int d = dx * dx + dy * dy;
        return (d < 1600 && d > 1000) || (std::abs(dx + dy) < 4 && d < 1600);
    });
    const uint32_t markerColours[] = {0xD03030, 0x30A040, 0x3050D0, 0xD0A020, 0x9040C0};
    // Kinds count from 1 and the colours from 0. Raising the limit needs another colour, or the
    // index runs past the array.
    for (int kind = 1; kind <= 5; ++kind)
        files[kTipUi + "ico_effect" + std::to_string(kind) + ".bmp"] = Marker(markerColours[kind - 1]);
    files[kTipUi + "ico_effect6.bmp"] = EncodeBmp24(6, 6, [](int x, int y) -> uint32_t {
        // Dropping the four corner pixels rounds the 6 x 6 square into a dot.
        return (x == 0 || x == 5) && (y == 0 || y == 5) ? kTipKey : 0xE05020;
    });
    files[kTipUi + "bt_arrowL_on.bmp"] = Arrow(true, true);
    files[kTipUi + "bt_arrowL_off.bmp"] = Arrow(true, false);
    files[kTipUi + "bt_arrowR_on.bmp"] = Arrow(false, true);
    files[kTipUi + "bt_arrowR_off.bmp"] = Arrow(false, false);
    files[kTipUi + "checkBox_check.bmp"] = CheckBox(true);
    files[kTipUi + "checkBox.bmp"] = CheckBox(false);
    // These four names match the image paths in SampleTipScript, which leave out the .bmp ending;
    // renaming one means changing both.
    files[kTipUi + "sample/ferry.bmp"] = FerryPicture();
    files[kTipUi + "sample/lantern.bmp"] = LanternPicture();
    files[kTipUi + "sample/market.bmp"] = MarketPicture();
    files[kTipUi + "sample/harbour.bmp"] = HarbourPicture();
    // Collected apart from files so that the insert below decides what happens to names already
    // taken.
    std::map<std::string, std::vector<uint8_t>> buttons;
    AddSampleLabelledButton(buttons, "tipbox/btn_searchbar", {"_normal", "_over", "_press"}, 28, 17, "GO", 0x3C5A8C);
    AddSampleLabelledButton(buttons, "tipbox/btn_close", {"_normal", "_over", "_press"}, 60, 20, "", 0x8C8478);
    files.insert(buttons.begin(), buttons.end());
}

// Backslashes pass through two languages: four in the C++ source are two in the Lua script and one
// in the Lua string. The page breaks therefore arrive as a backslash followed by the letter n, not
// as a newline character. Each tip is added before its pages, which refer to it by id, and main
// ends by returning true and a message.
std::string SampleTipScript() {
    // The image paths are in the game's code page: "유저인터페이스\tipbox\sample\ferry" and the like.
    return "-- Tips of the tip box: AddTip(id, title#search words, listed, image),\n"
           "-- AddImgcoord(id, cell 1-9, scale %), AddPage(id, text), AddPageEx(id, kind, blink, x1, y1, x2, y2, value).\n"
           "function main()\n"
           "  AddTip(1, 'Ferry crossings#boat river harbour', 1, '\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA"
           "\\\\tipbox\\\\sample\\\\ferry')\n"
           "  AddImgcoord(1, 5, 90)\n"
           "  AddPage(1, 'The ferry to the vale leaves from the south pier.\\\\nSpeak to the ferryman and pay the toll.')\n"
           "  AddPage(1, 'The red ring shows the way to the pier.\\\\nThe dots mark the crossing.')\n"
           "  AddPage(1, 'Boats do not sail at night.')\n"
           "  AddPageEx(1, 1, 0, 30, 200, 180, 200, 3)\n"
           "  AddPageEx(1, 3, 1, 200, 60, 200, 60, 1)\n"
           "  AddPageEx(1, 6, 0, 50, 290, 190, 290, 7)\n"
           "  AddTip(2, 'Lantern oil#light lamp night', 1, '\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA"
           "\\\\tipbox\\\\sample\\\\lantern')\n"
           "  AddPage(2, 'A lantern burns for one night on a flask of oil.')\n"
           "  AddPage(2, 'Oil sellers stand by the town gate at dusk.')\n"
           "  AddTip(3, 'Mossgate market days#shop trade', 1, '\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA"
           "\\\\tipbox\\\\sample\\\\market')\n"
           "  AddPage(3, 'The market opens on the first day of each week.\\\\nBring florins, not goods.')\n"
           "  AddTip(1001, 'Harbour tolls#boat', 1, '\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA"
           "\\\\tipbox\\\\sample\\\\harbour')\n"
           "  AddPage(1001, 'The harbour master keeps a list of the tolls.')\n"
           "  return true, 'good'\n"
           "end\n";
}

// A # closes every tip, the last one too, so splitting the text at # gives three tips and an empty
// remainder. The adjacent literals join into one string, which is why each # stands just before
// the next tip's first word.
std::string SampleTipsOfTheDay() {
    return "Walk with the left button; hold it to keep walking.\n#"
           "Press Alt+T for the tip box, or type /tip.\nIts pages have pictures.\n#"
           "A chat room keeps its talk apart from the town.\n#";
}

}  // namespace tal::tools
