/*
 * Fills a game state with fixed, repeatable values, so that writing it out and reading it back can
 * be compared field by field. FillSampleGameState goes through the state block by block; small
 * helpers derive names, number sequences, party members, skills and items from an index or a seed.
 * Lists are emptied or replaced before they are filled, so a second call does not add to the
 * first. Fields that are not assigned here keep what the state already held. One item seed runs on
 * through the item lists and then the ten-slot sets, so inserting a list changes the items of all
 * that follow it.
 */
#include "SampleGameState.h"

#include "gamestate/CGameState.h"

#include <cstring>
#include <string>

namespace tal::tools {
namespace {

// Copies at most N - 1 characters after zeroing the whole field, so the last byte stays 0 and
// longer text is cut but still terminated.
template <size_t N>
void Name(std::array<char, N>& field, const char* text) {
    field.fill(0);
    std::strncpy(field.data(), text, N - 1);
}

// Fills the array with an arithmetic sequence: first 500 and step 7 give 500, 507, 514 and so on,
// so an entry shifted by one place is noticed.
template <size_t N>
void Count(std::array<int32_t, N>& values, int32_t first, int32_t step) {
    for (size_t i = 0; i < N; ++i) values[i] = first + static_cast<int32_t>(i) * step;
}

// The ids depend on n alone, so a friend and a party member with the same n differ only in the
// name, "Friend1" against "Member1". Entry 0 is the only one with role 0, and state is 1 for every
// third entry, starting with 0.
PartyMemberInfo Member(int n, bool isFriend) {
    PartyMemberInfo m;
    m.valid = 1;
    m.accountId = 2000100u + static_cast<uint32_t>(n);
    m.characterId = 150100u + static_cast<uint32_t>(n);
    m.name = (isFriend ? "Friend" : "Member") + std::to_string(n);
    m.mapName = n % 2 ? "frost_fild01.gat" : "vestmar.gat";
    m.role = n == 0 ? 0 : 1;
    m.state = n % 3 == 0 ? 1 : 0;
    m.colour = static_cast<uint32_t>(n % 12);
    return m;
}

CSkillInfo Skill(int id, int level) {
    CSkillInfo s;
    // Runs before the assignments so that the values set below are the ones that remain.
    s.InitLevelOne();
    s.m_id = id;
    // The remainders keep the fields in small ranges: id 8001 gives type 2, cost 31, range 1 and
    // upgradable 1.
    s.m_type = 1 + id % 4;
    s.m_level = level;
    s.m_spCost = 10 + id % 30;
    s.m_attackRange = 1 + id % 9;
    s.m_upgradable = id % 2;
    s.m_name = "SK_SAMPLE_" + std::to_string(id);
    return s;
}

}  // namespace

// Each optional field is switched on by its own divisor, so different seeds give different
// mixtures of set and empty fields. Seed 4 gives index 6, location 16, the same wear state, count
// 5, price 407 and item id 504, with no cards. Seed 30 has cards from 4030 up and the extra text
// "Smith30".
ItemInfo SampleItem(int seed) {
    ItemInfo item;
    item.type = seed % 20;
    // Either 0 or a single bit from 1 << 0 to 1 << 9.
    item.location = seed % 3 == 0 ? 0 : 1 << (seed % 10);
    item.index = 2 + seed;
    // Copies location, which must therefore be set first. A worn item needs a seed divisible by 4
    // but not by 3, such as 4 or 8; seed 12 has location 0 and so wear state 0 too.
    item.wearState = seed % 4 == 0 ? item.location : 0;
    item.count = 1 + seed % 30;
    item.price = 100 * seed + 7;
    item.secondPrice = 90 * seed + 3;
    for (int c = 0; c < ItemInfo::kCardSlots; ++c) item.cards[c] = seed % 5 == 0 ? 4000 + seed + c : 0;
    item.SetItemId(500 + seed);
    if (seed % 6 == 0) item.extraText = "Smith" + std::to_string(seed);
    // Only multiples of 7 are unidentified.
    item.identified = seed % 7 ? 1 : 0;
    item.damaged = seed % 11 == 0 ? 1 : 0;
    item.refine = seed % 10;
    item.bindWord = static_cast<uint16_t>(seed % 3);
    item.expireTime = seed % 9 == 0 ? 1700000000 + seed : 0;
    item.lookId = seed % 8 == 0 ? 30 + seed : 0;
    return item;
}

void FillSampleGameState(CGameState& s, const SampleSize& size) {
    IdentityState& id = s.m_identity;
    id.accountId = 2000001;
    id.characterId = 150001;
    id.word2 = 77;
    // 7.25 has an exact binary form, so it can be compared for equality after a round trip.
    id.statusFloat = 7.25f;
    id.job = 4008;
    // The parameters the status notices send; the other numbers stay 0.
    for (int n : {0, 3, 4, 5, 6, 7, 8, 9, 11, 12, 24, 25, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55})
        id.statusParams[static_cast<size_t>(n)] = 1000 + 3 * n;
    // The four experience values need more than 32 bits, so a path that cuts them to 32 bits loses
    // their upper part and shows.
    id.baseExp = 0x123456789LL;
    id.jobExp = 0x200000011LL;
    id.baseExpNext = 0x3000000AALL;
    id.jobExpNext = 0x4000000BBLL;
    id.guildSkillPoints = 5;
    id.skillListValues = {6, 8};
    Count(id.statusBase, 90, 1);
    Count(id.statusSent, 2, 1);
    Count(id.statusBonus, 11, 2);
    id.ammunitionIndex = 5;
    id.money = 1234567;
    id.lookUpdateValue = 33;
    Count(id.recordBlock.words, 300, 5);
    for (size_t r = 0; r < id.recordBlock.records.size(); ++r)
        for (size_t b = 0; b < id.recordBlock.records[r].size(); ++b)
            id.recordBlock.records[r][b] = static_cast<uint8_t>(r * 48 + b);
    id.lastFoundActor = 2000555;
    id.mountValue = 1;
    id.side = 2;
    id.partnerId = 150777;
    id.inventoryExpansion = 20;

    LooksAndSex& looks = s.m_looks;
    looks.selectionLook = 41;
    looks.own.hairStyle = 12;
    looks.own.weaponViewId = 1103;
    looks.own.leftHandViewId = 2101;
    looks.own.shieldViewId = 2;
    looks.own.bodyPalette = 3;
    looks.own.hairPalette = 4;
    looks.own.headgear = {101, 102, 103};
    looks.own.robe = 7;
    looks.own.bodyViewId2 = 9;
    // Differs from the job 4008 set in the identity block, so that mixing up the two fields is
    // noticed.
    looks.drawnJob = 4014;
    looks.drawnJobLooks = {61, 62};
    Count(looks.viewed.looks, 500, 7);
    Name(looks.viewed.name, "Mirelda");

    s.m_gameModeWords.inputStepValues = {1, 3};
    s.m_worldBlock.newWorldValues = {14, 15};
    s.m_worldBlock.mapChangeExtra = 4;
    s.m_worldBlock.mapHasProperty9 = 1;
    s.m_cartLimits = {12, 100, 4500, 8000};
    s.m_shopFlags.setupValues = {3, 12};
    s.m_shopFlags.ownShopTitle = "Fine wares at the gate";
    s.m_chatWindowMaps.sendMode = 2;
    s.m_chatWindowMaps.sendModeWord = 19;
    s.m_options.showGuildEmblem = 1;
    s.m_shortcutKeyMode = {1, 1, 0, 5};
    s.m_serverName = "Northwind";

    PartyLists& party = s.m_partyLists;
    party.settings = {1, 0, 1};
    party.refuseInvitations = 1;
    party.setting = 2;
    party.texts = {"Crag Walkers", "Leader Mirelda"};
    // Emptied first, since the loops below only append.
    party.party.clear();
    party.friends.clear();
    for (size_t i = 0; i < size.partyMembers; ++i) party.party.push_back(Member(static_cast<int>(i), false));
    for (size_t i = 0; i < size.friends; ++i) party.friends.push_back(Member(static_cast<int>(i), true));

    s.m_exchangeMoney = {5000, 7000};
    // Never reset further down, so no two items share a seed. With the default sizes the inventory
    // takes 1 to 40, the twelve other lists 41 to 76, and the first equipment slot gets 77.
    int seed = 1;
    ItemLists& lists = s.m_itemLists;
    // Replaces every list at once, dropping items from an earlier fill.
    lists = ItemLists{};
    for (size_t i = 0; i < size.inventory; ++i) lists.inventory.push_back(SampleItem(seed++));
    for (ItemList* list : {&lists.npcShop, &lists.purchase, &lists.spare, &lists.sell, &lists.storage, &lists.cart,
                           &lists.viewedVendingShop, &lists.vendingMirror, &lists.myVendingShop,
                           &lists.vendingPurchase, &lists.shopMake, &lists.pendingPurchase})
        for (size_t i = 0; i < size.otherListItems; ++i) list->push_back(SampleItem(seed++));
    for (TenSlotSet* set : {&s.m_tenSlotSets.equipment, &s.m_tenSlotSets.viewedEquipment, &s.m_tenSlotSets.costume,
                            &s.m_tenSlotSets.viewedCostume, &s.m_tenSlotSets.exchangeOffer,
                            &s.m_tenSlotSets.partnerExchangeOffer})
        for (size_t slot = 0; slot < set->size(); ++slot)
            (*set)[slot] = slot % 3 == 2 ? ItemInfo() : SampleItem(seed++);

    CompanionBlocks& c = s.m_companions;
    c.homun.id = 3001;
    Name(c.homun.name, "Pip");
    // The four companions' sequences start at 20, 200, 400 and 600, so values read from the wrong
    // block stand out.
    Count(c.homun.values, 20, 3);
    c.merc.id = 3002;
    Name(c.merc.name, "Brannoc");
    Count(c.merc.values, 200, 3);
    c.third.id = 3003;
    c.third.value = 17;
    Name(c.third.name, "Wisp");
    Count(c.third.values, 400, 3);
    c.fourth.id = 3004;
    Count(c.fourth.values, 600, 3);

    s.m_memorialDungeon.state = 1;
    s.m_memorialDungeon.values = {2, 3, 4, 5};
    s.m_memorialDungeon.name = "Old Mine Depths";
    s.m_memorialDungeon.shownValues = {60, 61, 62};

    for (size_t i = 0; i < s.m_skillShortcuts.bar0.size(); ++i)
        s.m_skillShortcuts.bar0[i] = {static_cast<uint8_t>(i % 2), static_cast<uint32_t>(i % 4 ? 100 + i : 0),
                                      static_cast<uint16_t>(i % 10)};
    s.m_skillShortcuts.bar0Extra = {ShortcutSlot{1, 28, 10}, ShortcutSlot{0, 501, 3}};

    SkillLists& skills = s.m_skillLists;
    skills.playerSkills.m_skills.clear();
    // Ids start at 1 and levels run from 1 to 10 and then start over, so the eleventh skill has id
    // 11 and level 1.
    for (size_t i = 0; i < size.skills; ++i)
        skills.playerSkills.m_skills.push_back(Skill(static_cast<int>(i + 1), 1 + static_cast<int>(i % 10)));
    // Assignment replaces the old contents, so these two lists need no clearing. Their lengths are
    // fixed and do not follow SampleSize.
    skills.homunSkills = {Skill(8001, 3), Skill(8002, 5)};
    skills.mercSkills = {Skill(8201, 1)};
}

}  // namespace tal::tools
