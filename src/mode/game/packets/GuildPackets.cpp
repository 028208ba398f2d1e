// The guild notices: basic data, information, emblem, members, positions,
// relations, expelled members, the notice, guild chat, leaving and the
// results of guild requests, all on the game state's guild roster.
#include "actor/CPlayer.h"
#include "contents/emblem/CGuildMgr.h"
#include "contents/names/CPlayerNameDictionary.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/GuildRecords.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SocialPackets.h"
#include "script/MsgStr.h"
#include "ui/controls/text/MannerFilter.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <algorithm>

namespace tal::packets {

// Takes 30 bytes in wire order: two 32-bit ids, five 16-bit words, then three 32-bit values. It
// does not check the reader itself; the callers go on to read the memo and name and then test
// r.Ok() once for the whole record.
void ReadGuildMemberCore(ByteReader& r, GuildMemberInfo& member) {
    member.accountId = r.I32();
    member.characterId = r.I32();
    member.headStyle = r.I16();
    member.headColour = r.I16();
    member.sex = r.I16();
    member.job = r.I16();
    member.level = r.I16();
    member.tributeExp = r.I32();
    member.online = r.I32();
    member.positionId = r.I32();
}

// The player's own id is answered from the game state, so the player's own row does not depend on
// the name dictionary. Any other id goes through GuildKnownName and may come back as the nameless
// text.
std::string GuildMemberName(uint32_t characterId) {
    const CGameState& state = GetGameState();
    if (characterId == state.m_identity.characterId) return state.GetCharName();
    return GuildKnownName(characterId);
}

std::string GuildKnownName(uint32_t characterId) {
    // Asking is what requests an unknown name; until it comes the roster
    // keeps its own nameless text, which the arriving name replaces.
    const std::string name = GetPlayerName(characterId);
    // Both tests are needed: whatever GetPlayerName returns for an id the dictionary lacks is
    // ignored, and so is an empty name it does hold.
    return CPlayerNameDictionary::GetInstance().HasName(characterId) && !name.empty() ? name
                                                                                    : GuildRoster::NamelessName();
}

// Masks a copy, since the text is taken by value. OnGuildNotice relies on this to keep the
// original in the roster while it prints the masked form.
std::string GuildFiltered(std::string text) {
    CMannerFilter::GetInstance().MaskIfForbidden(text);
    return text;
}

// Does nothing while there is no world or no player actor. A guild id of 0 or below means no guild
// and clears the emblem id, which is how GuildPlayerDeparted uses it with 0, 0.
void SetPlayerGuildInfo(CGameMode& mode, int32_t guildId, int32_t emblemId) {
    CPlayer* player = mode.world ? mode.world->GetPlayer() : nullptr;
    if (!player) return;
    if (guildId > 0)
        player->SetEmblem(guildId, emblemId);
    else
        player->SetEmblemId(0);
}

namespace {

constexpr int kGuildWindow = 59;
constexpr int kGuildInfoWindow = 60;
constexpr int kGuildMemberWindow = 61;
constexpr int kGuildJoinWindow = 70;
constexpr int kGuildAllyWindow = 72;
constexpr int kGuildHelperWindow = 212;
constexpr int kGuildCreateWindow = 213;
constexpr int kGuildTipWindow = 214;
constexpr int kGuildChannel = 4;
// Colours hold red in the lowest byte, then green, then blue. So 0x0000FF is red, 0xFFFF is red
// with green, giving yellow, and 0xFFFF00 is green with blue, giving cyan.
constexpr uint32_t kGuildRed = 0x0000FF;
constexpr uint32_t kGuildYellow = 0xFFFF;
constexpr uint32_t kGuildCyan = 0xFFFF00;
constexpr uint32_t kGuildChatColour = 0xB4FFB4;
constexpr uint32_t kGuildNoticeColour = 0x0064FFFF;
// Both limits count the whole packet, its 4-byte header included: 5 means at least one byte of
// text, 365 at most 361.
constexpr int kGuildChatMin = 5;
constexpr int kGuildChatMax = 365;
// A server could add relations without end; past this many one is refused.
constexpr size_t kGuildMaxRelations = 256;
// These go to the game mode through GuildModeMsg. 107 carries 3 and then 1 around the first load,
// 140 a pointer to a name and the online value, 171 an account id, and 172 just a 0.
constexpr int kGuildModeRosterLoaded = 107;
constexpr int kGuildModeMemberSeen = 140;
constexpr int kGuildModeMemberOffline = 171;
constexpr int kGuildModeGuildLeft = 172;

// Sends the line as message 1 of the window manager. The channel defaults to the guild's; notices
// meant for channel 0 have to pass it.
void GuildChatLine(const std::string& text, uint32_t colour, int channel = kGuildChannel) {
    UIWindowMgr::GetInstance().SendMsg(1, text, colour, channel);
}

void GuildRefresh() { UIWindowMgr::GetInstance().RefreshGuildWindows(); }

// The arguments are pointer-sized because GuildTellMemberState passes the address of a string in
// the first. That string is a local of the caller, so a receiver may use it only during the call.
void GuildModeMsg(CGameMode& mode, int message, intptr_t a, intptr_t b = 0) {
    static_cast<CMode&>(mode).SendMsg(message, a, b, 0, 0);
}

bool IsPlayerCharacter(uint32_t characterId) { return characterId == GetGameState().m_identity.characterId; }

// 0x016C.
bool OnGuildBasic(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t guildId = r.I32();
    const int32_t emblemId = r.I32();
    const uint32_t modeBits = r.U32();
    const uint8_t isMaster = r.U8();
    // The fields read end at byte 15, but anything shorter than 43 bytes is refused as well. The
    // test comes before the first write, so a bad packet leaves the roster unchanged.
    if (!r.Ok() || length < 43) return false;
    GuildRoster& roster = GetGuildRoster();
    roster.guildId = guildId;
    roster.emblemId = emblemId;
    // Bit 0 is the right to invite and bit 4 the right to banish. With 0x10 the first gives 0 and
    // the second (0x10 >> 4) & 1 = 1, so the player may banish but not invite.
    roster.mayInvite = modeBits & 1;
    roster.mayBanish = (modeBits >> 4) & 1;
    roster.isMaster = isMaster;
    SetPlayerGuildInfo(mode, guildId, emblemId);
    // Runs for the first packet only, as long as loaded stays set. The message with 3 goes out
    // while the flag is still false, the one with 1 after it is true. Until then
    // OnGuildMemberAdded drops new members and GuildMemberDeparted leaves the member list alone.
    if (!roster.loaded) {
        GuildModeMsg(mode, kGuildModeRosterLoaded, 3);
        roster.loaded = true;
        GuildModeMsg(mode, kGuildModeRosterLoaded, 1);
    }
    return true;
}

// 0x0150 (form 0) and 0x0A84 (form 1).
bool OnGuildInformation(CGameMode&, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t guildId = r.I32();
    int32_t values[9];
    // The loop order is the packet order, and the indexes below depend on it: values[0] is the
    // level, values[4] the experience, values[8] the second guild value.
    for (int32_t& v : values) v = r.I32();
    const int32_t emblemId = r.I32();
    const std::string guildName = r.FixedString(kGuildNameBytes);
    std::string masterName;
    std::string territory;
    uint32_t masterCharacterId = 0;
    // The two forms part here: form 0 names the master and has a 16-byte territory, form 1 has a
    // 20-byte territory followed by the master's character id.
    if (form == 0) {
        masterName = r.FixedString(kGuildNameBytes);
        territory = r.FixedString(16);
    } else {
        territory = r.FixedString(20);
        masterCharacterId = r.U32();
    }
    // Everything has been read into locals up to here, so a packet that ends early changes nothing
    // in the roster.
    if (!r.Ok()) return false;

    GuildRoster& roster = GetGuildRoster();
    const CGameState& state = GetGameState();
    roster.guildName = GuildFiltered(guildName);
    roster.territory = territory;
    roster.guildId = guildId;
    // The next value, values[1], goes to memberCount only in form 0. Form 1 stores it in
    // secondCount and leaves memberCount as OnGuildMemberList set it.
    roster.level = values[0];
    (form == 0 ? roster.memberCount : roster.secondCount) = values[1];
    roster.memberLimit = values[2];
    roster.averageLevel = values[3];
    roster.experience = values[4];
    roster.nextExperience = values[5];
    roster.spare = values[6];
    roster.guildValues[0] = values[7];
    roster.guildValues[1] = values[8];
    if (form == 0) {
        roster.masterName = masterName;
        // Form 0 settles the flag both ways by comparing names. Form 1 below can only raise it, so
        // when the names differ the value from OnGuildBasic stands.
        roster.isMaster = masterName == state.GetCharName() ? 1 : 0;
    } else {
        roster.SetMasterId(static_cast<int32_t>(masterCharacterId));
        // For another player this can be the nameless text until the name arrives. If the master
        // is the player, the name comes from the game state, so the comparison on the next line
        // holds at once.
        roster.masterName = GuildMemberName(masterCharacterId);
        if (roster.masterName == state.GetCharName()) roster.isMaster = 1;
    }
    CGuildMgr::GetInstance().SetEmblemVersion(guildId, emblemId);
    GuildRefresh();
    return true;
}

// 0x0152.
bool OnGuildEmblem(CGameMode& mode, const uint8_t* packet, int length, int) {
    constexpr int kHeader = 12;
    // Without this test the size passed on below could go wrong: a length of 10 would give 10 - 12
    // = -2, which as a size_t is a huge number. A length of exactly 12 is accepted and queues zero
    // bytes of image.
    if (length < kHeader) return false;
    ByteReader r = ReaderAt(packet, length, 4);
    const int32_t guildId = r.I32();
    const int32_t emblemId = r.I32();
    if (!r.Ok()) return false;
    // Files are queued for any guild, not just the player's own, together with the guild and
    // emblem ids they belong to.
    GetGameState().QueueEmblemFile(packet + kHeader, static_cast<size_t>(length - kHeader), guildId, emblemId);
    // Only the player's own guild's version is taken from this packet; the
    // others' come with their actors.
    if (guildId == GetGuildRoster().guildId) {
        CGuildMgr::GetInstance().SetEmblemVersion(guildId, emblemId);
        SetPlayerGuildInfo(mode, guildId, emblemId);
        if (UIWindow* info = UIWindowMgr::GetInstance().GetWindow(kGuildInfoWindow)) info->SendMsg(nullptr, 60);
    }
    return true;
}

// 0x0154 (form 0, named records) and 0x0A86 (form 1, names by id).
bool OnGuildMemberList(CGameMode&, const uint8_t* packet, int length, int form) {
    if (length < 4) return false;
    const int size = form == 0 ? kGuildMemberRecordSize : kGuildMemberNoNameSize;
    const int count = RecordCount(length, 4, size);
    GuildRoster& roster = GetGuildRoster();
    roster.memberCount = count;
    // The packet is the complete list, so the old members go first. Members that are not in it are
    // gone afterwards.
    roster.ClearMembers();
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, 4 + static_cast<size_t>(i) * size);
        GuildMemberInfo member;
        // The read order must follow the record: core fields, memo, then the name in form 0. A
        // form 1 record ends after the memo and its name is looked up by character id.
        ReadGuildMemberCore(r, member);
        member.memo = r.FixedString(kGuildMemoBytes);
        member.name = form == 0 ? r.FixedString(kGuildNameBytes)
                                : GuildMemberName(static_cast<uint32_t>(member.characterId));
        // A record that cannot be read in full is not added and ends the loop; the members before
        // it stay, and shares are still computed for them.
        if (!r.Ok()) break;
        roster.AddMember(member);
    }
    // Done once after the loop, so the shares are worked out over the finished list and are ready
    // before the windows refresh.
    roster.ComputeShares();
    GuildRefresh();
    return true;
}

