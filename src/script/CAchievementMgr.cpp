/*
 * Builds the achievement table from a Lua data script and answers lookups on it. Load registers
 * the row functions; each checks its arguments, passes them to a method of the instance being
 * loaded, and reports that method's result to Lua. AddInfo must come first for an id, because the
 * resource, reward and UI setters only extend an existing record. Tabs are kept apart from
 * records, so an id may be filed without one. The queries read both maps and add nothing to them.
 */
#include "script/CAchievementMgr.h"

#include "script/FeatureTableLoad.h"
#include "script/LuaAccess.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

// The text is cut at 127 characters. The format must take exactly one int.
std::string Format(const char* format, int32_t value) {
    char text[128];
    std::snprintf(text, sizeof(text), format, static_cast<int>(value));
    return text;
}

CAchievementMgr::Result NotFound(int32_t id) { return {false, Format("achievement info [%d] cannot be find", id)}; }

const CAchievementMgr::Result kGood{true, "good"};

// Argument n of count, counted from the bottom of the frame the row
// function reads from the top.
int Arg(int n, int count) { return n - count - 1; }

int32_t Number(lua_State* L, int n, int count) { return tal::lua::ToInt(lua_tonumber(L, Arg(n, count))); }

// Call only after CheckArguments has passed the argument: lua_tolstring gives null for other
// types, which std::string must not receive. The length keeps embedded zero bytes, and the copy
// outlives the Lua string.
std::string Text(lua_State* L, int n, int count) {
    size_t length = 0;
    const char* text = lua_tolstring(L, Arg(n, count), &length);
    return std::string(text, length);
}

// The argument kinds of a row function, first to last: 'n' number, 's'
// string (a number passes as its text). Null when they all fit, else the
// message of the first that does not.
const char* CheckArguments(lua_State* L, const char* kinds, const char* const* messages) {
    // One letter per argument, and messages needs an entry for each letter, since the position
    // indexes both.
    const int count = static_cast<int>(std::char_traits<char>::length(kinds));
    tal::lua::PadArguments(L, count);
    for (int n = 1; n <= count; ++n) {
        // lua_isnumber also accepts a string that reads as a number, so "12" passes as 'n'.
        const bool ok = kinds[n - 1] == 'n' ? lua_isnumber(L, Arg(n, count)) : lua_isstring(L, Arg(n, count));
        if (!ok) return messages[n - 1];
    }
    return nullptr;
}

int Reply(lua_State* L, const char* lead, const CAchievementMgr::Result& result) {
    // The method's reason follows the function's name, as in "InsertAchieveInfo : duplicate
    // achievement info [7]".
    if (!result.first) return tal::lua::RowRefused(L, std::string(lead) + " : " + result.second);
    return tal::lua::RowGood(L);
}

// The three reward functions share their checks and messages.
int RewardRow(lua_State* L, const char* name, CAchievementMgr& mgr,
              CAchievementMgr::Result (CAchievementMgr::*set)(int32_t, int32_t)) {
    static const char* const messages[] = {"argment 1th is must number", "argment 2th is must number"};
    if (const char* bad = CheckArguments(L, "nn", messages)) return tal::lua::RowRefused(L, bad);
    // The setter arrives as a member pointer, so the three functions differ only in name and
    // target field. Arguments are read only after both have passed the check.
    return Reply(L, name, (mgr.*set)(Number(L, 1, 2), Number(L, 2, 2)));
}

}  // namespace

bool CAchievementMgr::Load() {
    // These names are what the data script calls. The null pair ends the list, so new functions go
    // before it.
    static const luaL_Reg functions[] = {{"InsertAchieveInfo", InsertAchieveInfo},
                                         {"InsertAchieveResource", InsertAchieveResource},
                                         {"InsertAchieveRewardItem", InsertAchieveRewardItem},
                                         {"InsertAchieveRewardTitle", InsertAchieveRewardTitle},
                                         {"InsertAchieveRewardBuff", InsertAchieveRewardBuff},
                                         {"InsertAchieveUIType", InsertAchieveUIType},
                                         {"SetAchieveIDByTab", SetAchieveIDByTab},
                                         {nullptr, nullptr}};
    const tal::lua::FeatureTable table{"system\\Achievement_list.lub", nullptr, "CAchievementMgr",
                                       tal::lua::FeatureTable::Verdict::ErrorColon, functions};
    // The row functions are plain C callbacks with no object of their own; they reach the table
    // through Loading(), so they belong to a load in progress.
    return LoadInto([&] { return tal::lua::LoadFeatureTable(table); });
}

