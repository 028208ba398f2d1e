// The favourites file lies in the player's folder and travels with it: any
// text parses into sound records only, and writing those back and reading
// them again gives the same records.
#include "FuzzQuiet.h"
#include "ui/framework/FavouriteLooks.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    return 0;
}

namespace {

bool SameLook(const FavouriteLook& a, const FavouriteLook& b) {
    return a.slot == b.slot && a.headPalette == b.headPalette && a.headStyle == b.headStyle &&
           a.bodyStyle == b.bodyStyle && a.bodyPalette == b.bodyPalette && a.robe == b.robe &&
           a.accessoryView[0] == b.accessoryView[0] && a.accessoryView[1] == b.accessoryView[1] &&
           a.accessoryView[2] == b.accessoryView[2];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto records = tal::ui::ParseFavouriteRecords(text);
    for (const auto& record : records) {
        if (!tal::ui::IsFavouriteName(record.name)) __builtin_trap();
        if (record.look.slot < 0 || record.look.slot >= tal::ui::kFavouriteSlots) __builtin_trap();
    }
    // No record bears an empty name, so every one is kept by the rewrite.
    const std::string again = tal::ui::RewriteFavourites(text, std::string(), {});
    const auto reread = tal::ui::ParseFavouriteRecords(again);
    if (reread.size() != records.size()) __builtin_trap();
    for (size_t i = 0; i < records.size(); ++i)
        if (reread[i].name != records[i].name || !SameLook(reread[i].look, records[i].look)) __builtin_trap();
    return 0;
}
