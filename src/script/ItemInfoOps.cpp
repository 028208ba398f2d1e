// Plain operations of the item record: id text, cards, options, predicates
// and filling from entries.
#include "script/ItemInfoEntries.h"
#include "script/ItemInfo.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

int32_t ItemInfo::GetItemId() const {
    const size_t n = itemId.size();
    // Nearly every id is a few plain digits, which cannot overflow: read
    // them without the checks of the loop below.
    if (n - 1 < 9) {
        uint32_t value = 0, notDigit = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(itemId[i])) - '0';
            notDigit |= digit > 9;
            value = value * 10 + digit;
        }
        if (!notDigit) return static_cast<int32_t>(value);
    }
    size_t i = 0;
    while (i < n && (itemId[i] == ' ' || (itemId[i] >= '\t' && itemId[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < n && (itemId[i] == '+' || itemId[i] == '-')) negative = itemId[i++] == '-';
    // Ids come from packets and replays: an overlong number saturates
    // instead of overflowing.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t value = 0;
    for (; i < n && itemId[i] >= '0' && itemId[i] <= '9'; ++i) {
        value = value * 10 + (itemId[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<int32_t>(-value);
    return value >= kLimit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(value);
}

void ItemInfo::SetItemId(int32_t id) {
    // In place: the replay readers set an id on every item they read.
    char text[12];
    const char* end = std::to_chars(text, text + sizeof text, id).ptr;
    // Characters one by one: the text always fits the string's own room,
    // and a general assignment costs more than the id's few characters.
    itemId.clear();
    for (const char* c = text; c != end; ++c) itemId.push_back(*c);
}

bool ItemInfo::SetExtraText(const std::string& text) {
    extraText = text;
    return !text.empty();
}

void ItemInfo::SetCard(int32_t value, int slot) {
    if (slot < 0 || slot >= kCardSlots) return;
    cards[slot] = value;
}

void ItemInfo::SetOption(uint32_t packed, uint8_t param, int number) {
    if (number < 0 || number >= kMaxOptions) return;
    options[number].id = static_cast<int16_t>(packed & 0xFFFF);
    options[number].value = static_cast<int16_t>(packed >> 16);
    options[number].param = param;
}

bool ItemInfo::IsEquipType() const {
    switch (type) {
    case 4: case 5: case 8: case 9: case 11: case 12: case 13: case 14: case 15: case 21:
        return true;
    default:
        return false;
    }
}

bool ItemInfo::IsForged() const { return cards[0] == 254 || cards[0] == 255; }

bool ItemInfo::IsPetEgg() const {
    const int32_t id = GetItemId();
    return (id >= 9001 && id <= 9499) || (id >= 10000 && id <= 10999);
}

bool ItemInfo::IsForgeAdditive() const {
    const int32_t id = GetItemId();
    return id == 1000 || (id >= 994 && id <= 997);
}

bool ItemInfo::IsForgeElementAdditive() const {
    const int32_t id = GetItemId();
    return id >= 994 && id <= 997;
}

bool ItemInfo::IsIdBetween501And599() const {
    const int32_t id = GetItemId();
    return id >= 501 && id <= 599;
}

bool ItemInfo::LessByExtraText(const ItemInfo& other) const { return extraText.compare(other.extraText) < 0; }

void ItemInfo::FromPacket(const tal::CompactItemEntry& entry) {
    itemId = entry.itemId;
    price = entry.price;
    secondPrice = entry.secondPrice;
    index = entry.index;
    type = entry.type;
    identified = entry.identified;
    if (entry.index != -1) indexMatch = 1;
}

void ItemInfo::FromListEntry(const tal::ShopListEntry& entry) {
    index = entry.index;
    price = entry.price;
    secondPrice = entry.secondPrice;
    count = entry.count;
    itemId = entry.itemId;
    type = entry.type;
    identified = entry.identified;
    refine = entry.refine;
    for (int i = 0; i < kCardSlots; ++i) cards[i] = entry.cards[i];
    // The record holds five options; a count it cannot hold, negative ones
    // included, keeps none.
    const bool countFits = entry.optionCount >= 0 && entry.optionCount <= kMaxOptions;
    optionCount = countFits ? entry.optionCount : 0;
    if (countFits) {
        for (int i = 0; i < kMaxOptions; ++i) options[i] = entry.options[i];
    }
    indexMatch = entry.indexMatch;
}
