#pragma once
// The styling shop's favourite looks of a character, read from the records of
// "savedata\LikeListInfoFile.lua" (key:value lines, a "*" line ends a
// record). The favourites tab makes one slot window per look.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CLuaMgr;

struct FavouriteLook {
    int slot = 0;  // 0..3
    int headPalette = 0;
    int headStyle = 0;
    int bodyStyle = 0;
    int bodyPalette = 0;
    int accessoryView[3] = {};  // top, middle, bottom; 0 = none
    int robe = 0;
    int accessoryItem[3] = {};  // the styling shop's goods of those views; 0 = none found
};

namespace tal::ui {

// The accepted records of the text for the character (its name contained in
// the record's), in file order; slots above 3 are skipped.
std::vector<FavouriteLook> ParseFavouriteLooks(std::string_view text, const std::string& charName);
// The file read and parsed, the accessories' goods looked up through the
// styling shop's Lua tables; empty without a file.
std::vector<FavouriteLook> LoadFavouriteLooks(const std::string& charName, CLuaMgr* lua);

}  // namespace tal::ui
