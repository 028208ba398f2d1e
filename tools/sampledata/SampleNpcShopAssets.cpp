#include "SampleNpcShopAssets.h"

#include "SampleMenuButtons.h"

#include <array>

namespace tal::tools {
namespace {

const std::string kNpcShopUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

}  // namespace

void AddSampleNpcShopAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    const struct {
        const char* stem;
        const char* label;
        uint32_t face;
    } buttons[] = {{"btn_buy", "BUY", 0x3C7A5A},       {"btn_sell", "SELL", 0x7A6A3C}, {"btn_exchange", "SWAP", 0x3C5A8C},
                   {"btn_cancel", "CANCEL", 0x6A5A5A}, {"btn_ok", "OK", 0x3C6A8C}};
    for (const auto& b : buttons) {
        // Another window's look of the same button stays.
        if (files.count(kNpcShopUi + b.stem + ".bmp")) continue;
        AddSampleLabelledButton(files, b.stem, plain, 42, 20, b.label, b.face);
    }
}

}  // namespace tal::tools
