#pragma once
// The styling shop's favourite looks of every character, kept in the records
// of "savedata\LikeListInfoFile.lua" (key:value lines, a "*" line ends a
// record, CR LF line ends). The favourites tab makes one slot window per look
// of the current character and writes the file back when it closes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct FavouriteLook {
    int slot = 0;  // 0..2
    int headPalette = 0;
    int headStyle = 0;
    int bodyStyle = 0;
    int bodyPalette = 0;
    int accessoryView[3] = {};  // top, middle, bottom; 0 = none
    int robe = 0;
    int accessoryItem[3] = {};  // the styling shop's goods of those views; 0 = none found (not stored)
};

namespace tal::ui {

// One whole record of the file: the owner's name and its look.
struct FavouriteRecord {
    std::string name;
    FavouriteLook look;
};

// The name field holds this many bytes.
constexpr size_t kFavouriteNameBytes = 23;
constexpr int kFavouriteSlots = 3;

// A name the file can hold: 1..23 bytes, none of ':', '*', CR, LF or a zero
// byte (each of those would end a key, a record or a line on reading).
bool IsFavouriteName(std::string_view name);

// Every sound record of the text, in file order. A record is dropped when its
// name is not storable, its slot is missing or outside 0..2, a number is not
// a plain decimal, or it is cut (the text ends, or the next record's name
// begins, before its "*"); nothing of a dropped record reaches the next one.
std::vector<FavouriteRecord> ParseFavouriteRecords(std::string_view text);
// The looks of the records whose name equals the character's, in file order.
std::vector<FavouriteLook> ParseFavouriteLooks(std::string_view text, const std::string& charName);

// The record's eleven lines, CR LF ended.
std::string FormatFavouriteRecord(const std::string& name, const FavouriteLook& look);

// The text that replaces the file: the other characters' sound records as
// they were, in their order, then the character's looks (slots 0..2 only).
// A name the file cannot hold adds no record of its own.
std::string RewriteFavourites(std::string_view oldText, const std::string& charName,
                              const std::vector<FavouriteLook>& looks);

enum class FavouriteFile { Read, Missing, Failed };
// The file's whole text; Missing when there is none, Failed when it is there
// but cannot be read (or is too large to be ours).
FavouriteFile ReadFavouriteFile(std::string& text);

// The styling shop's goods of a headgear view id at a position (0 top,
// 1 middle, 2 bottom); 0 when its table holds none.
using FavouriteGoodsLookup = std::function<int32_t(int position, int32_t view)>;

// The file read and parsed for the character, the accessories' goods filled
// by the lookup; empty without a file or one that cannot be read.
std::vector<FavouriteLook> LoadFavouriteLooks(const std::string& charName, const FavouriteGoodsLookup& goodsOf = {});
// Replaces the character's records in the file with the looks, through a
// temporary file and a rename. Only after a read that succeeded or found no
// file: a file that cannot be read is left alone (false), so the other
// characters' favourites are never lost.
bool SaveFavouriteLooks(const std::string& charName, const std::vector<FavouriteLook>& looks);

}  // namespace tal::ui
