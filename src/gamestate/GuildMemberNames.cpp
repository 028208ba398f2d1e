// The game state's answers about guild members, read from the guild roster.
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"

#include <algorithm>

// Matches on the account, so it holds for whichever character of that account is in the roster;
// IsInGuildMemberListByChar asks for one exact character.
bool CGameState::IsInGuildMemberList(int32_t accountId) const {
    const auto& members = GetGuildRoster().members;
    return std::any_of(members.begin(), members.end(), [&](const GuildMemberInfo& m) { return m.accountId == accountId; });
}

bool CGameState::IsInGuildMemberListByChar(int32_t characterId) const {
    const auto& members = GetGuildRoster().members;
    return std::any_of(members.begin(), members.end(),
                       [&](const GuildMemberInfo& m) { return m.characterId == characterId; });
}

// Leaves the comparison to IsSimilarName, whose zero result counts as a match.
// IsGuildMemberOrMasterName compares with plain string equality instead, so the two can answer
// differently for the same name.
bool CGameState::IsGuildMemberName(const std::string& name) const {
    const auto& members = GetGuildRoster().members;
    return std::any_of(members.begin(), members.end(),
                       [&](const GuildMemberInfo& m) { return IsSimilarName(name, m.name) == 0; });
}

bool CGameState::IsGuildMemberOrMasterName(const std::string& name) const {
    const GuildRoster& roster = GetGuildRoster();
    // The master's name is kept apart from the member list, so it can match while that list is
    // still empty.
    return name == roster.masterName || std::any_of(roster.members.begin(), roster.members.end(),
                                                    [&](const GuildMemberInfo& m) { return m.name == name; });
}