// 0x0182 (form 0) and 0x0A85 (form 1).
bool OnGuildMemberAdded(CGameMode&, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    GuildMemberInfo member;
    ReadGuildMemberCore(r, member);
    member.memo = r.FixedString(kGuildMemoBytes);
    if (form == 0) member.name = GuildFiltered(r.FixedString(kGuildNameBytes));
    if (!r.Ok()) return false;
    GuildRoster& roster = GetGuildRoster();
    // The packet is well formed but there is no loaded roster to add to, so it is dropped and
    // still counts as handled. The test stands before the name lookup, so no name is requested for
    // a dropped member.
    if (!roster.loaded) return true;
    const uint32_t characterId = static_cast<uint32_t>(member.characterId);
    if (form == 0) {
        // A named record also teaches the dictionary the name, so later packets that give only the
        // character id, such as 0x016D, can find it.
        CPlayerNameDictionary::GetInstance().AddName(characterId, member.name);
    } else {
        member.name = GuildKnownName(characterId);
    }
    roster.AddMember(member);
    roster.ComputeShares();
    GuildRefresh();
    return true;
}

// Messages 140 (the name is known) and 171 (gone offline) after a member's change.
void GuildTellMemberState(CGameMode& mode, uint32_t accountId, uint32_t characterId, uint32_t online) {
    // Kept in a local because the message below passes its address; it has to live until
    // GuildModeMsg returns.
    const std::string name = GetPlayerName(characterId);
    if (CPlayerNameDictionary::GetInstance().HasName(characterId) && !name.empty()) GuildModeMsg(mode, kGuildModeMemberSeen, reinterpret_cast<intptr_t>(name.c_str()), online);
    // Independent of the name, so a known member going offline causes both messages: 140 with the
    // name and 0, then 171 with the account id.
    if (online == 0) GuildModeMsg(mode, kGuildModeMemberOffline, accountId);
}

