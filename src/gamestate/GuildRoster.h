#pragma once
// The player's guild: identity and statistics, the member roster with each
// member's share of the tribute experience, positions, relations, banished
// members, held castles and the master's unsent edits. One static object,
// filled by the guild packets and read by the guild windows, the request
// builder and the companion AI. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct GuildMemberInfo {
    int32_t accountId = 0;
    int32_t characterId = 0;
    std::string name;  // may arrive empty and be filled by the name answers
    int32_t headStyle = 0;
    int32_t headColour = 0;
    int32_t job = 0;
    int32_t sex = 0;
    int32_t positionId = 0;
    std::string positionName;
    int32_t level = 0;
    std::string memo;
    float share = 0.0f;  // percent of the guild's summed tribute experience
    int32_t tributeExp = 0;
    int32_t online = 0;
    int32_t extra = 0;
};

struct GuildPositionInfo {
    int32_t order = 0;
    int32_t positionId = 0;
    std::string name;
    int32_t mayInvite = 0;   // mode bit 0
    int32_t mayBanish = 0;   // mode bit 4
    int32_t tributePercent = 0;
    int32_t mayUseStorage = 0;  // mode bit 8
};

struct GuildRelationInfo {
    int32_t guildId = 0;
    int32_t kind = 0;  // 0 ally, 1 antagonist
    std::string guildName;
};

struct GuildBanishedInfo {
    int32_t characterId = 0;
    std::string name;
    std::string secondText;
    std::string reason;
};

struct GuildRankInfo {
    int32_t id = 0;
    std::string guildName;
    int32_t level = 0;
    int32_t memberCount = 0;
    int32_t memberLimit = 0;
    int32_t ranking = 0;
};

struct GuildPendingMemberPosition {
    int32_t accountId = 0;
    int32_t characterId = 0;
    int32_t positionId = 0;  // 0 appoints a new master
};

struct GuildPendingPosition {
    int32_t positionId = 0;
    int32_t order = 0;   // the rank number shown in the first column
    int32_t rights = 0;  // mode bits 0x01, 0x10, 0x100
    int32_t tributePercent = 0;
    std::string name;
};

class GuildRoster {
public:
    GuildRoster();

    void Reset();
    // Reset, keeping who the player is in the guild.
    void ResetKeepIdentity();

    void AddMember(const GuildMemberInfo& member);
    void ClearMembers();
    bool RemoveMember(int32_t characterId);
    bool RemoveMemberByName(const std::string& name);
    GuildMemberInfo FindMember(int32_t accountId) const;
    int32_t FindMemberByName(const std::string& name) const;
    void SetMemberPosition(int32_t accountId, int32_t characterId, int32_t positionId);
    void SetMemberLooks(int32_t accountId, int32_t online, int32_t characterId, int32_t sex, int32_t headStyle,
                        int32_t headColour);
    void SetMemberOnline(int32_t accountId, int32_t online);
    void CountOnline();
    void SetMemberName(int32_t characterId, const std::string& name);
    void SetMasterId(int32_t characterId);
    void ComputeShares();

    void UpdatePosition(const GuildPositionInfo& position);
    void AddBanished(const GuildBanishedInfo& entry);
    void RemoveRelation(int32_t guildId, int32_t kind);
    int CountRelations(int32_t kind) const;
    bool IsAllyGuild(int32_t guildId) const;

    void AddAgit(int32_t id);
    void RemoveAgit(int32_t id);
    void ClearAgits() { castles.clear(); }
    int GetAgitCount() const { return static_cast<int>(castles.size()); }
    // 0 for a position outside the list.
    int32_t GetAgit(int position) const;

    std::string guildName;
    std::string masterName;
    std::string noticeSubject;
    std::string noticeBody;
    int32_t level = 0;
    int32_t memberCount = 0;
    int32_t onlineCount = 0;  // Reset leaves it
    int32_t memberLimit = 0;
    int32_t averageLevel = 0;
    std::string territory;
    int32_t experience = 0;
    int32_t nextExperience = 0;
    int32_t spare = 0;
    std::array<int32_t, 3> guildValues{};
    int32_t windowTabs = -1;  // -1 until the tab mask arrives
    int32_t guildId = 0;      // 0: not in a guild
    int32_t mayInvite = 0;
    int32_t mayBanish = 0;
    int32_t isMaster = 0;
    int32_t spareFlag = 0;
    // Per guild page 0..5: asked of the server by a window.
    std::array<int32_t, 6> requested{};
    int32_t masterId = 0;  // Reset leaves it
    int32_t emblemId = 0;
    int32_t secondCount = 0;  // the count word of the newer information form
    int32_t rosterWord = 0;   // 0x014E's value
    // Set by the first basic data; the member notices wait for it.
    bool loaded = false;
    // Set once the position list or the relation list arrived: only then do
    // changes to them apply.
    bool positionFlag = false;
    bool relationFlag = false;
    // Options; Reset leaves them.
    bool hideGuildChat = false;
    bool printNotice = true;
    bool logGuildChat = false;
    std::vector<GuildPositionInfo> positions;
    std::vector<GuildMemberInfo> members;
    std::vector<GuildRelationInfo> relations;
    std::vector<GuildBanishedInfo> banished;
    std::vector<GuildRankInfo> ranking;
    std::map<int32_t, std::string> positionNames;
    std::map<int32_t, GuildPendingMemberPosition> pendingMemberPositions;  // by character id
    std::map<int32_t, GuildPendingPosition> pendingPositions;             // by position id
    std::vector<int32_t> castles;

    // The name shown for a member the name dictionary does not know.
    static std::string NamelessName();

private:
    // A name still unknown, or the placeholder of the name dictionary.
    static bool IsNameless(const std::string& name);
};

GuildRoster& GetGuildRoster();