CAchievementMgr::Result CAchievementMgr::AddInfo(int32_t id, std::string first, std::string second, std::string third,
                                                 int32_t score) {
    // The first record of an id wins; a repeat is refused and changes nothing. Testing here also
    // keeps the cause clear, since emplace would silently ignore an existing key.
    if (m_records.count(id)) return {false, Format("duplicate achievement info [%d]", id)};
    // Rewards, resources and UI fields keep their defaults until their own rows arrive.
    AchieveInfo info;
    info.firstText = std::move(first);
    info.secondText = std::move(second);
    info.thirdText = std::move(third);
    info.score = score;
    // Called from Lua: nothing may be thrown through its frames.
    try {
        m_records.emplace(id, std::move(info));
    } catch (const std::bad_alloc&) {
        return {false, Format("achievement info [%d] insert fail", id)};
    }
    return kGood;
}

CAchievementMgr::Result CAchievementMgr::AddResource(int32_t id, std::string text, int32_t first, int32_t second) {
    auto it = m_records.find(id);
    if (it == m_records.end()) return NotFound(id);
    std::vector<AchieveResource>& lines = it->second.resources;
    // Only the text decides what a duplicate is: the same text with different numbers is still
    // refused. It is compared before the move below empties it.
    if (std::any_of(lines.begin(), lines.end(), [&](const AchieveResource& r) { return r.text == text; }))
        return {false, Format("achievement info [%d] - resource info already exist", id)};
    lines.push_back({std::move(text), first, second});
    return kGood;
}

CAchievementMgr::Result CAchievementMgr::SetRewardItem(int32_t id, int32_t item) {
    auto it = m_records.find(id);
    if (it == m_records.end()) return NotFound(id);
    // A later row for the same id overwrites the earlier one, unlike AddInfo. The title, buff and
    // UI setters behave the same way.
    it->second.rewardItem = item;
    return kGood;
}

CAchievementMgr::Result CAchievementMgr::SetRewardTitle(int32_t id, int32_t title) {
    auto it = m_records.find(id);
    if (it == m_records.end()) return NotFound(id);
    it->second.rewardTitle = title;
    return kGood;
}

CAchievementMgr::Result CAchievementMgr::SetRewardBuff(int32_t id, int32_t buff) {
    auto it = m_records.find(id);
    if (it == m_records.end()) return NotFound(id);
    it->second.rewardBuff = buff;
    return kGood;
}

CAchievementMgr::Result CAchievementMgr::SetUIType(int32_t id, int32_t uiType, std::string uiText) {
    auto it = m_records.find(id);
    if (it == m_records.end()) return NotFound(id);
    it->second.uiType = uiType;
    it->second.uiText = std::move(uiText);
    return kGood;
}

CAchievementMgr::Result CAchievementMgr::AddToTab(int32_t id, int32_t group, int32_t tab) {
    // No record is looked up, so tab rows may come before AddInfo or name an id that never gets a
    // record. The duplicate check covers this one tab; the same id may also be filed under others.
    std::vector<int32_t>& ids = m_tabs[MakeTabCode(group, tab)];
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
        return {false, Format("duplicate achievement tab number info [%d]", id)};
    ids.push_back(id);
    return kGood;
}

// The pointer leads into m_records. Adding other records leaves it valid, but removing this one or
// destroying the manager does not, so callers here copy what they need at once.
const AchieveInfo* CAchievementMgr::Find(int32_t id) const {
    auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : &it->second;
}

bool CAchievementMgr::GetAchieveInfo(AchieveInfo& out, int32_t id) const {
    const AchieveInfo* info = Find(id);
    // On failure out keeps whatever the caller had in it.
    if (!info) return false;
    out = *info;
    return true;
}

