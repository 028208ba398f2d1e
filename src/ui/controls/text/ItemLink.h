#pragma once
// The text form in which an item travels inside chat, mail and megaphone
// texts: "<ITEML>" payload "</ITEML>". Links arrive from other clients, so
// the decoder and the rebuild take any bytes without reading or writing out
// of bounds.
#include "script/ItemInfo.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kItemLinkOpen = "<ITEML>";
inline constexpr std::string_view kItemLinkClose = "</ITEML>";

// The decoded fields of a payload. Entry 0 location mask, 1 equipment-like
// flag, 2 item id, 3 refine, 4 look number, 6 card count (-1: no card
// field), 7.. the cards, then at 8 + card count the option count and from
// 9 + card count the option values, three per option; any other field
// marker m stores into entry m.
struct ItemLinkTable {
    static constexpr int kEntries = 260;
    bool filled = false;  // false: the payload was too short to hold a link
    std::array<int32_t, kEntries> entries{};
};

// The payload written for an item (without the tags).
std::string BuildItemLink(const ItemInfo& item);
// Fills the table from a payload (without the tags). At most the record's
// four cards and five options are kept; further ones are read and dropped.
void DecodeItemLink(std::string_view payload, ItemLinkTable& table);
// Fills a cleared record from a decoded table: false for an empty table or
// an item the item table does not know.
bool MakeItemFromLink(const ItemLinkTable& table, ItemInfo& item);
// The three steps a receiver runs on a payload.
bool ItemFromLinkPayload(std::string_view payload, ItemInfo& item);
