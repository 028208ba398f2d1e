// The store search's and the memorial dungeon's pictures in the sample data:
// the find button, the found store's mini-map mark and the OK button.
#include "SampleInterface.h"

#include "SampleMap.h"

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kStoreUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

// A rounded button face with a light top edge; the hover face lighter, the pressed darker.
std::vector<uint8_t> StoreButton(int w, int h, uint32_t face, uint32_t glyph, bool magnifier) {
    return EncodeBmp24(w, h, [=](int x, int y) -> uint32_t {
        const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
        if (corner) return 0xFF00FF;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0x4C4438;
        if (magnifier) {
            const int dx = x - h / 2 - 2, dy = y - h / 2 + 1;
            const int d = dx * dx + dy * dy;
            if (d >= 12 && d <= 22) return glyph;
            if (dx > 2 && dx < 7 && dy == dx) return glyph;
        } else {
            const int c = w / 2, m = h / 2;
            if (x >= c - 5 && x < c && y == m - 2 + (x - (c - 5))) return glyph;  // a tick's short arm
            if (x >= c && x <= c + 6 && y == m + 2 - (x - c)) return glyph;        // and its long arm
        }
        return y == 1 ? face + 0x202020 : face;
    });
}

// The found store: a small awning over a counter, on the key colour.
std::vector<uint8_t> StoreMark() {
    return EncodeBmp24(16, 16, [](int x, int y) -> uint32_t {
        if (y < 2 || x < 1 || x > 14) return 0xFF00FF;
        if (y < 7) return (x / 3) % 2 ? 0xE04030 : 0xF8F0E0;  // the awning
        if (y < 14) return x == 1 || x == 14 ? 0x6A4A2A : (y == 9 ? 0x6A4A2A : 0xC89A5A);
        return 0x3A2A1A;
    });
}

}  // namespace

void AddSampleStoreAndMemorial(std::map<std::string, std::vector<uint8_t>>& files) {
    const char* states[] = {".bmp", "_a.bmp", "_b.bmp"};
    const uint32_t faces[] = {0x3C78B4, 0x4C88C4, 0x2C6494};
    for (int s = 0; s < 3; ++s) {
        files[kStoreUi + "btn_find" + states[s]] = StoreButton(38, 20, faces[s], 0xF8F8F8, true);
        files[kStoreUi + "btn_ok" + states[s]] = StoreButton(42, 20, faces[s], 0xF8F8F8, false);
    }
    files[kStoreUi + "basic_interface/search_store.bmp"] = StoreMark();
}

}  // namespace tal::tools