std::string CAchievementMgr::GetFirstText(int32_t id) const {
    const AchieveInfo* info = Find(id);
    return info ? info->firstText : std::string();
}

std::string CAchievementMgr::GetSecondText(int32_t id) const {
    const AchieveInfo* info = Find(id);
    return info ? info->secondText : std::string();
}

std::string CAchievementMgr::GetThirdText(int32_t id) const {
    const AchieveInfo* info = Find(id);
    return info ? info->thirdText : std::string();
}

std::string CAchievementMgr::GetUIText(int32_t id) const {
    const AchieveInfo* info = Find(id);
    return info ? info->uiText : std::string();
}

int32_t CAchievementMgr::GetScore(int32_t id) const {
    const AchieveInfo* info = Find(id);
    return info ? info->score : -1;
}

int32_t CAchievementMgr::GetRewardTitle(int32_t id) const {
    const AchieveInfo* info = Find(id);
    return info ? info->rewardTitle : -1;
}

bool CAchievementMgr::HasReward(int32_t id) const {
    const AchieveInfo* info = Find(id);
    // The default -1 and an explicit 0 both count as no reward.
    return info && (info->rewardItem > 0 || info->rewardTitle > 0 || info->rewardBuff > 0);
}

std::vector<int32_t> CAchievementMgr::TabIds(int32_t group, int32_t tab) const {
    std::vector<int32_t> ids;
    // Tab -1 widens the loop to tabs 0 to 9; any other tab runs it once.
    const int32_t first = tab == -1 ? 0 : tab;
    const int32_t last = tab == -1 ? m_groupSize - 1 : tab;
    for (int32_t t = first; t <= last; ++t) {
        // find rather than operator[], so asking about an unused tab creates no empty list. With
        // tab -1, an id filed under two tabs appears twice in the result.
        auto it = m_tabs.find(MakeTabCode(group, t));
        if (it != m_tabs.end()) ids.insert(ids.end(), it->second.begin(), it->second.end());
    }
    return ids;
}

int CAchievementMgr::CountIds(int32_t group, int32_t tab) const {
    // Group 0 counts records and ignores tab. Other groups count filings, including ids without a
    // record: an id in tabs 1 and 2 of a group adds 2 for tab -1.
    if (group == 0) return static_cast<int>(m_records.size());
    return static_cast<int>(TabIds(group, tab).size());
}

int CAchievementMgr::CountCompleted(int32_t group, int32_t tab, const CompletedQuery& isCompleted) const {
    int count = 0;
    // Walks the same ids as CountIds, so the two numbers can be set against each other as done and
    // total. isCompleted must hold a function; calling an empty one throws.
    if (group == 0) {
        for (const auto& [id, info] : m_records) count += isCompleted(id) ? 1 : 0;
        return count;
    }
    for (int32_t id : TabIds(group, tab)) count += isCompleted(id) ? 1 : 0;
    return count;
}

bool CAchievementMgr::FindTab(int32_t id, int32_t& group, int32_t& tab) const {
    // The map is ordered by code, so an id filed under codes 31 and 12 is found at 12, giving
    // group 1, tab 2. When nothing matches, group and tab are left untouched.
    for (const auto& [code, ids] : m_tabs) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) continue;
        SplitTabCode(code, group, tab);
        return true;
    }
    return false;
}

bool CAchievementMgr::CollectRecords(std::map<int32_t, AchieveInfo>& out, int32_t group, int32_t tab) const {
    out.clear();
    // Group 0 has no special meaning here, unlike in CountIds: it reads codes 0 to 9 like any
    // other group.
    for (int32_t id : TabIds(group, tab)) {
        // AddToTab keeps a single tab free of repeats, so this arises for tab -1, when two tabs of
        // the group share an id. The records copied before it stay in out.
        if (out.count(id)) return false;
        // An id filed without a record gets an empty one in the copy only: a
        // query must not grow the table that CountIds(0, ...) counts.
        const AchieveInfo* info = Find(id);
        out.emplace(id, info ? *info : AchieveInfo{});
    }
    return true;
}

