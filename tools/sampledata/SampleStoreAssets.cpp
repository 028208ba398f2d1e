// The store search's and the memorial dungeon's pictures in the sample data:
// the find button, the found store's mini-map mark and the OK button.
#include "SampleInterface.h"

#include "SampleMap.h"
#include "SampleSharedPictures.h"

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kStoreUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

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
    AddSampleCommonButtons(files);
    files[kStoreUi + "basic_interface/search_store.bmp"] = StoreMark();
}

}  // namespace tal::tools
