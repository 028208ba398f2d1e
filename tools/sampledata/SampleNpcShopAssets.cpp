/*
 * Hands the caller's map to the shared drawing helpers: first for two labelled buttons of 42 by 20
 * pixels under three name suffixes each, then for the common set.
 */
#include "SampleNpcShopAssets.h"

#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

#include <array>

namespace tal::tools {

void AddSampleNpcShopAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    const struct {
        const char* stem;
        const char* label;
        uint32_t face;
    } buttons[] = {{"btn_buy", "BUY", 0x3C7A5A}, {"btn_sell", "SELL", 0x7A6A3C}};
    for (const auto& b : buttons) AddSampleLabelledButton(files, b.stem, plain, 42, 20, b.label, b.face);
    AddSampleCommonButtons(files);
}

}  // namespace tal::tools