// 0x01F2.
bool OnGuildMemberStatus(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const uint32_t characterId = r.U32();
    const uint32_t online = r.U32();
    // The names follow neither the packet order nor each other: word3 arrives first, then word1
    // and word2. They are handed on in that same order.
    const int16_t word3 = r.I16();
    const int16_t word1 = r.I16();
    const int16_t word2 = r.I16();
    if (!r.Ok()) return false;
    // The roster call wants the online value before the character id, the reverse of the packet.
    // Both are 32-bit integers, so the compiler would not notice a swap.
    GetGuildRoster().SetMemberLooks(static_cast<int32_t>(accountId), static_cast<int32_t>(online),
                                    static_cast<int32_t>(characterId), word3, word1, word2);
    GuildTellMemberState(mode, accountId, characterId, online);
    return true;
}

// 0x016D.
bool OnGuildMemberOnline(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t accountId = r.U32();
    const uint32_t characterId = r.U32();
    const uint32_t online = r.U32();
    if (!r.Ok()) return false;
    // The roster entry is found by account id here; the character id serves only to look up the
    // name for the message.
    GetGuildRoster().SetMemberOnline(static_cast<int32_t>(accountId), static_cast<int32_t>(online));
    GuildTellMemberState(mode, accountId, characterId, online);
    return true;
}

