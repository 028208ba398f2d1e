// The replay's list chunks: the party and friend lists with the party
// settings (chunk 7, group 4000), and every item list and ten-slot item set
// (chunk 8, group 4500). A list value nests one group per entry: a member
// is group 251 ... 252, an item the item record's own group 281 ... 282.
#include "gamestate/CGameState.h"
#include "gamestate/ReplayChunkFields.h"
#include "script/ItemChunkForm.h"

#include <array>
#include <climits>
#include <cstdint>
#include <list>
#include <optional>
#include <type_traits>

namespace {

using tal::replay::BufferedText;
using tal::replay::ChunkField;

constexpr uint16_t kMemberBegin = 251;
constexpr uint16_t kMemberEnd = 252;
constexpr uint16_t kItemBegin = 281;
constexpr uint16_t kSocialBegin = 4000;
constexpr uint16_t kPartyList = 4015;
constexpr uint16_t kFriendList = 4016;
constexpr uint16_t kItemsBegin = 4500;
constexpr uint16_t kFirstItemList = 4510;
constexpr uint16_t kFirstItemSet = 4601;
constexpr size_t kTextBuffer = 260;
constexpr size_t kItemBytesGuess = 180;  // an item's group, with a short text

enum : uint16_t {
    kMemberValid = 253,
    kMemberAccount = 254,
    kMemberCharacter = 255,
    kMemberName = 256,
    kMemberMapName = 257,
    kMemberRole = 258,
    kMemberState = 259,
    kMemberColour = 260,
};

// An array: the table is made for every member read. Its order is the
// writer's (PartyMemberInfo::EncodeReplay).
std::array<ChunkField, 8> MemberFields(PartyMemberInfo& m) {
    return {{
        {kMemberValid, &m.valid},  {kMemberAccount, &m.accountId}, {kMemberCharacter, &m.characterId},
        {kMemberRole, &m.role},    {kMemberState, &m.state},       {kMemberColour, &m.colour},
        {kMemberName, BufferedText{&m.name, kTextBuffer}}, {kMemberMapName, BufferedText{&m.mapName, kTextBuffer}},
    }};
}

// The writer's layout of a member's group: the begin record, the six
// numbers at 4 bytes each, the two texts, the end record. A group in it is
// read without the table's walk; anything else (other widths, another
// order, a damaged group) is left to the walk.
constexpr uint16_t kMemberNumberKeys[6] = {kMemberValid, kMemberAccount, kMemberCharacter,
                                           kMemberRole,  kMemberState,   kMemberColour};
constexpr size_t kMemberNumbersAt = tal::kChunkRecordHeader;
constexpr size_t kMemberNameAt = kMemberNumbersAt + std::size(kMemberNumberKeys) * tal::RecordBytes(4);
// Everything but the two texts' own bytes.
constexpr size_t kMemberFixedBytes = kMemberNameAt + 3 * tal::kChunkRecordHeader;

uint16_t KeyAt(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32At(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The bytes the member at the start of bytes takes when it is in the
// writer's layout, the member filled as the walk would fill it; 0 when not.
size_t DecodeUsualMember(std::span<const uint8_t> bytes, PartyMemberInfo& m) {
    const size_t size = bytes.size();
    if (size < kMemberFixedBytes || size > static_cast<size_t>(INT_MAX)) return 0;
    const uint8_t* p = bytes.data();
    uint32_t off = KeyAt(p) ^ kMemberBegin;  // the begin record's length is not read
    for (size_t i = 0; i < std::size(kMemberNumberKeys); ++i) {
        const uint8_t* record = p + kMemberNumbersAt + i * tal::RecordBytes(4);
        off |= static_cast<uint32_t>(KeyAt(record) ^ kMemberNumberKeys[i]) | (U32At(record + 2) ^ 4);
    }
    const uint8_t* name = p + kMemberNameAt;
    const uint32_t nameBytes = U32At(name + 2);
    if (off || KeyAt(name) != kMemberName || nameBytes > size - kMemberFixedBytes) return 0;
    const uint8_t* mapName = name + tal::RecordBytes(nameBytes);
    const uint32_t mapNameBytes = U32At(mapName + 2);
    if (KeyAt(mapName) != kMemberMapName || mapNameBytes > size - kMemberFixedBytes - nameBytes) return 0;
    const uint8_t* end = mapName + tal::RecordBytes(mapNameBytes);
    if (KeyAt(end) != kMemberEnd) return 0;  // nor is the end record's

    auto number = [p](size_t i) {
        return U32At(p + kMemberNumbersAt + i * tal::RecordBytes(4) + tal::kChunkRecordHeader);
    };
    m.valid = static_cast<int32_t>(number(0));
    m.accountId = number(1);
    m.characterId = number(2);
    m.role = static_cast<int32_t>(number(3));
    m.state = static_cast<int32_t>(number(4));
    m.colour = number(5);
    m.name.assign(tal::BoundedTextView({name + tal::kChunkRecordHeader, nameBytes}, kTextBuffer));
    m.mapName.assign(tal::BoundedTextView({mapName + tal::kChunkRecordHeader, mapNameBytes}, kTextBuffer));
    return kMemberFixedBytes + nameBytes + mapNameBytes;
}

std::vector<ChunkField> SocialFields(CGameState& s) {
    PartyLists& p = s.m_partyLists;
    return {
        {4010, &p.refuseInvitations},
        {4011, &s.m_worldBlock.mapHasProperty9},
        {4012, &p.setting},
        {4013, BufferedText{&p.texts[0], kTextBuffer}},
        {4014, BufferedText{&p.texts[1], kTextBuffer}},
    };
}

std::array<ItemList*, 13> ItemListsInOrder(ItemLists& l) {
    return {&l.inventory, &l.npcShop,         &l.purchase,     &l.spare,           &l.sell,
            &l.storage,   &l.cart,            &l.viewedVendingShop, &l.vendingMirror, &l.myVendingShop,
            &l.vendingPurchase, &l.shopMake,  &l.pendingPurchase};
}

std::array<TenSlotSet*, 6> ItemSetsInOrder(TenSlotSets& s) {
    return {&s.equipment, &s.viewedEquipment, &s.costume, &s.viewedCostume, &s.exchangeOffer,
            &s.partnerExchangeOffer};
}

bool IsItemListKey(uint16_t key) { return key >= kFirstItemList && key < kFirstItemList + 13; }
bool IsItemSetKey(uint16_t key) { return key >= kFirstItemSet && key < kFirstItemSet + 6; }

// A list record: its header, each entry's own group, then the length.
template <typename Entries>
void EncodeEntries(tal::ChunkRecordWriter& out, uint16_t key, const Entries& entries) {
    const size_t header = out.Size();
    out.Header(key, 0);
    for (const auto& entry : entries) {
        if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, PartyMemberInfo>)
            entry.EncodeReplay(out);
        else
            entry.WriteChunks(out);
    }
    out.PatchLength(header, static_cast<uint32_t>(out.Size() - header - tal::kChunkRecordHeader));
}

// Decodes a list value's nested groups, each whole, into a new list; stops at
// a group of another kind or after maxEntries. Null when a group is damaged.
template <typename Entry>
using EntryList = std::conditional_t<std::is_same_v<Entry, ItemInfo>, ItemList, std::list<Entry>>;

template <typename Entry>
std::optional<EntryList<Entry>> DecodeEntries(std::span<const uint8_t> value, uint16_t beginKey,
                                              size_t maxEntries = SIZE_MAX) {
    EntryList<Entry> entries;
    while (!value.empty() && entries.size() < maxEntries) {
        if (value.size() < tal::kChunkRecordHeader) return std::nullopt;
        if ((value[0] | value[1] << 8) != beginKey) break;
        int used;
        if constexpr (std::is_same_v<Entry, PartyMemberInfo>) {
            used = entries.emplace_back().DecodeReplay(value);
        } else if (const tal::ItemChunkForm form = tal::ItemChunkForm::Find(value); form.Bytes()) {
            entries.emplace_back(form);  // made once, not cleared and then filled
            used = static_cast<int>(form.Bytes());
        } else {
            used = entries.emplace_back().ReadChunks(value);
        }
        // A group is at least its begin record: the walk always moves on.
        if (used < static_cast<int>(tal::kChunkRecordHeader)) return std::nullopt;
        value = value.subspan(static_cast<size_t>(used));
    }
    return entries;
}

void CopyIntoSet(const ItemList& entries, TenSlotSet& set) {
    size_t slot = 0;
    for (const ItemInfo& item : entries) set[slot++] = item;
}

}  // namespace

void PartyMemberInfo::EncodeReplay(tal::ChunkRecordWriter& out) const {
    // The members are many: one room for the whole group.
    tal::ChunkRecordCursor c = out.Place(kMemberFixedBytes + name.size() + mapName.size());
    c.Empty(kMemberBegin);
    c.I32(kMemberValid, valid);
    c.U32(kMemberAccount, accountId);
    c.U32(kMemberCharacter, characterId);
    c.I32(kMemberRole, role);
    c.I32(kMemberState, state);
    c.U32(kMemberColour, colour);
    c.Text(kMemberName, name);
    c.Text(kMemberMapName, mapName);
    c.Empty(kMemberEnd);
}

int PartyMemberInfo::DecodeReplay(std::span<const uint8_t> bytes) {
    if (const size_t used = DecodeUsualMember(bytes, *this)) return static_cast<int>(used);
    return tal::replay::ReadFieldGroup(bytes, kMemberBegin, MemberFields(*this), [](uint16_t) {});
}

void CGameState::EncodeMemberList(tal::ChunkRecordWriter& out, uint16_t key, const std::list<PartyMemberInfo>& list) {
    EncodeEntries(out, key, list);
}

bool CGameState::DecodeMemberList(std::span<const uint8_t> value, std::list<PartyMemberInfo>& list) {
    auto entries = DecodeEntries<PartyMemberInfo>(value, kMemberBegin);
    if (!entries) return false;
    list.splice(list.end(), *entries);
    return true;
}

void CGameState::EncodeItemList(tal::ChunkRecordWriter& out, uint16_t key, const ItemList& list) {
    EncodeEntries(out, key, list);
}

void CGameState::EncodeItemSet(tal::ChunkRecordWriter& out, uint16_t key, const TenSlotSet& set) {
    EncodeEntries(out, key, set);
}

bool CGameState::DecodeItemList(std::span<const uint8_t> value, ItemList& list) {
    auto entries = DecodeEntries<ItemInfo>(value, kItemBegin);
    if (!entries) return false;
    list.splice(list.end(), *entries);
    return true;
}

bool CGameState::DecodeItemSet(std::span<const uint8_t> value, TenSlotSet& set) {
    auto entries = DecodeEntries<ItemInfo>(value, kItemBegin, set.size());
    if (!entries) return false;
    CopyIntoSet(*entries, set);
    return true;
}

std::vector<uint8_t> CGameState::WriteReplaySocial() const {
    CGameState& s = const_cast<CGameState&>(*this);  // only read through the table
    tal::ChunkRecordWriter out;
    out.Empty(kSocialBegin);
    for (const ChunkField& f : SocialFields(s)) tal::replay::WriteField(out, f);
    EncodeMemberList(out, kPartyList, m_partyLists.party);
    EncodeMemberList(out, kFriendList, m_partyLists.friends);
    out.Empty(kSocialBegin + 1);
    return out.Take();
}

int CGameState::ReadReplaySocial(std::span<const uint8_t> bytes) {
    tal::ChunkGroupReader group(bytes, kSocialBegin);
    if (!group.Valid()) return -1;
    // Every list is decoded before anything is applied: a damaged one
    // refuses the whole chunk.
    struct Step {
        tal::ChunkRecord record;
        std::list<PartyMemberInfo> members;
    };
    std::vector<Step> steps;
    tal::ChunkRecord record;
    while (group.Next(record)) {
        Step& step = steps.emplace_back(Step{record, {}});
        if (record.key != kPartyList && record.key != kFriendList) continue;
        auto members = DecodeEntries<PartyMemberInfo>(record.value, kMemberBegin);
        if (!members) return -1;
        step.members = std::move(*members);
    }
    const std::vector<ChunkField> fields = SocialFields(*this);
    for (Step& step : steps) {
        if (step.record.key == kPartyList)
            m_partyLists.party.splice(m_partyLists.party.end(), step.members);
        else if (step.record.key == kFriendList)
            m_partyLists.friends.splice(m_partyLists.friends.end(), step.members);
        else if (const ChunkField* f = tal::replay::FindField(fields, step.record.key))
            tal::replay::ApplyField(f->field, step.record.value);
    }
    return group.Result();
}

std::vector<uint8_t> CGameState::WriteReplayItems() const {
    CGameState& s = const_cast<CGameState&>(*this);  // only read below
    tal::ChunkRecordWriter out;
    size_t entries = 6 * 10;
    for (const ItemList* list : ItemListsInOrder(s.m_itemLists)) entries += list->size();
    out.Reserve(entries * kItemBytesGuess);
    out.Empty(kItemsBegin);
    out.I32(4701, m_exchangeMoney.own);
    out.I32(4702, m_exchangeMoney.partner);
    uint16_t key = kFirstItemList;
    for (const ItemList* list : ItemListsInOrder(s.m_itemLists)) EncodeItemList(out, key++, *list);
    key = kFirstItemSet;
    for (const TenSlotSet* set : ItemSetsInOrder(s.m_tenSlotSets)) EncodeItemSet(out, key++, *set);
    out.Empty(kItemsBegin + 1);
    return out.Take();
}

int CGameState::ReadReplayItems(std::span<const uint8_t> bytes) {
    tal::ChunkGroupReader group(bytes, kItemsBegin);
    if (!group.Valid()) return -1;
    struct Step {
        tal::ChunkRecord record;
        ItemList items;
    };
    std::vector<Step> steps;
    tal::ChunkRecord record;
    while (group.Next(record)) {
        Step& step = steps.emplace_back(Step{record, {}});
        const bool list = IsItemListKey(record.key), set = IsItemSetKey(record.key);
        if (!list && !set) continue;
        auto items = DecodeEntries<ItemInfo>(record.value, kItemBegin, set ? TenSlotSet().size() : SIZE_MAX);
        if (!items) return -1;
        step.items = std::move(*items);
    }
    const auto lists = ItemListsInOrder(m_itemLists);
    const auto sets = ItemSetsInOrder(m_tenSlotSets);
    for (Step& step : steps) {
        const uint16_t key = step.record.key;
        if (IsItemListKey(key)) {
            ItemList& list = *lists[key - kFirstItemList];
            list.splice(list.end(), step.items);
        } else if (IsItemSetKey(key)) {
            CopyIntoSet(step.items, *sets[key - kFirstItemSet]);
        } else if (key == 4701) {
            tal::OverlayInteger(m_exchangeMoney.own, step.record.value);
        } else if (key == 4702) {
            tal::OverlayInteger(m_exchangeMoney.partner, step.record.value);
        }
    }
    return group.Result();
}
