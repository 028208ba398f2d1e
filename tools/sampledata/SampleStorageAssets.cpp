/*
 * Draws the storage window's pictures pixel by pixel and stores the encoded bitmaps in the
 * caller's map under their archive paths. The drawing lambdas test the rim before the inside, so
 * the later cases need no bounds of their own. Category boxes and tabs take their colours from one
 * table by index. A bitmap assigned here replaces an entry already held under the same path.
 */
#include "SampleStorageAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>
#include <cstdio>
#include <iterator>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kStorageUi = "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4"
                               "\xec\x8a\xa4/";
constexpr uint32_t kStorageRim = 0x5C544C;

// The category names as the window asks for them (UTF-8 on disk).
const char* const kCategoryStems[] = {"\xec\x86\x8c\xeb\xb9\x84", "\xec\xba\x90\xec\x8b\x9c",
                                      "\xeb\xb0\xa9\xec\x96\xb4\xea\xb5\xac", "\xeb\xac\xb4\xea\xb8\xb0",
                                      "\xec\x9d\x98\xec\x83\x81", "\xed\x88\xac\xec\x82\xac\xec\xb2\xb4",
                                      "\xec\xb9\xb4\xeb\x93\x9c", "\xea\xb8\xb0\xed\x83\x80"};
// Indexed by category and again by tab number, so it needs eight entries in the order of
// kCategoryStems.
constexpr uint32_t kCategoryFaces[] = {0x6AA86A, 0xC8A040, 0x6A8AC8, 0xC86A6A,
                                       0xB070C0, 0x70B8B8, 0x9C9C70, 0x909090};

}  // namespace

void AddSampleStorageAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // A box per category: its colour filled when set, a ring of it when not.
    for (size_t c = 0; c < std::size(kCategoryStems); ++c)
        for (const bool set : {true, false}) {
            const uint32_t face = kCategoryFaces[c];
            files[kStorageUi + "basic_interface/" + kCategoryStems[c] + (set ? "-1.bmp" : "-2.bmp")] =
                EncodeBmp24(23, 23, [face, set](int x, int y) -> uint32_t {
                    if (x == 0 || y == 0 || x == 22 || y == 22) return kStorageRim;
                    // Two pixels inside the rim keep the colour even when unset, leaving a light
                    // middle of 17 x 17.
                    if (x < 3 || y < 3 || x > 19 || y > 19) return face;
                    return set ? face : 0xF4F0E8u;
                });
        }
    // The tab column: eight stacked tabs, the chosen one light.
    for (int chosen = 0; chosen < 8; ++chosen) {
        char name[32];
        std::snprintf(name, sizeof name, "basic_interface/tab_item_%02d.bmp", chosen + 1);
        files[kStorageUi + name] = EncodeBmp24(20, 235, [chosen](int x, int y) -> uint32_t {
            // Multiplying first spreads 235 rows over eight tabs of 29 or 30: row 29 gives 232 /
            // 235 = 0, row 30 gives 240 / 235 = 1. The remainder is below 8 just on a tab's first
            // row, which becomes the dividing line.
            const int tab = y * 8 / 235;
            if (x == 0 || x == 19 || y * 8 % 235 < 8) return kStorageRim;
            return tab == chosen ? kCategoryFaces[tab] : 0xB8B0A4u;
        });
    }
    files[kStorageUi + "bg_search.bmp"] = EncodeBmp24(122, 18, [](int x, int y) -> uint32_t {
        return x == 0 || y == 0 || x == 121 || y == 17 ? kStorageRim : 0xFFFFFFu;
    });
    const std::array<const char*, 3> search{"normal", "over", "press"};
    AddSampleLabelledButton(files, "bt_search_", search, 32, 20, "FIND", 0x3C6A7A);
}

}  // namespace tal::tools