// Undoes MakeTabCode for tabs 0 to 9: code 34 gives group 3, tab 4.
void CAchievementMgr::SplitTabCode(int32_t code, int32_t& group, int32_t& tab) const {
    group = code / m_groupSize;
    tab = code % m_groupSize;
}

// Codes are unique only while tabs stay within 0 to 9: group 1, tab 12 gives 22, the code of group
// 2, tab 2. Wrapping example: group 429496730 times 10 is 4294967300, which becomes 4.
int32_t CAchievementMgr::MakeTabCode(int32_t group, int32_t tab) const {
    // Numbers from the data file may be huge: the code wraps as a 32-bit
    // word instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(group) * static_cast<uint32_t>(m_groupSize) +
                                static_cast<uint32_t>(tab));
}

int CAchievementMgr::InsertAchieveInfo(lua_State* L) {
    static const char* const messages[] = {"argment 1nd is must number", "argment 2th is must string",
                                           "argment 3th is must string", "argment 4th is must string",
                                           "argment 5th is must number"};
    if (const char* bad = CheckArguments(L, "nsssn", messages)) return tal::lua::RowRefused(L, bad);
    // Number and Text pop nothing, so the order in which the compiler evaluates these arguments
    // does not matter.
    return Reply(L, "InsertAchieveInfo",
                 Loading()->AddInfo(Number(L, 1, 5), Text(L, 2, 5), Text(L, 3, 5), Text(L, 4, 5), Number(L, 5, 5)));
}

int CAchievementMgr::InsertAchieveResource(lua_State* L) {
    static const char* const messages[] = {"argment 1th is must number", "argment 2th is must string",
                                           "argment 3th is must number", "argment 4th is must number"};
    // The order is id, text, then two numbers. Changing it means changing the kinds, the messages
    // and the count 4 together.
    if (const char* bad = CheckArguments(L, "nsnn", messages)) return tal::lua::RowRefused(L, bad);
    return Reply(L, "InsertAchieveResource",
                 Loading()->AddResource(Number(L, 1, 4), Text(L, 2, 4), Number(L, 3, 4), Number(L, 4, 4)));
}

int CAchievementMgr::InsertAchieveRewardItem(lua_State* L) {
    // Loading() is dereferenced before RewardRow checks anything, so an instance must be loading
    // even for a row that is refused.
    return RewardRow(L, "InsertAchieveRewardItem", *Loading(), &CAchievementMgr::SetRewardItem);
}

int CAchievementMgr::InsertAchieveRewardTitle(lua_State* L) {
    return RewardRow(L, "InsertAchieveRewardTitle", *Loading(), &CAchievementMgr::SetRewardTitle);
}

int CAchievementMgr::InsertAchieveRewardBuff(lua_State* L) {
    return RewardRow(L, "InsertAchieveRewardBuff", *Loading(), &CAchievementMgr::SetRewardBuff);
}

int CAchievementMgr::InsertAchieveUIType(lua_State* L) {
    static const char* const messages[] = {"argment 1th is must number", "argment 2th is must number",
                                           "argment 3th is must string"};
    if (const char* bad = CheckArguments(L, "nns", messages)) return tal::lua::RowRefused(L, bad);
    return Reply(L, "InsertAchieveUIType", Loading()->SetUIType(Number(L, 1, 3), Number(L, 2, 3), Text(L, 3, 3)));
}

int CAchievementMgr::SetAchieveIDByTab(lua_State* L) {
    static const char* const messages[] = {"argment 1nd is must number", "argment 2th is must number",
                                           "argment 3th is must number"};
    if (const char* bad = CheckArguments(L, "nnn", messages)) return tal::lua::RowRefused(L, bad);
    // Script order is id, group, tab. Refusals from AddToTab begin with "SetAchieveTab", although
    // scripts call the function as SetAchieveIDByTab.
    return Reply(L, "SetAchieveTab", Loading()->AddToTab(Number(L, 1, 3), Number(L, 2, 3), Number(L, 3, 3)));
}
