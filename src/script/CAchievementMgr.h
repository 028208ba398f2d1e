#pragma once
// The achievement table: what each achievement is (texts, score, rewards,
// objective lines, icon) and the tabs under which the achievement windows
// file it. Read from "system\\Achievement_list.lub" while the game state is
// constructed. What the player has achieved lives in the game state.
#include "script/TableMgrFrame.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct AchieveResource {
    std::string text;
    int32_t first = 0;
    int32_t second = 0;
};

struct AchieveInfo {
    std::string firstText;   // the label of the achievement's buttons
    std::string secondText;  // under its icon in the summary window
    std::string thirdText;
    int32_t score = 0;
    int32_t rewardItem = -1;
    int32_t rewardTitle = -1;
    int32_t rewardBuff = -1;
    std::vector<AchieveResource> resources;  // no two with equal texts
    int32_t uiType = 0;
    std::string uiText;  // the icon name
};

class CAchievementMgr : public tal::TableMgrFrame<CAchievementMgr> {
public:
    // (success, reason)
    using Result = std::pair<bool, std::string>;
    // Whether the game state marks an achievement completed; the states live
    // above this library, so the caller hands its question over.
    using CompletedQuery = std::function<bool(int32_t id)>;

    // Loads; no instance remains when the load fails.
    static bool CreateInstance() { return MakeInstance(&CAchievementMgr::Load); }

    CAchievementMgr() = default;

    bool Load();

    Result AddInfo(int32_t id, std::string first, std::string second, std::string third, int32_t score);
    Result AddResource(int32_t id, std::string text, int32_t first, int32_t second);
    Result SetRewardItem(int32_t id, int32_t item);
    Result SetRewardTitle(int32_t id, int32_t title);
    Result SetRewardBuff(int32_t id, int32_t buff);
    Result SetUIType(int32_t id, int32_t uiType, std::string uiText);
    // Appends the id to the list of the tab (made when absent).
    Result AddToTab(int32_t id, int32_t group, int32_t tab);

    bool GetAchieveInfo(AchieveInfo& out, int32_t id) const;
    // Whether the table has a record of the id.
    bool HasRecord(int32_t id) const { return Find(id) != nullptr; }
    // Empty texts, score -1 and title -1 for an id without a record.
    std::string GetFirstText(int32_t id) const;
    std::string GetSecondText(int32_t id) const;
    std::string GetThirdText(int32_t id) const;
    std::string GetUIText(int32_t id) const;
    int32_t GetScore(int32_t id) const;
    int32_t GetRewardTitle(int32_t id) const;
    // An item, title or buff reward above 0.
    bool HasReward(int32_t id) const;

    // Group 0: every record. Tab -1: tabs 0..9 of the group together.
    int CountIds(int32_t group, int32_t tab) const;
    int CountCompleted(int32_t group, int32_t tab, const CompletedQuery& isCompleted) const;
    // The first tab, by ascending code, whose list holds the id.
    bool FindTab(int32_t id, int32_t& group, int32_t& tab) const;
    // Copies the records of the tab's ids (tab -1: tabs 0..9 in order) into
    // the out map; an id without a record gets an empty one there. False at
    // the first id that the out map holds already.
    bool CollectRecords(std::map<int32_t, AchieveInfo>& out, int32_t group, int32_t tab) const;

    void SplitTabCode(int32_t code, int32_t& group, int32_t& tab) const;
    int32_t MakeTabCode(int32_t group, int32_t tab) const;

    const int32_t m_groupSize = 10;  // tab code = group x group size + tab
    std::map<int32_t, AchieveInfo> m_records;
    std::map<int32_t, std::vector<int32_t>> m_tabs;  // tab code -> ids in filing order

private:
    const AchieveInfo* Find(int32_t id) const;
    // The ids of the tab, or of tabs 0..9 of the group for tab -1, in order.
    std::vector<int32_t> TabIds(int32_t group, int32_t tab) const;

    static int InsertAchieveInfo(lua_State* L);
    static int InsertAchieveResource(lua_State* L);
    static int InsertAchieveRewardItem(lua_State* L);
    static int InsertAchieveRewardTitle(lua_State* L);
    static int InsertAchieveRewardBuff(lua_State* L);
    static int InsertAchieveUIType(lua_State* L);
    static int SetAchieveIDByTab(lua_State* L);
};
