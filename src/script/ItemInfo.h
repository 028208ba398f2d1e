#pragma once
// The item record of every item list and window, a plain value type. It
// stands with its operations (ItemInfoOps.cpp, ItemInfoChunks.cpp) in the
// script library, below the game state and the controls that build and read
// it; only construction, clearing and copying live here.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tal {
class ChunkRecordWriter;
class ItemChunkForm;
struct CompactItemEntry;
struct ShopListEntry;
}  // namespace tal

// One random option, five bytes in the record.
struct ItemOption {
    int16_t id = 0;
    int16_t value = 0;
    uint8_t param = 0;
};

struct ItemInfo {
    static constexpr int kCardSlots = 4;
    static constexpr int kMaxOptions = 5;
    static constexpr size_t kNameSize = 24;
    static constexpr size_t kRawSize = 24;

    // Fields in the record's order; widths are those of the 232-byte record.
    int32_t type = 0;
    int32_t location = 0;     // equip positions the item can be worn in
    int32_t index = 0;        // the server's index; 0 for no item
    int32_t wearState = 0;    // positions worn in now; 0x8000 for registered ammunition
    int32_t count = 0;
    int32_t price = 0;
    int32_t secondPrice = 0;  // the price totals use
    int32_t cards[kCardSlots] = {};
    std::string itemId;       // decimal text
    int32_t reserved0 = 0;
    std::string extraText;    // owner or maker name, or a window's own text
    uint8_t identified = 0;
    uint8_t damaged = 0;
    int32_t refine = 0;
    uint16_t bindWord = 0;    // 1 becomes 2 when equipped; 2 draws the name yellow
    int32_t expireTime = 0;
    int16_t barterWord = 0;   // an NPC shop entry's point value per unit
    int32_t lookId = 0;
    uint8_t thirdFlag = 0;    // kept in the inventory's personal tab
    uint8_t newMark = 0;      // arrived through an item-added notice
    int32_t words[3] = {};
    uint8_t markByte = 0;
    int32_t reserved1[2] = {};
    uint8_t reserved2 = 0;
    uint8_t raw[kRawSize] = {};
    char name[kNameSize] = {};  // zero-terminated, at most 23 characters
    int32_t optionCount = 0;  // 0 to 5
    ItemOption options[kMaxOptions] = {};
    uint8_t indexMatch = 0;   // lists match this record by index, not by item id

    ItemInfo() = default;
    // Made straight from a form in the usual layout (script/ItemChunkForm.h):
    // the fields the form carries from it, the others as a new record has them.
    explicit ItemInfo(const tal::ItemChunkForm& form);
    // A copy of the whole record, as the lists make when they hand out an item.
    ItemInfo(const ItemInfo&) = default;

    // Copies every field but reserved0, barterWord and reserved1..name.
    ItemInfo& operator=(const ItemInfo& other) {
        if (this == &other) return *this;
        CopyCommon(other);
        return *this;
    }

    // Resets a record for reuse: everything but reserved0, barterWord and
    // reserved1..name.
    void Clear() { CopyCommon(ItemInfo()); }

    // The decimal number at the start of the id text (after blanks and a
    // sign); 0 when there is none, the nearest 32-bit value when too long.
    int32_t GetItemId() const;
    void SetItemId(int32_t id);
    // False for an empty text.
    bool SetExtraText(const std::string& text);
    // Slots 0 to 3; other slot numbers change nothing.
    void SetCard(int32_t value, int slot);
    // Options 0 to 4: id from the low 16 bits of packed, value from the high
    // 16 bits. The option count stays.
    void SetOption(uint32_t packed, uint8_t param, int number);

    bool IsEquipType() const;
    bool IsForged() const;
    bool IsPetEgg() const;
    bool IsForgeAdditive() const;
    bool IsForgeElementAdditive() const;
    bool IsIdBetween501And599() const;
    bool LessByExtraText(const ItemInfo& other) const;

    void FromPacket(const tal::CompactItemEntry& entry);
    void FromListEntry(const tal::ShopListEntry& entry);

    // The tagged form kept in the game state's replay chunks.
    std::vector<uint8_t> WriteChunks() const;
    void WriteChunks(tal::ChunkRecordWriter& out) const;
    // Bytes consumed, or -1 for a form this cannot be (the record then
    // stays as it was).
    int ReadChunks(std::span<const uint8_t> bytes);

    // The names shown for the item, composed from the item and card tables
    // (script/ItemDisplayName.cpp). GetDisplayName builds in place in the
    // caller's string. The piece writers fill a buffer of `size` bytes
    // (terminated, cut before a double-byte character that does not fit)
    // and answer the characters written.
    void GetDisplayName(std::string& out) const;
    std::string GetDisplayName() const;
    int GetItemName(char* buffer, size_t size) const;
    int GetUnidentifiedName(char* buffer, size_t size) const;
    const char* GetResourceName() const;
    const std::vector<const char*>& GetDescriptionLines() const;
    int GetSlotCount() const;
    int FormatRefine(char* buffer, size_t size) const;
    int FormatSlotCount(char* buffer, size_t size) const;
    int GetCardPrefixes(char* buffer, size_t size) const;
    int GetCardSuffixes(char* buffer, size_t size) const;
    int GetElementText(char* buffer, size_t size) const;
    int GetStarText(char* buffer, size_t size) const;
    int GetMakerName(char* buffer, size_t size) const;
    int FormatPetEggPrefix(char* buffer, size_t size) const;
    bool HasCards() const;
    // 0xRRGGBB by the cards beyond the item's own slots; 0 for none.
    uint32_t GetCardColour() const;

private:
    void CopyCommon(const ItemInfo& o) {
        type = o.type;
        location = o.location;
        index = o.index;
        wearState = o.wearState;
        count = o.count;
        price = o.price;
        secondPrice = o.secondPrice;
        for (int i = 0; i < kCardSlots; ++i) cards[i] = o.cards[i];
        itemId = o.itemId;
        extraText = o.extraText;
        identified = o.identified;
        damaged = o.damaged;
        refine = o.refine;
        bindWord = o.bindWord;
        expireTime = o.expireTime;
        lookId = o.lookId;
        thirdFlag = o.thirdFlag;
        newMark = o.newMark;
        for (int i = 0; i < 3; ++i) words[i] = o.words[i];
        markByte = o.markByte;
        optionCount = o.optionCount;
        for (int i = 0; i < kMaxOptions; ++i) options[i] = o.options[i];
        indexMatch = o.indexMatch;
    }
};
