// The compact guild member records: the whole list and one member, without
// memo and name, with a third value.
#include "contents/names/CPlayerNameDictionary.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/GuildRecords.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SocialPackets.h"
#include "ui/framework/UIWindowMgr.h"

namespace tal::packets {
namespace {

// Turns the two compact roster packets into entries of the shared guild roster, and keeps the
// guild chat log. A handler checks the least length and passes the raw packet to a CGameMode
// method, which reads each record through ReadCompactMember, adds it, then computes the shares and
// refreshes the guild windows. The list packet replaces the members, while the single-member
// packet acts only on a roster already marked loaded.
constexpr int kRosterListHeader = 4;
// The one record starts at offset 2, so this is 2 + 34 bytes.
constexpr int kRosterMemberSize = 36;

bool ReadCompactMember(ByteReader& r, GuildMemberInfo& member) {
    ReadGuildMemberCore(r, member);
    member.extra = r.I32();
    return r.Ok();
}

bool OnRosterList(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kRosterListHeader) return false;
    mode.OnGuildRosterList(packet, length);
    return true;
}

bool OnRosterMember(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < kRosterMemberSize) return false;
    mode.OnGuildRosterMember(packet, length);
    return true;
}

}  // namespace

void AddGuildRosterHandlers(PacketTable& table) {
    table.Add(0x0AA5, OnRosterList);
    table.Add(0x0AA6, OnRosterMember);
}

}  // namespace tal::packets

void CGameMode::OnGuildRosterList(const uint8_t* packet, int length) {
    using namespace tal::packets;
    const int count = RecordCount(length, kRosterListHeader, kGuildCompactRecordSize);
    const CGameState& state = GetGameState();
    GuildRoster& roster = GetGuildRoster();
    roster.memberCount = count;
    roster.ClearMembers();
    for (int i = 0; i < count; ++i) {
        // Each record gets a reader at its own offset: with i = 2 it starts at 4 + 2 * 34 = 72.
        tal::ByteReader r = ReaderAt(packet, length, kRosterListHeader + static_cast<size_t>(i) * kGuildCompactRecordSize);
        GuildMemberInfo member;
        if (!ReadCompactMember(r, member)) break;
        // Other members' names come with later notices.
        if (static_cast<uint32_t>(member.characterId) == state.m_identity.characterId) member.name = state.GetCharName();
        roster.AddMember(member);
    }
    // Runs once, after the loop, so that the shares are worked out over the whole new list.
    roster.ComputeShares();
    UIWindowMgr::GetInstance().RefreshGuildWindows();
}

void CGameMode::OnGuildRosterMember(const uint8_t* packet, int length) {
    using namespace tal::packets;
    GuildRoster& roster = GetGuildRoster();
    // Until the roster is marked loaded a single member is dropped, yet the packet still counts as
    // handled.
    if (!roster.loaded) return;
    tal::ByteReader r = ReaderAt(packet, length, 2);
    GuildMemberInfo member;
    if (!ReadCompactMember(r, member)) return;
    member.name = GuildKnownName(static_cast<uint32_t>(member.characterId));
    roster.AddMember(member);
    roster.ComputeShares();
    UIWindowMgr::GetInstance().RefreshGuildWindows();
}

void CGameMode::LogGuildChat(const std::string& text) {
    // The newest line goes to the back, and the oldest leave from the front until the limit holds.
    guildChatLog.push_back(text);
    while (guildChatLog.size() > kMaxGuildChatLog) guildChatLog.pop_front();
}
