/*
 * Looks up and changes the guild's records by linear search through small lists, where the first
 * match wins. The shared object is built on the first GetGuildRoster call, and its constructor
 * runs Reset, which already talks to the game state host. Several changes also go to the host,
 * which gets the actors' guild ids and the requests to refresh the guild windows. Order matters
 * when filling it: guildId has to be set before members are added, and positionNames before
 * positions or shares are worked out, because those values are copied at that moment.
 */
#include "gamestate/GuildRoster.h"

#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "script/MsgStr.h"

#include <algorithm>

namespace {

constexpr int kMsgNameless = 581;
// What follows the nameless text; kept apart so that the text can change.
constexpr const char* kNamelessSuffix = "";

// Takes the list by plain reference so that const methods get a const iterator and the others one
// they can write through or erase with.
template <typename List, typename Pred>
auto FindFirst(List& list, Pred pred) {
    return std::find_if(list.begin(), list.end(), pred);
}

}  // namespace

GuildRoster& GetGuildRoster() {
    static GuildRoster roster;
    return roster;
}

GuildRoster::GuildRoster() { Reset(); }

void GuildRoster::Reset() {
    guildId = 0;
    // The player's actor holds its own copy of the guild id, so it is cleared together with the
    // field.
    tal::GetGameStateHost().SetPlayerActorGuildId(0);
    mayInvite = mayBanish = isMaster = spareFlag = 0;
    windowTabs = -1;
    requested.fill(0);

    guildName.clear();
    masterName.clear();
    noticeSubject.clear();
    noticeBody.clear();
    territory.clear();
    level = memberCount = memberLimit = averageLevel = 0;
    experience = nextExperience = spare = 0;
    guildValues.fill(0);

    positions.clear();
    members.clear();
    relations.clear();
    banished.clear();
    ranking.clear();
    positionNames.clear();
    pendingMemberPositions.clear();
    pendingPositions.clear();
    castles.clear();
    emblemId = secondCount = rosterWord = 0;
    loaded = positionFlag = relationFlag = false;
}

void GuildRoster::ResetKeepIdentity() {
    // The values must be copied out before Reset, which zeroes all five.
    const int32_t id = guildId, invite = mayInvite, banish = mayBanish, master = isMaster, flag = spareFlag;
    Reset();
    guildId = id;
    mayInvite = invite;
    mayBanish = banish;
    isMaster = master;
    spareFlag = flag;
}

// Appends without looking for an existing entry, so a caller that resends the whole list has to
// call ClearMembers first. The actor gets the guildId held at this moment.
void GuildRoster::AddMember(const GuildMemberInfo& member) {
    members.push_back(member);
    tal::GetGameStateHost().SetActorGuildId(member.characterId, guildId);
}

void GuildRoster::ClearMembers() { members.clear(); }

// Returns false and leaves the windows alone when the character is not listed.
bool GuildRoster::RemoveMember(int32_t characterId) {
    auto it = FindFirst(members, [&](const GuildMemberInfo& m) { return m.characterId == characterId; });
    if (it == members.end()) return false;
    tal::GameStateHost& host = tal::GetGameStateHost();
    host.SetActorGuildId(characterId, 0);
    members.erase(it);
    // The refresh comes after the erase so that the windows read the shortened list.
    host.RefreshGuildWindows();
    return true;
}

// Works on the roster and the windows only; unlike RemoveMember it sends no guild id to an actor.
bool GuildRoster::RemoveMemberByName(const std::string& name) {
    auto it = FindFirst(members, [&](const GuildMemberInfo& m) { return m.name == name; });
    if (it == members.end()) return false;
    members.erase(it);
    tal::GetGameStateHost().RefreshGuildWindows();
    return true;
}

// Returns a copy, so changing the result does not change the roster. An unknown account gives a
// default record with both ids 0.
GuildMemberInfo GuildRoster::FindMember(int32_t accountId) const {
    auto it = FindFirst(members, [&](const GuildMemberInfo& m) { return m.accountId == accountId; });
    return it == members.end() ? GuildMemberInfo{} : *it;
}

// Gives the account id of the first exact name match, or -1 when there is none.
int32_t GuildRoster::FindMemberByName(const std::string& name) const {
    auto it = FindFirst(members, [&](const GuildMemberInfo& m) { return m.name == name; });
    return it == members.end() ? -1 : it->accountId;
}

void GuildRoster::SetMemberPosition(int32_t accountId, int32_t characterId, int32_t positionId) {
    auto it = FindFirst(members, [&](const GuildMemberInfo& m) {
        // Both ids must match, since one account can have more than one character in the list.
        return m.accountId == accountId && m.characterId == characterId;
    });
    if (it == members.end()) return;
    it->positionId = positionId;
    // The map's operator[] adds an empty text for a position id it does not know yet, so the
    // member then shows no position name.
    it->positionName = positionNames[positionId];
}

