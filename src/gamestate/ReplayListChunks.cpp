// The replay's list chunks: the party and friend lists with the party
// settings (chunk 7, group 4000), and every item list and ten-slot item set
// (chunk 8, group 4500). A list value nests one group per entry: a member
// is group 251 ... 252, an item the item record's own group 281 ... 282.
#include "gamestate/CGameState.h"
#include "gamestate/ReplayChunkFields.h"

#include <array>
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

std::vector<ChunkField> MemberFields(PartyMemberInfo& m) {
    return {
        {253, &m.valid},  {254, &m.accountId}, {255, &m.characterId},
        {258, &m.role},   {259, &m.state},     {260, &m.colour},
        {256, BufferedText{&m.name, kTextBuffer}}, {257, BufferedText{&m.mapName, kTextBuffer}},
    };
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

uint16_t SocialNestedBegin(uint16_t key) { return key == kPartyList || key == kFriendList ? kMemberBegin : 0; }

bool IsItemListKey(uint16_t key) { return key >= kFirstItemList && key < kFirstItemList + 13; }
bool IsItemSetKey(uint16_t key) { return key >= kFirstItemSet && key < kFirstItemSet + 6; }
uint16_t ItemsNestedBegin(uint16_t key) { return IsItemListKey(key) || IsItemSetKey(key) ? kItemBegin : 0; }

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

}  // namespace

void PartyMemberInfo::EncodeReplay(tal::ChunkRecordWriter& out) const {
    out.Empty(kMemberBegin);
    for (const ChunkField& f : MemberFields(const_cast<PartyMemberInfo&>(*this))) tal::replay::WriteField(out, f);
    out.Empty(kMemberEnd);
}

int PartyMemberInfo::DecodeReplay(std::span<const uint8_t> bytes) {
    return tal::replay::ReadFieldGroup(bytes, kMemberBegin, MemberFields(*this), [](uint16_t) {});
}

void CGameState::EncodeMemberList(tal::ChunkRecordWriter& out, uint16_t key, const std::list<PartyMemberInfo>& list) {
    EncodeEntries(out, key, list);
}

bool CGameState::DecodeMemberList(std::span<const uint8_t> value, std::list<PartyMemberInfo>& list) {
    std::vector<std::span<const uint8_t>> groups;
    if (!tal::SplitNestedGroups(value, kMemberBegin, groups)) return false;
    for (std::span<const uint8_t> group : groups) list.emplace_back().DecodeReplay(group);
    return true;
}

void CGameState::EncodeItemList(tal::ChunkRecordWriter& out, uint16_t key, const ItemList& list) {
    EncodeEntries(out, key, list);
}

void CGameState::EncodeItemSet(tal::ChunkRecordWriter& out, uint16_t key, const TenSlotSet& set) {
    EncodeEntries(out, key, set);
}

bool CGameState::DecodeItemList(std::span<const uint8_t> value, ItemList& list) {
    std::vector<std::span<const uint8_t>> groups;
    if (!tal::SplitNestedGroups(value, kItemBegin, groups)) return false;
    for (std::span<const uint8_t> group : groups) list.emplace_back().ReadChunks(group);
    return true;
}

bool CGameState::DecodeItemSet(std::span<const uint8_t> value, TenSlotSet& set) {
    std::vector<std::span<const uint8_t>> groups;
    if (!tal::SplitNestedGroups(value, kItemBegin, groups)) return false;
    for (size_t slot = 0; slot < groups.size() && slot < set.size(); ++slot) {
        ItemInfo item;
        item.ReadChunks(groups[slot]);
        set[slot] = item;
    }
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
    if (!group.Valid() || !tal::replay::NestedListsIntact(group, SocialNestedBegin)) return -1;
    const std::vector<ChunkField> fields = SocialFields(*this);
    tal::ChunkRecord record;
    while (group.Next(record)) {
        if (record.key == kPartyList)
            DecodeMemberList(record.value, m_partyLists.party);
        else if (record.key == kFriendList)
            DecodeMemberList(record.value, m_partyLists.friends);
        else if (const ChunkField* f = tal::replay::FindField(fields, record.key))
            tal::replay::ApplyField(f->field, record.value);
    }
    return group.Result();
}

std::vector<uint8_t> CGameState::WriteReplayItems() const {
    CGameState& s = const_cast<CGameState&>(*this);  // only read below
    tal::ChunkRecordWriter out;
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
    if (!group.Valid() || !tal::replay::NestedListsIntact(group, ItemsNestedBegin)) return -1;
    const auto lists = ItemListsInOrder(m_itemLists);
    const auto sets = ItemSetsInOrder(m_tenSlotSets);
    tal::ChunkRecord record;
    while (group.Next(record)) {
        if (IsItemListKey(record.key))
            DecodeItemList(record.value, *lists[record.key - kFirstItemList]);
        else if (IsItemSetKey(record.key))
            DecodeItemSet(record.value, *sets[record.key - kFirstItemSet]);
        else if (record.key == 4701)
            tal::OverlayInteger(m_exchangeMoney.own, record.value);
        else if (record.key == 4702)
            tal::OverlayInteger(m_exchangeMoney.partner, record.value);
    }
    return group.Result();
}