// 0x0156.
bool OnGuildMemberPositions(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    GuildRoster& roster = GetGuildRoster();
    const int count = RecordCount(length, 4, 12);
    for (int i = 0; i < count; ++i) {
        // Record i starts at 4 + i * 12, so the third one, i = 2, starts at byte 28. Widening i
        // first keeps the product in size_t.
        ByteReader r = ReaderAt(packet, length, 4 + static_cast<size_t>(i) * 12);
        const int32_t accountId = r.I32();
        const int32_t characterId = r.I32();
        const int32_t positionId = r.I32();
        if (!r.Ok()) break;
        roster.SetMemberPosition(accountId, characterId, positionId);
        // Position 0 is the guild master's, so the record that holds it also tells the roster who
        // the master is.
        if (positionId == 0) roster.SetMasterId(characterId);
    }
    if (UIWindow* members = UIWindowMgr::GetInstance().GetWindow(kGuildMemberWindow)) members->SendMsg(nullptr, 106);
    GuildRefresh();
    return true;
}

// 0x0166.
bool OnGuildPositionNames(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    GuildRoster& roster = GetGuildRoster();
    const int count = RecordCount(length, 4, 28);
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, 4 + static_cast<size_t>(i) * 28);
        const int32_t positionId = r.I32();
        const std::string name = r.FixedString(kGuildNameBytes);
        if (!r.Ok()) break;
        // The records of 0x0160 carry no names, so OnGuildPositionList takes them from here.
        // Positions already built keep the name they were given until they are rebuilt or updated.
        roster.positionNames[positionId] = GuildFiltered(name);
    }
    GuildRefresh();
    return true;
}

// Shared by the list and change packets so that both read the bits alike: bit 0 invite, bit 4
// banish, bit 8 storage. For example, 0x101 allows inviting and storage but not banishing. value1
// is the order and value2 the tribute percentage.
GuildPositionInfo GuildPosition(int32_t positionId, uint32_t modeBits, int32_t value1, int32_t value2,
                                const std::string& name) {
    GuildPositionInfo position;
    position.order = value1;
    position.positionId = positionId;
    position.name = name;
    position.mayInvite = modeBits & 1;
    position.mayBanish = (modeBits >> 4) & 1;
    position.tributePercent = value2;
    position.mayUseStorage = (modeBits >> 8) & 1;
    return position;
}

// 0x0160.
bool OnGuildPositionList(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    GuildRoster& roster = GetGuildRoster();
    roster.positions.clear();
    const int count = RecordCount(length, 4, 16);
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, 4 + static_cast<size_t>(i) * 16);
        const int32_t positionId = r.I32();
        const uint32_t modeBits = r.U32();
        const int32_t value1 = r.I32();
        const int32_t value2 = r.I32();
        if (!r.Ok()) break;
        // The name is copied from what is known at this moment, so names that came in an earlier
        // 0x0166 are picked up here.
        roster.positions.push_back(GuildPosition(positionId, modeBits, value1, value2, roster.positionNames[positionId]));
    }
    // Puts the positions in id order whatever order the server sent; records with the same id keep
    // their packet order.
    std::stable_sort(roster.positions.begin(), roster.positions.end(),
                     [](const GuildPositionInfo& a, const GuildPositionInfo& b) { return a.positionId < b.positionId; });
    // From now on OnGuildPositionChanges accepts updates; before this there is no list for them to
    // apply to.
    roster.positionFlag = true;
    GuildRefresh();
    return true;
}