void GuildRoster::SetMemberLooks(int32_t, int32_t online, int32_t characterId, int32_t sex, int32_t headStyle,
                                 int32_t headColour) {
    auto it = FindFirst(members, [&](const GuildMemberInfo& m) { return m.characterId == characterId; });
    if (it != members.end()) {
        // The cast keeps the low 16 bits as a signed number although the fields are wider: 40000
        // would be stored as -25536.
        it->sex = static_cast<int16_t>(sex);
        it->headStyle = static_cast<int16_t>(headStyle);
        it->headColour = static_cast<int16_t>(headColour);
        it->online = online;
    }
    // The count is taken afresh from the whole list, so it is right even if the character was not
    // found.
    CountOnline();
    tal::GetGameStateHost().RefreshGuildWindows();
}

void GuildRoster::SetMemberOnline(int32_t accountId, int32_t online) {
    auto it = FindFirst(members, [&](const GuildMemberInfo& m) { return m.accountId == accountId; });
    if (it != members.end()) it->online = online;
    CountOnline();
    tal::GetGameStateHost().RefreshGuildWindows();
}

void GuildRoster::CountOnline() {
    onlineCount = static_cast<int32_t>(
        std::count_if(members.begin(), members.end(), [](const GuildMemberInfo& m) { return m.online != 0; }));
}

std::string GuildRoster::NamelessName() { return MsgStr(kMsgNameless) + kNamelessSuffix; }

bool GuildRoster::IsNameless(const std::string& name) { return name.empty() || name == NamelessName(); }

// Applies a name answer wherever the character appears. The master's name is always overwritten,
// while member and banished entries change only if their name is empty or the placeholder, so a
// real name already there stays.
void GuildRoster::SetMemberName(int32_t characterId, const std::string& name) {
    if (characterId == masterId) masterName = name;
    auto member = FindFirst(members, [&](const GuildMemberInfo& m) { return m.characterId == characterId; });
    if (member != members.end() && IsNameless(member->name)) member->name = name;
    auto entry = FindFirst(banished, [&](const GuildBanishedInfo& b) { return b.characterId == characterId; });
    if (entry != banished.end() && IsNameless(entry->name)) entry->name = name;
    tal::GetGameStateHost().InvalidateGuildTabWindow();
}

void GuildRoster::SetMasterId(int32_t characterId) {
    masterId = characterId;
    // The identity keeps the character id unsigned, hence the cast before comparing.
    isMaster = static_cast<uint32_t>(characterId) == GetGameState().m_identity.characterId ? 1 : 0;
}

// Needs the full member list, because each share is relative to the sum. Members with 300 and 100
// tribute experience give a sum of 400 and shares of 75 and 25. A sum of 0 gives everyone 0
// instead of dividing by it.
void GuildRoster::ComputeShares() {
    // Summed as a double because many large 32-bit values could overflow an int32_t.
    double sum = 0.0;
    for (const GuildMemberInfo& m : members) sum += m.tributeExp;
    for (GuildMemberInfo& m : members) {
        // Single precision on purpose: the windows show this float as it is.
        m.share = sum != 0.0 ? static_cast<float>(m.tributeExp) * 100.0f / static_cast<float>(sum) : 0.0f;
        m.positionName = positionNames[m.positionId];
    }
}

// Overwrites the whole record, not single fields; a position id that is not in the list is
// ignored.
void GuildRoster::UpdatePosition(const GuildPositionInfo& position) {
    auto it = FindFirst(positions, [&](const GuildPositionInfo& p) { return p.positionId == position.positionId; });
    if (it != positions.end()) *it = position;
}

void GuildRoster::AddBanished(const GuildBanishedInfo& entry) {
    banished.push_back(entry);
    tal::GetGameStateHost().RefreshGuildWindows();
}

void GuildRoster::RemoveRelation(int32_t id, int32_t kind) {
    // The kind is part of the match, so an entry for the same guild under the other kind stays.
    auto it = FindFirst(relations, [&](const GuildRelationInfo& r) { return r.guildId == id && r.kind == kind; });
    if (it == relations.end()) return;
    relations.erase(it);
    tal::GetGameStateHost().RefreshGuildWindows();
}

int GuildRoster::CountRelations(int32_t kind) const {
    return static_cast<int>(
        std::count_if(relations.begin(), relations.end(), [&](const GuildRelationInfo& r) { return r.kind == kind; }));
}

bool GuildRoster::IsAllyGuild(int32_t id) const {
    return std::any_of(relations.begin(), relations.end(),
                       [&](const GuildRelationInfo& r) { return r.guildId == id && r.kind == 0; });
}

void GuildRoster::AddAgit(int32_t id) {
    // A castle reported twice is kept once, which keeps GetAgitCount right and lets RemoveAgit
    // erase a single entry.
    if (std::find(castles.begin(), castles.end(), id) == castles.end()) castles.push_back(id);
}

void GuildRoster::RemoveAgit(int32_t id) {
    auto it = std::find(castles.begin(), castles.end(), id);
    if (it != castles.end()) castles.erase(it);
}

int32_t GuildRoster::GetAgit(int position) const {
    return position >= 0 && position < GetAgitCount() ? castles[static_cast<size_t>(position)] : 0;
}
