// The replay's status chunks: identity, levels, status values and looks
// (chunk 3, group 1000), stat bonuses, weight, HP and SP and the server name
// (chunk 4, group 2000).
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/ReplayChunkFields.h"

namespace {

using tal::replay::BlockOf;
using tal::replay::ChunkField;
using tal::replay::ExactText;
using tal::replay::LowHalf;
using tal::replay::WordPair;

constexpr uint16_t kStatusBegin = 1000;
constexpr uint16_t kGroup2000Begin = 2000;
// Named because ReadReplayGroup2000 compares against it; the neighbouring keys appear in the
// tables alone.
constexpr uint16_t kMountKey = 2039;

// Status parameters 41 to 54 in the order keys 1036 to 1049 carry them.
constexpr int kLaterParams[] = {53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49, 50, 52, 51};

// Builds the table that both directions of chunk 3 share. Each entry ties a key to the address of
// a live member: the writer takes the value from there and the reader stores into it, so the
// pointers hold only while the state object lives. The keys run without a gap from 1010 to 1101,
// which makes 92 entries, within the 128 reserved.
std::vector<ChunkField> StatusFields(CGameState& s) {
    IdentityState& id = s.m_identity;
    OwnLooks& own = s.m_looks.own;
    // Hands out the address and not the value, so that a read can store into the parameter.
    auto param = [&id](int n) { return &id.statusParams[static_cast<size_t>(n)]; };
    std::vector<ChunkField> f = {
        {1010, &id.accountId},   {1011, &id.characterId},     {1012, &id.word2},
        {1013, &id.statusFloat}, {1014, &id.job},             {1015, &id.baseExp},
        {1016, param(11)},       {1017, param(9)},            {1018, &id.baseExpNext},
        {1019, param(55)},       {1020, param(12)},           {1021, &id.guildSkillPoints},
        {1022, &id.skillListValues[0]}, {1023, &id.skillListValues[1]},
    };
    f.reserve(128);  // room for the whole table: it is made on every write and read
    // Six keys for each array: statusBase takes 1024 to 1029 and statusSent 1030 to 1035.
    for (uint16_t i = 0; i < 6; ++i) f.push_back({static_cast<uint16_t>(1024 + i), &id.statusBase[i]});
    for (uint16_t i = 0; i < 6; ++i) f.push_back({static_cast<uint16_t>(1030 + i), &id.statusSent[i]});
    // The key counts up along kLaterParams: 1036 carries parameter 53, 1037 parameter 41, and the
    // fourteenth entry lands on 1049. One more entry there would collide with 1050 in the next
    // block.
    uint16_t key = 1036;
    for (int n : kLaterParams) f.push_back({key++, param(n)});
    // Key 1061 carries two view ids in one record, so the weapon and the left hand are saved and
    // restored together.
    const std::vector<ChunkField> more = {
        {1050, &id.ammunitionIndex},
        {1051, &id.money},
        {1052, param(0)},
        {1053, param(4)},
        {1054, LowHalf{&id.jobExpNext}},
        {1055, LowHalf{&id.jobExp}},
        {1056, param(3)},
        {1057, &s.m_gameModeWords.inputStepValues[0]},
        {1058, &s.m_gameModeWords.inputStepValues[1]},
        {1059, &s.m_looks.selectionLook},
        {1060, &own.hairStyle},
        {1061, WordPair{&own.weaponViewId, &own.leftHandViewId}},
        {1062, &own.shieldViewId},
        {1063, &own.bodyPalette},
        {1064, &own.hairPalette},
        {1065, &own.headgear[0]},
        {1066, &own.headgear[1]},
        {1067, &own.headgear[2]},
        {1068, &s.m_looks.drawnJobLooks[0]},
        {1069, &s.m_looks.drawnJobLooks[1]},
        {1070, &s.m_looks.drawnJob},
        {1071, &own.robe},
    };
    f.insert(f.end(), more.begin(), more.end());
    // Nine looks fill 1072 to 1080, right up to the name at 1081; a tenth would need a renumbering
    // of what follows.
    for (uint16_t i = 0; i < 9; ++i) f.push_back({static_cast<uint16_t>(1072 + i), &s.m_looks.viewed.looks[i]});
    const std::vector<ChunkField> rest = {
        {1081, BlockOf(s.m_looks.viewed.name)},
        {1082, &id.side},
        {1083, &s.m_worldBlock.newWorldValues[0]},
        {1084, &s.m_worldBlock.newWorldValues[1]},
        {1085, &s.m_worldBlock.mapChangeExtra},
        {1086, &s.m_cartLimits.count},
        {1087, &s.m_cartLimits.maxCount},
        {1088, &s.m_cartLimits.weight},
        {1089, &s.m_cartLimits.maxWeight},
        {1090, &s.m_shopFlags.setupValues[0]},
        {1091, &s.m_shopFlags.setupValues[1]},
        {1092, &s.m_chatWindowMaps.sendMode},
        {1093, &s.m_chatWindowMaps.sendModeWord},
        {1094, &s.m_partyLists.settings[0]},
        {1095, &s.m_partyLists.settings[1]},
        {1096, &s.m_partyLists.settings[2]},
        {1097, ExactText{&s.m_shopFlags.ownShopTitle}},
        {1098, &s.m_options.showGuildEmblem},
        {1099, &id.partnerId},
        {1100, &own.bodyViewId2},
        {1101, &id.inventoryExpansion},
    };
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
}

// The shared table of chunk 4, built in the same way: its keys run from 2010 to 2039, 30 entries
// in all.
std::vector<ChunkField> Group2000Fields(CGameState& s) {
    IdentityState& id = s.m_identity;
    auto param = [&id](int n) { return &id.statusParams[static_cast<size_t>(n)]; };
    std::vector<ChunkField> f;
    f.reserve(64);  // room for the whole table
    for (uint16_t i = 0; i < 6; ++i) f.push_back({static_cast<uint16_t>(2010 + i), &id.statusBonus[i]});
    f.push_back({2016, &id.lookUpdateValue});
    f.push_back({2017, param(24)});
    f.push_back({2018, param(25)});
    // The record block is spread over two runs of five keys: words[0] to words[4] are 2019 to
    // 2023, and records[0] to records[4] are 2024 to 2028.
    for (uint16_t i = 0; i < 5; ++i) f.push_back({static_cast<uint16_t>(2019 + i), &id.recordBlock.words[i]});
    for (uint16_t i = 0; i < 5; ++i)
        f.push_back({static_cast<uint16_t>(2024 + i), BlockOf(id.recordBlock.records[i])});
    const std::vector<ChunkField> rest = {
        {2029, param(5)},
        {2030, param(6)},
        {2031, param(7)},
        {2032, param(8)},
        {2033, &id.lastFoundActor},
        {2034, &s.m_shortcutKeyMode.on},
        {2035, &s.m_shortcutKeyMode.toggled},
        {2036, &s.m_shortcutKeyMode.suspended},
        {2037, &s.m_shortcutKeyMode.afterSuspended},
        {2038, ExactText{&s.m_serverName}},
        {kMountKey, &id.mountValue},
    };
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
}

}  // namespace

