#include "ui/framework/FavouriteLooks.h"

#include "resource/CFile.h"
#include "script/ItemDesc.h"
#include "script/ItemTables.h"
#include "script/LuaCall.h"

#include <algorithm>
#include <cstdlib>

namespace tal::ui {

namespace {

constexpr const char* kFile = "savedata\\LikeListInfoFile.lua";
constexpr size_t kMaxNameBytes = 23;
constexpr const char* kKeys[] = {"characterName", "slotNum",   "headPaletteNum", "headStyle",    "bodyStyle",
                                 "bodyPaletteNum", "topAccNum", "midAccNum",      "bottomAccNum", "Robe"};
constexpr const char* kAccessoryWords[3] = {"TopAccessory", "MidAccessory", "BottomAccessory"};
// A file of looks is small; a huge one is not read.
constexpr uint32_t kMaxFileBytes = 1u << 20;
// The shop's tables hold some dozens of goods per position.
constexpr int kMaxGoods = 10000;

// atoi of the text up to the end of the line (the view holds no terminator).
int Number(std::string_view line) {
    std::string text(line.substr(0, line.find_first_of("\r\n")));
    return std::atoi(text.c_str());
}

}  // namespace

std::vector<FavouriteLook> ParseFavouriteLooks(std::string_view text, const std::string& charName) {
    // The text ends at its first zero byte.
    text = text.substr(0, text.find('\0'));
    std::vector<FavouriteLook> looks;
    FavouriteLook held;
    std::string name;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lineStart = i + 1;
        } else if (c == ':') {
            const std::string_view key = text.substr(lineStart, i - lineStart);
            const std::string_view rest = text.substr(i + 1);
            int matched = -1;
            for (int k = 0; k < 10 && matched < 0; ++k)
                if (std::string_view(kKeys[k]).find(key) != std::string_view::npos) matched = k;
            switch (matched) {
            case 0: name = std::string(rest.substr(0, std::min(rest.find_first_of("\r\n"), kMaxNameBytes))); break;
            case 1: held.slot = Number(rest); break;
            case 2: held.headPalette = Number(rest); break;
            case 3: held.headStyle = Number(rest); break;
            case 4: held.bodyStyle = Number(rest); break;
            case 5: held.bodyPalette = Number(rest); break;
            case 6: held.accessoryView[0] = Number(rest); break;
            case 7: held.accessoryView[1] = Number(rest); break;
            case 8: held.accessoryView[2] = Number(rest); break;
            case 9: held.robe = Number(rest); break;
            default: break;
            }
        } else if (c == '*') {
            // A record of another character, or of no valid slot, leaves the held values.
            if (name.find(charName) == std::string::npos || held.slot < 0 || held.slot > 3) continue;
            looks.push_back(held);
            held = FavouriteLook{};
            held.slot = 4;
            name.clear();
        }
    }
    return looks;
}

std::vector<FavouriteLook> LoadFavouriteLooks(const std::string& charName, CLuaMgr* lua) {
    CFile file;
    if (!file.Open(kFile, 0) || !file.Data() || file.Size() > kMaxFileBytes) return {};
    std::vector<FavouriteLook> looks =
        ParseFavouriteLooks(std::string_view(reinterpret_cast<const char*>(file.Data()), file.Size()), charName);
    file.Close();
    for (FavouriteLook& look : looks)
        for (int a = 0; a < 3; ++a) {
            if (look.accessoryView[a] == 0) continue;
            int count = 0;
            if (!CallLuaFunction(lua, "StylingShop_GetSizeInTable", "s>d", kAccessoryWords[a], &count)) continue;
            count = std::min(count, kMaxGoods);
            for (int j = 1; j <= count; ++j) {
                int id = 0;
                if (!CallLuaFunction(lua, "StylingShop_GetGoods", "sd>d", kAccessoryWords[a], j, &id)) break;
                const ITEM_DESC* desc = GetItemTableEntry(id);
                if (desc && desc->classNum == look.accessoryView[a]) {
                    look.accessoryItem[a] = id;
                    break;
                }
            }
        }
    return looks;
}

}  // namespace tal::ui