// 0x0174.
bool OnGuildPositionChanges(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    GuildRoster& roster = GetGuildRoster();
    // Changes that arrive before the first full list are skipped without being read.
    if (!roster.positionFlag) return true;
    const int count = RecordCount(length, 4, 40);
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, 4 + static_cast<size_t>(i) * 40);
        const int32_t positionId = r.I32();
        const uint32_t modeBits = r.U32();
        const int32_t value1 = r.I32();
        const int32_t value2 = r.I32();
        const std::string name = GuildFiltered(r.FixedString(kGuildNameBytes));
        if (!r.Ok()) break;
        // The name is stored in both places: the position shown now, and the table from which a
        // later 0x0160 would rebuild it. Updating only the position would bring the old name back
        // with the next list.
        roster.positionNames[positionId] = name;
        roster.UpdatePosition(GuildPosition(positionId, modeBits, value1, value2, name));
    }
    GuildRefresh();
    return true;
}

// 0x014C.
bool OnGuildRelations(CGameMode&, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    GuildRoster& roster = GetGuildRoster();
    // The packet holds the full set of relations, so it replaces the old one. Records beyond
    // kGuildMaxRelations are left unread.
    roster.relations.clear();
    const int count = RecordCount(length, 4, 32);
    for (int i = 0; i < count && roster.relations.size() < kGuildMaxRelations; ++i) {
        ByteReader r = ReaderAt(packet, length, 4 + static_cast<size_t>(i) * 32);
        GuildRelationInfo relation;
        relation.kind = r.I32();
        relation.guildId = r.I32();
        relation.guildName = GuildFiltered(r.FixedString(kGuildNameBytes));
        if (!r.Ok()) break;
        roster.relations.push_back(relation);
    }
    // Opens the way for 0x0185 and 0x0184, which change the list one relation at a time and do
    // nothing to it while this flag is off.
    roster.relationFlag = true;
    GuildRefresh();
    return true;
}

// 0x0185.
bool OnGuildRelationAdded(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    GuildRelationInfo relation;
    relation.kind = r.I32();
    relation.guildId = r.I32();
    relation.guildName = GuildFiltered(r.FixedString(kGuildNameBytes));
    if (!r.Ok()) return false;
    GuildRoster& roster = GetGuildRoster();
    // With 255 relations held one more still fits; with 256 the new one is dropped. Either way the
    // packet counts as handled, since it was well formed.
    if (!roster.relationFlag || roster.relations.size() >= kGuildMaxRelations) return true;
    roster.relations.push_back(relation);
    GuildRefresh();
    return true;
}

// 0x0184.
bool OnGuildRelationRemoved(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    // The guild id comes first here and the relation second, the opposite of 0x014C and 0x0185,
    // where the kind leads.
    const int32_t guildId = r.I32();
    const int32_t relation = r.I32();
    if (!r.Ok()) return false;
    GuildRoster& roster = GetGuildRoster();
    if (roster.relationFlag) roster.RemoveRelation(guildId, relation);
    return true;
}

// 0x0163 (form 0, named) and 0x0A87 (form 1, by character id).
bool OnGuildExpelList(CGameMode&, const uint8_t* packet, int length, int form) {
    if (length < 4) return false;
    // A form 0 record is a 24-byte name and a 40-byte reason, 64 in all; form 1 has a 4-byte
    // character id instead of the name, which makes 44.
    const int size = form == 0 ? 64 : 44;
    GuildRoster& roster = GetGuildRoster();
    roster.banished.clear();
    const int count = RecordCount(length, 4, size);
    for (int i = 0; i < count; ++i) {
        ByteReader r = ReaderAt(packet, length, 4 + static_cast<size_t>(i) * size);
        GuildBanishedInfo entry;
        if (form == 0) {
            entry.name = r.FixedString(kGuildNameBytes);
        } else {
            entry.characterId = r.I32();
            entry.name = GuildMemberName(static_cast<uint32_t>(entry.characterId));
        }
        entry.reason = r.FixedString(40);
        if (!r.Ok()) break;
        // An id of 0 marks no character, so the record is passed over and the loop goes on, unlike
        // the break above for a record that cannot be read. The id is tested in form 1 alone
        // because form 0 leaves it unset.
        if (form == 1 && entry.characterId == 0) continue;
        roster.banished.push_back(entry);
    }
    GuildRefresh();
    return true;
}

// 0x016F.
bool OnGuildNotice(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    // Each text ends at its field's last byte at the latest.
    const std::string subject = r.FixedString(60).substr(0, 59);
    const std::string notice = r.FixedString(120).substr(0, 119);
    if (!r.Ok()) return false;
    GuildRoster& roster = GetGuildRoster();
    // Stored unmasked and before the print test, so the roster has the newest notice even when
    // printing is turned off. Masking is applied only to the chat lines below.
    roster.noticeSubject = subject;
    roster.noticeBody = notice;
    if (!roster.printNotice) return true;
    // An empty text is skipped, as it would print as a pair of bare brackets.
    if (!subject.empty()) GuildChatLine("[ " + GuildFiltered(subject) + " ]", kGuildNoticeColour, 0);
    if (!notice.empty()) GuildChatLine("[ " + GuildFiltered(notice) + " ]", kGuildNoticeColour, 0);
    return true;
}