// The writers only read through the tables.
std::vector<uint8_t> CGameState::WriteReplayStatus() const {
    // One table serves both directions, so its pointers are not const and this const method has to
    // cast. WriteFieldGroup must therefore not store through them.
    return tal::replay::WriteFieldGroup(kStatusBegin, StatusFields(const_cast<CGameState&>(*this)));
}

int CGameState::ReadReplayStatus(std::span<const uint8_t> bytes) {
    // Nothing more is done for a single key once this group's fields are read, hence the empty
    // callback.
    return tal::replay::ReadFieldGroup(bytes, kStatusBegin, StatusFields(*this), [](uint16_t) {});
}

std::vector<uint8_t> CGameState::WriteReplayGroup2000() const {
    return tal::replay::WriteFieldGroup(kGroup2000Begin, Group2000Fields(const_cast<CGameState&>(*this)));
}

int CGameState::ReadReplayGroup2000(std::span<const uint8_t> bytes) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    // The mount needs more than its stored value: the host has to apply it. The callback takes it
    // from m_identity, so it relies on the field being filled in before the callback runs.
    const int result = tal::replay::ReadFieldGroup(bytes, kGroup2000Begin, Group2000Fields(*this), [&](uint16_t key) {
        if (key == kMountKey) host.ApplyPlayerMount(m_identity.mountValue);
    });
    // Done once after the whole group instead of per key, and left out when the read reports a
    // negative result.
    if (result >= 0) RefreshEquipWindows();
    return result;
}
