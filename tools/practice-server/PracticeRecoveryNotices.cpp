/*
 * Builds packets for recovery, casts, warp choices, party news and item use, in the older or newer
 * form the map speaks. Some functions answer a chat word with a ScenarioReply, the others turn
 * values from the caller into the bytes of one packet. Resting is the one that changes the
 * character; the rest read the player and write. A word that lacks what it needs, such as a
 * character or a casting neighbour, gets an empty reply.
 */
#include "PracticeRecoveryNotices.h"

#include "SampleMap.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <climits>

namespace tal::practice {
namespace {

constexpr size_t kRecoveryNameBytes = 24;
constexpr size_t kMapBytes = 16;
constexpr size_t kWarpBytes = 16;
constexpr uint8_t kMemberOnLine = 0;
constexpr uint16_t kWarpChoiceValue = 1;

}  // namespace

// The older form has 16 bits for the amount, so it is clamped before the cast: 40000 goes out as
// 32767, where a bare cast would turn it negative. The newer form carries it whole.
std::vector<uint8_t> BuildRecovery(bool older, uint16_t kind, int32_t amount) {
    tal::ByteWriter w;
    w.U16(older ? kRecoveryOld : kRecovery);
    w.U16(kind);
    if (older)
        w.I16(static_cast<int16_t>(std::clamp<int32_t>(amount, SHRT_MIN, SHRT_MAX)));
    else
        w.I32(amount);
    return w.Bytes();
}

std::vector<uint8_t> BuildItemPendingCleared(uint16_t index) {
    tal::ByteWriter w;
    w.U16(kItemPendingCleared);
    w.U16(index);
    w.U16(0);  // not read
    return w.Bytes();
}

ScenarioReply Rest(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    ScenarioReply reply;
    tal::net::CharacterRecord* c = player.character;
    // A fallen character rises at the save point, not by resting.
    if (!c || player.dead) return reply;
    // The gain must be worked out before the values are filled below, or it would come out as 0.
    // With 40 of 100 HP it is 60; HP below 0 counts as 0, and HP above the maximum gives 0 rather
    // than a negative gain.
    const int32_t hp = std::max(0, c->maxHp - std::max(0, c->hp));
    const int32_t sp = std::max(0, c->maxSp - std::max<int32_t>(0, c->sp));
    c->hp = c->maxHp;
    c->sp = c->maxSp;
    reply.toPlayer.push_back(BuildRecovery(player.olderForms, kRecoveryHp, hp));
    reply.toPlayer.push_back(BuildRecovery(player.olderForms, kRecoverySp, sp));
    return reply;
}

ScenarioReply NeighbourCast(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    ScenarioReply reply;
    // 0 stands for no neighbour casting, and then the map hears nothing.
    if (player.castingNeighbour == 0) return reply;
    tal::ByteWriter w;
    w.U16(player.olderForms ? kCastNoticeOld : kCastNotice);
    w.U32(player.castingNeighbour);
    w.U32(player.accountId);
    w.U16(static_cast<uint16_t>(player.x));
    w.U16(static_cast<uint16_t>(player.y));
    w.U16(kNeighbourCastSkill);
    w.U32(0);  // property
    w.U32(kNeighbourCastMs);
    if (!player.olderForms) w.U8(0);  // not quiet
    // Goes to the map rather than to the speaker alone, who is the target of the cast. The packet
    // is 24 bytes in the older form and 25 in the newer.
    reply.toMap.push_back(w.Bytes());
    return reply;
}

ScenarioReply WarpChoice(ScenarioPlayer&, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kWarpChoice);
    // Maps by their ground files, as the lists of warps name them.
    const std::vector<std::string> names{"sample.gat", std::string(tal::tools::kSampleSecondMap) + ".gat"};
    // The 6 is id, length and choice value; two names of 16 bytes make it 6 + 32 = 38.
    w.U16(static_cast<uint16_t>(6 + kWarpBytes * names.size()));
    w.U16(kWarpChoiceValue);
    for (const std::string& name : names) w.FixedString(name, kWarpBytes);
    return {{w.Bytes()}, {}};
}

// Sends two packets about the speaker: the full member record, then the on-line state, both with
// the same account id and state value. The role makes the newer record 89 bytes against 85 in the
// compact one.
ScenarioReply PartyNews(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    ScenarioReply reply;
    const tal::net::CharacterRecord* c = player.character;
    if (!c) return reply;
    tal::ByteWriter w;
    w.U16(player.olderForms ? kPartyMemberCompact : kPartyMember);
    w.U32(player.accountId);
    w.U32(player.charId);
    if (!player.olderForms) w.I32(0);  // the role: the speaker leads
    w.U16(static_cast<uint16_t>(c->job));
    w.U16(static_cast<uint16_t>(c->baseLevel));
    w.Zeros(4);
    w.U8(kMemberOnLine);
    w.FixedString(c->name + "'s party", kRecoveryNameBytes);
    w.FixedString(c->name, kRecoveryNameBytes);
    w.FixedString(player.mapName + ".gat", kMapBytes);
    w.U8(0);
    w.U8(0);
    reply.toPlayer.push_back(w.Bytes());
    tal::ByteWriter state;
    state.U16(kPartyMemberState);
    state.U32(player.accountId);
    state.U8(kMemberOnLine);
    reply.toPlayer.push_back(state.Bytes());
    return reply;
}

ScenarioReply ActionCheck(ScenarioPlayer&, ScenarioMemory&, const std::string& argument) {
    // "!actioncheck" refuses (result 1); "!actioncheck 2" the other refusal.
    const uint16_t result = argument == "2" ? 2 : 1;
    tal::ByteWriter w;
    w.U16(kActionResult);
    w.U16(result);
    return {{w.Bytes()}, {}};
}

std::vector<uint8_t> BuildOwnItemUsedOld(const tal::net::ItemUsed& used) {
    tal::ByteWriter w;
    w.U16(kOwnItemUsedOld);
    w.U16(used.index);
    w.I16(used.remaining);
    w.U8(used.success);
    return w.Bytes();
}

// No member count is written, so it shows only in the length: 28 bytes of head and 50 for each
// member, 128 for two. An empty list leaves just the head with the party's name.
std::vector<uint8_t> BuildOlderPartyList(const std::string& partyName, const std::vector<tal::net::PartyListMember>& members) {
    tal::ByteWriter w;
    w.U16(kPartyListOld);
    w.U16(0);
    w.FixedString(partyName, kRecoveryNameBytes);
    for (const tal::net::PartyListMember& m : members) {
        w.U32(m.accountId);
        w.FixedString(m.name, kRecoveryNameBytes);
        w.FixedString(m.mapName, kMapBytes);
        w.U8(m.role);
        w.U8(m.state);
        w.U16(m.job);
        w.U16(m.baseLevel);
    }
    return w.Framed();
}

}  // namespace tal::practice