// 0x017F.
bool OnGuildChat(CGameMode& mode, const uint8_t* packet, int length, int) {
    if (length < 4) return false;
    // Length 4 has no text and anything over 365 is too long; both are swallowed as handled,
    // whereas a length below 4 is reported as a bad packet.
    if (length < kGuildChatMin || length > kGuildChatMax) return true;
    ByteReader r = ReaderAt(packet, length, 4);
    const std::string text = GuildFiltered(r.FixedString(static_cast<size_t>(length - 4)));
    if (!r.Ok()) return false;
    const GuildRoster& roster = GetGuildRoster();
    // Returns before the logging step as well, so hidden guild chat is not written to the log
    // either.
    if (roster.hideGuildChat) return true;
    GuildChatLine(text, kGuildChatColour);
    if (roster.logGuildChat) mode.LogGuildChat(text);
    return true;
}

// What a leaving or expelled member's packet says.
struct GuildDeparture {
    // Filled only by the named packets, 0x015A and 0x0839, and kept unmasked so that it can be
    // compared with the player's own name.
    std::string name;
    // Stays 0 for the named packets, so a banished entry made from 0x0839 has a name but a
    // character id of 0.
    uint32_t characterId = 0;
    std::string reason;
    // Tells which of the two identities above is valid: true means characterId, false means name.
    bool byId = false;
    bool expelled = false;
};

// Handles the player's own departure in two ways. Leaving (0x015A, 0x0A83) resets the roster,
// clears the emblem and returns early. Expulsion (0x0839, 0x0A82) sets the roster's guild id to 0,
// and 0x0A82 also clears the actor's guild id and the requested marks. Both close the guild window
// and send message 172.
void GuildPlayerDeparted(CGameMode& mode, uint16_t id) {
    GuildRoster& roster = GetGuildRoster();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (id == 0x0A83 || id == 0x0A82) GetGameState().RefreshSkillSlots();
    if (id == 0x015A || id == 0x0A83) {
        roster.Reset();
        windows.DeleteWindow(kGuildWindow);
        GuildChatLine(MsgStr(489), kGuildRed);
        SetPlayerGuildInfo(mode, 0, 0);
        GuildModeMsg(mode, kGuildModeGuildLeft, 0);
        return;
    }
    roster.guildId = 0;
    windows.DeleteWindow(kGuildWindow);
    GuildChatLine(MsgStr(490), kGuildRed);
    GuildModeMsg(mode, kGuildModeGuildLeft, 0);
    if (id == 0x0A82) {
        GetGameStateHost().SetPlayerActorGuildId(0);
        roster.requested.fill(0);
    }
}

// The member list is edited only once the roster is loaded, but the two chat lines, who and why,
// are printed regardless. An expulsion is also added to the banished list.
void GuildMemberDeparted(CGameMode& mode, uint16_t id, const GuildDeparture& d) {
    GuildRoster& roster = GetGuildRoster();
    if (roster.loaded) {
        if (d.byId)
            roster.RemoveMember(static_cast<int32_t>(d.characterId));
        else
            roster.RemoveMemberByName(d.name);
    }
    // Looked up after the removal, which does no harm: the name comes from the game state or the
    // name dictionary, not from the roster's member entry.
    const std::string name = d.byId ? GuildMemberName(d.characterId) : d.name;
    GuildChatLine(FormatMessageText(MsgStr(d.expelled ? 370 : 364), {name}), kGuildYellow);
    GuildChatLine(FormatMessageText(MsgStr(d.expelled ? 371 : 365), {GuildFiltered(d.reason)}), kGuildYellow);
    if (d.expelled) {
        GuildBanishedInfo entry;
        entry.characterId = static_cast<int32_t>(d.characterId);
        entry.name = name;
        // The reason goes in as received; the chat line above used a masked copy.
        entry.reason = d.reason;
        roster.AddBanished(entry);
    }
    // The actor is found by character id, which 0x0A83 carries. A member with no actor in the
    // world has no emblem to clear.
    if (id == 0x0A83 && mode.world)
        if (CGameActor* actor = mode.world->GetActorByCharID(d.characterId)) actor->SetEmblemId(0);
}

