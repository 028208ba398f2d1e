#pragma once
// The client's quest information: the ongoing quests the server says the
// character has (texts completed from the data scripts) and the catalogue of
// recommended quests the scripts fill at start-up. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct lua_State;

struct RenewQuestInfo {
    uint8_t state = 1;
    std::string title;
    std::string iconName;
    std::string typeLabel;  // derived from iconName by the manager
    std::string summary;
    std::string spriteName;
    std::string spriteParam;
    int32_t spriteValue1 = 0;
    int32_t spriteValue2 = 0;
};

struct OngoingRewardItem {
    int32_t itemId = 0;
    int32_t count = 0;
    bool operator==(const OngoingRewardItem&) const = default;
};

struct OngoingQuestInfo : RenewQuestInfo {
    static constexpr size_t kHuntSlots = 3;
    static constexpr size_t kHuntNameBytes = 51;

    uint8_t simpleView = 1;
    std::vector<std::string> descriptions;
    int16_t deadlineYear = 0;
    int16_t deadlineMonth = 0;
    int16_t deadlineDay = 0;
    int16_t deadlineHour = 0;
    int16_t deadlineMinute = 0;
    int8_t huntCount = 0;  // slots in use, 0..kHuntSlots
    std::array<int32_t, kHuntSlots> huntTargetId{31999, 31999, 31999};
    std::array<int16_t, kHuntSlots> huntCurrent{};
    std::array<std::string, kHuntSlots> huntName;  // at most kHuntNameBytes - 1 bytes
    std::array<int16_t, kHuntSlots> huntRequired{};
    std::array<int64_t, kHuntSlots> huntId{};
    std::array<uint32_t, kHuntSlots> huntConditionFlags{};
    std::array<int16_t, kHuntSlots> huntMinLevel{-1, -1, -1};
    std::array<int16_t, kHuntSlots> huntMaxLevel{-1, -1, -1};
    std::string expRewardText;
    std::string jobExpRewardText;
    std::vector<OngoingRewardItem> rewardItems;
};

struct RecommendedQuestInfo : RenewQuestInfo {
    std::string illustration;
    std::array<std::vector<std::string>, 3> infoLists;
};

class CRenewQuestMgr {
public:
    // A store that outside input (packets, replays, scripts) could grow without end gets its surplus refused.
    static constexpr size_t kMaxQuests = 4096;
    static constexpr const char* kOngoingViewListFile = "SaveData\\OngoingSimpleViewList.lua";
    static constexpr const char* kRecommendedActiveListFile = "SaveData\\RecommendedActiveList.lua";

    virtual ~CRenewQuestMgr();

    static bool CreateInstance();
    static void DestroyInstance();
    // Null before CreateInstance and after DestroyInstance.
    static CRenewQuestMgr* GetInstance();

    bool RegisterLuaAndLoad();

    const OngoingQuestInfo& GetOngoingQuest(uint32_t questId) const;
    const OngoingQuestInfo* FindOngoingQuest(uint32_t questId) const;
    const RecommendedQuestInfo& GetRecommendedQuest(uint32_t questId) const;
    const RecommendedQuestInfo* FindRecommendedQuest(uint32_t questId) const;
    bool QueryOngoingQuestInfo(uint32_t questId, const OngoingQuestInfo& record);
    bool SetOngoingViewFlag(uint32_t questId, uint8_t state);
    bool SetOngoingSimpleView(uint32_t questId, uint8_t simpleView);
    bool SetRecommendedActive(uint32_t questId, uint8_t state);
    void RemoveOngoingQuest(uint32_t questId);
    void ClearOngoingQuests();
    void StoreOngoingQuest(uint32_t questId, const OngoingQuestInfo& record);
    void InsertRecommendedQuest(uint32_t questId, const RecommendedQuestInfo& record);
    void RefreshQuestWindows();
    bool SaveOngoingViewList() const;
    bool SaveRecommendedActiveList() const;
    static std::string MakeJobLevelText(uint32_t flags, int minLevel, int maxLevel);
    static std::string MakeTypeLabel(const std::string& iconName);
    // A hunting entry's line without its count: the monster's name with its
    // level range, or the condition's text for an entry naming no monster.
    static std::string MakeHuntTargetText(const OngoingQuestInfo& quest, size_t slot);
    // The text with the count in brackets (the done text once reached); the
    // text alone when nothing is required.
    static std::string AppendHuntCount(const std::string& text, int current, int required);

    size_t GetReplayQuestListSize() const;
    void WriteReplayQuestList(std::span<uint8_t> out) const;
    std::vector<uint8_t> WriteReplayQuestList() const;
    // False (nothing changed) when the blob is short, long or names more
    // hunting entries than a quest has slots.
    bool ReadReplayQuestList(std::span<const uint8_t> blob);

    const std::map<uint32_t, OngoingQuestInfo>& Ongoing() const { return ongoing_; }
    const std::map<uint32_t, RecommendedQuestInfo>& Recommended() const { return recommended_; }

    // The scripts' way in (registered by RegisterLuaAndLoad).
    static void RegisterLuaFunctions(lua_State* L);
    // A record the scripts add to: the stored one, or a new default one.
    // Null when the store is full.
    OngoingQuestInfo* OngoingForScript(uint32_t questId);
    RecommendedQuestInfo* RecommendedForScript(uint32_t questId);

private:
    CRenewQuestMgr() { constructed_ = true; }

    std::map<uint32_t, OngoingQuestInfo> ongoing_;
    std::map<uint32_t, RecommendedQuestInfo> recommended_;
    bool constructed_ = false;
};

namespace tal::quest {

// One quest of a replay blob as it was recorded.
struct ReplayQuestEntry {
    uint32_t questId = 0;
    OngoingQuestInfo record;  // state, deadline and hunting entries only
};

// The whole blob checked before any of it is used: empty when it is short,
// long, or a quest names more hunting entries than it has slots.
std::optional<std::vector<ReplayQuestEntry>> ParseReplayQuestList(std::span<const uint8_t> blob);

// The saved id list as a Lua chunk that defines the global `name`.
std::string MakeSavedIdList(const char* name, const std::vector<uint32_t>& ids);

// Runs a saved id list in a state of its own without libraries and copies
// only the numbers of its table into L's global `name`. False when the file
// is missing or is not such a list.
bool LoadSavedIdList(lua_State* L, const std::string& gamePath, const char* name);

}  // namespace tal::quest
