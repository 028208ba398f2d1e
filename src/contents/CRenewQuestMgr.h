#pragma once
// The player's ongoing quests as the quest lists and the objective progress
// notices give them. Least manager: records are kept by quest id; what the
// data scripts add to a record comes with the quest windows. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>

struct RenewQuestObjective {
    int64_t huntId = 0;
    uint32_t value = 0;
    uint32_t targetId = 31999;
    std::array<int32_t, 4> words{-1, -1, 0, 0};
    std::string targetName;  // at most kTargetNameBytes - 1 bytes
    int32_t firstCount = 0;  // the progress notices' counts
    int32_t secondCount = 0;
};

struct RenewQuest {
    static constexpr size_t kObjectiveSlots = 3;
    static constexpr size_t kTargetNameBytes = 51;
    uint32_t questId = 0;
    uint8_t active = 0;
    // The end as local calendar values (year as written, month 1..12); all 0 without an end.
    int32_t endYear = 0, endMonth = 0, endDay = 0, endHour = 0, endMinute = 0;
    int32_t objectiveCount = 0;  // the slots in use, 0..kObjectiveSlots
    std::array<RenewQuestObjective, kObjectiveSlots> objectives;
    std::string title;  // from the data scripts; empty until they give one
};

class CRenewQuestMgr {
public:
    // A server that names more quests than any list holds gets the surplus refused.
    static constexpr size_t kMaxQuests = 4096;

    static CRenewQuestMgr& GetInstance();
    // False when the quest is not held.
    bool GetOngoingQuest(uint32_t questId, RenewQuest& out) const;
    void StoreOngoingQuest(const RenewQuest& quest);
    // True (and the flag set) when the quest is held.
    bool SetOngoingViewFlag(uint32_t questId, uint8_t active);
    // A quest the list named for the first time.
    void QueryOngoingQuestInfo(uint32_t questId, const RenewQuest& record);
    // The objective's name when it has no text of its own: its levels.
    static std::string MakeJobLevelText(const RenewQuestObjective& objective);
    // The quest display redrawn and the detailed quest window rebuilt.
    void RefreshQuestWindows();
    size_t Count() const { return quests_.size(); }
    void Clear() { quests_.clear(); }

private:
    std::map<uint32_t, RenewQuest> quests_;
};