// 0x015A, 0x0A83, 0x0839 and 0x0A82.
bool OnGuildDeparture(CGameMode& mode, const uint8_t* packet, int length, int) {
    // One handler serves four packets, so it takes the id from the first two bytes, low byte
    // first: 5A 01 gives 0x015A. This happens before any length test, so at least the id must be
    // present.
    const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
    ByteReader r = ReaderAt(packet, length, 2);
    GuildDeparture d;
    d.expelled = id == 0x0839 || id == 0x0A82;
    d.byId = id == 0x0A83 || id == 0x0A82;
    if (id == 0x015A || id == 0x0839) {
        d.name = r.FixedString(kGuildNameBytes);
        d.reason = r.FixedString(40);
    } else if (id == 0x0A83) {
        d.characterId = r.U32();
        d.reason = r.FixedString(40);
    } else {
        // 0x0A82 puts the reason before the character id, while 0x0A83 has them the other way
        // round; hence a branch for each.
        d.reason = r.FixedString(40);
        d.characterId = r.U32();
    }
    if (!r.Ok()) return false;
    // Decides which of the two paths below runs. The comparison must follow byId, because the
    // other identity is left at its default.
    const bool player = d.byId ? IsPlayerCharacter(d.characterId) : d.name == GetGameState().GetCharName();
    if (player)
        GuildPlayerDeparted(mode, id);
    else
        GuildMemberDeparted(mode, id, d);
    return true;
}

// 0x016A (form 0, invitation) and 0x0171 (form 1, alliance request).
bool OnGuildRequest(CGameMode&, const uint8_t* packet, int length, int form) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t guildId = r.I32();
    const std::string name = GuildFiltered(r.FixedString(kGuildNameBytes));
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The window gets the address of a local name, valid only until SendMsg returns. If no window
    // is made, the request is dropped but still counts as handled.
    if (UIWindow* window = windows.MakeWindow(form == 0 ? kGuildJoinWindow : kGuildAllyWindow))
        window->SendMsg(nullptr, form == 0 ? 73 : 74, guildId, reinterpret_cast<intptr_t>(name.c_str()));
    return true;
}

// 0x014E.
bool OnGuildRosterWord(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t value = r.I32();
    if (!r.Ok()) return false;
    GuildRoster& roster = GetGuildRoster();
    roster.rosterWord = value;
    roster.windowTabs = value;  // the tabs the player may open
    GuildRefresh();
    return true;
}

// One row of the result table: id and value together are the key, the remaining fields say what to
// print, in which colour and on which channel.
struct GuildResultLine {
    uint16_t id;
    int value;
    int message;
    uint32_t colour;
    int channel;
};

// The result notices that print one line and nothing else.
constexpr GuildResultLine kGuildResultLines[] = {
    {0x015E, 1, 401, kGuildYellow, 0}, {0x015E, 2, 402, kGuildYellow, 4},
    {0x014A, 0, 854, kGuildCyan, 0},   {0x014A, 3, 830, kGuildYellow, 0},  {0x014A, 4, 833, kGuildYellow, 0},
    {0x0167, 1, 375, kGuildYellow, 4}, {0x0167, 2, 376, kGuildYellow, 4},  {0x0167, 3, 405, kGuildYellow, 4},
    {0x0167, 4, 2687, kGuildYellow, 4},
    {0x0169, 0, 378, kGuildRed, 4},    {0x0169, 1, 379, kGuildRed, 4},     {0x0169, 2, 380, kGuildCyan, 4},
    {0x0169, 3, 381, kGuildRed, 4},    {0x0169, 4, 2090, kGuildRed, 4},
    {0x0173, 0, 394, kGuildYellow, 4}, {0x0173, 1, 395, kGuildYellow, 4},  {0x0173, 2, 396, kGuildCyan, 4},
    {0x0173, 3, 397, kGuildYellow, 4}, {0x0173, 4, 398, kGuildYellow, 4},  {0x0173, 5, 1717, kGuildYellow, 4},
    {0x0181, 0, 495, kGuildCyan, 4},   {0x0181, 1, 496, kGuildRed, 4},     {0x0181, 2, 497, kGuildRed, 4},
    {0x0181, 3, 1718, kGuildRed, 4},
};

// Searches the whole table without stopping at a match, so a pair entered twice would print twice.
// A pair with no row prints nothing: 0x014A with 1, for example, is silent.
void GuildResultChat(uint16_t id, int value) {
    for (const GuildResultLine& line : kGuildResultLines)
        if (line.id == id && line.value == value) GuildChatLine(MsgStr(line.message), line.colour, line.channel);
}

// 0x015E and 0x014A: a 32-bit result.
bool OnGuildResult32(CGameMode&, const uint8_t* packet, int length, int) {
    const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
    ByteReader r = ReaderAt(packet, length, 2);
    const int32_t result = r.I32();
    if (!r.Ok()) return false;
    // This result does more than print, so it has no row in the table and returns early: the
    // roster is reset and the guild window closed before the message appears.
    if (id == 0x015E && result == 0) {
        GetGameState().RefreshSkillSlots();
        GetGuildRoster().Reset();
        UIWindowMgr::GetInstance().DeleteWindow(kGuildWindow);
        GuildChatLine(MsgStr(400), kGuildYellow);
        return true;
    }
    GuildResultChat(id, result);
    return true;
}

// 0x0167, 0x0169, 0x0173 and 0x0181: an 8-bit result.
bool OnGuildResult8(CGameMode&, const uint8_t* packet, int length, int) {
    const uint16_t id = static_cast<uint16_t>(packet[0] | packet[1] << 8);
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t result = r.U8();
    if (!r.Ok()) return false;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Sent for every 0x0169 whatever its result, ahead of the chat line from the table.
    if (id == 0x0169) windows.SendMsg(3);
    // Result 0 is the one that closes the tip, creation and helper windows. Results 1 to 4 only
    // print their line from the table and leave those windows open.
    if (id == 0x0167 && result == 0) {
        GuildChatLine(MsgStr(374), kGuildCyan);
        for (int window : {kGuildTipWindow, kGuildCreateWindow, kGuildHelperWindow}) windows.DeleteWindow(window);
        return true;
    }
    GuildResultChat(id, result);
    return true;
}

// 0x014B.
bool OnGuildNameNotice(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint8_t kind = r.U8();
    const std::string name = r.FixedString(kGuildNameBytes);
    if (!r.Ok()) return false;
    // Only kind 0 prints; other kinds are accepted in silence.
    if (kind == 0) GuildChatLine(FormatMessageText(MsgStr(387), {name}), kGuildCyan, 0);
    return true;
}

// 0x015F.
bool OnGuildTextNotice(CGameMode&, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const std::string text = r.FixedString(40);
    if (!r.Ok()) return false;
    GuildChatLine(FormatMessageText(MsgStr(367), {text}), kGuildYellow);
    return true;
}

}  // namespace

// The third argument of Add reaches the handler as its last parameter and selects between two
// layouts of the same notice. Handlers added without it ignore that parameter, so a new layout
// needs both a form here and a branch in its handler.
void AddGuildPacketHandlers(PacketTable& table) {
    table.Add(0x016C, OnGuildBasic);
    table.Add(0x0150, OnGuildInformation, 0);
    table.Add(0x0A84, OnGuildInformation, 1);
    table.Add(0x0152, OnGuildEmblem);
    table.Add(0x0154, OnGuildMemberList, 0);
    table.Add(0x0A86, OnGuildMemberList, 1);
    table.Add(0x0182, OnGuildMemberAdded, 0);
    table.Add(0x0A85, OnGuildMemberAdded, 1);
    table.Add(0x01F2, OnGuildMemberStatus);
    table.Add(0x016D, OnGuildMemberOnline);
    table.Add(0x0156, OnGuildMemberPositions);
    table.Add(0x0166, OnGuildPositionNames);
    table.Add(0x0160, OnGuildPositionList);
    table.Add(0x0174, OnGuildPositionChanges);
    table.Add(0x014C, OnGuildRelations);
    table.Add(0x0185, OnGuildRelationAdded);
    table.Add(0x0184, OnGuildRelationRemoved);
    table.Add(0x0163, OnGuildExpelList, 0);
    table.Add(0x0A87, OnGuildExpelList, 1);
    table.Add(0x016F, OnGuildNotice);
    table.Add(0x017F, OnGuildChat);
    // No form is given for these; OnGuildDeparture tells them apart by the id in the packet. An id
    // added here also needs its field order there, or it falls into the branch for 0x0A82.
    for (uint16_t id : {0x015A, 0x0A83, 0x0839, 0x0A82}) table.Add(id, OnGuildDeparture);
    table.Add(0x016A, OnGuildRequest, 0);
    table.Add(0x0171, OnGuildRequest, 1);
    table.Add(0x014E, OnGuildRosterWord);
    table.Add(0x015E, OnGuildResult32);
    table.Add(0x014A, OnGuildResult32);
    for (uint16_t id : {0x0167, 0x0169, 0x0173, 0x0181}) table.Add(id, OnGuildResult8);
    table.Add(0x014B, OnGuildNameNotice);
    table.Add(0x015F, OnGuildTextNotice);
}

// Registers the guild, guild roster and clan handlers in one call, so whoever fills the table
// needs just this function for all three groups.
void AddSocialPacketHandlers(PacketTable& table) {
    AddGuildPacketHandlers(table);
    AddGuildRosterHandlers(table);
    AddClanPacketHandlers(table);
}

}  // namespace tal::packets
