// The quest data scripts: the five C functions through which they fill the
// tables, the start-up load and the completion of an ongoing quest.
#include "contents/quest/CRenewQuestMgr.h"

#include "foundation/StringUtils.h"
#include "gamestate/GameStateHost.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "script/MainLuaMgr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <lua.hpp>

#include <cmath>

namespace {

constexpr int kBasicInfoWindow = 0;
constexpr int kDisplayWidth = 250;
constexpr int kDisplayFontHeight = 12;
constexpr int kTestServerType = 1;

// Arguments are read by position without type checks, as the data expects:
// numbers truncated (0 when missing), texts converted (empty when missing).
int64_t NumberAt(lua_State* L, int index) {
    const double v = lua_tonumber(L, index);
    // NaN and the range limits are handled before the cast, because converting a double that does
    // not fit an int64_t is undefined in C++. The limit 9.2e18 lies just below 2^63, so values
    // from there up are pinned to INT64_MAX.
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(v);
}

// The cast keeps the low 32 bits, so -1 becomes 4294967295. This lets an id that went to a script
// as a negative int come back as the same quest id.
uint32_t QuestIdAt(lua_State* L, int index) { return static_cast<uint32_t>(NumberAt(L, index)); }

int32_t IntAt(lua_State* L, int index) { return static_cast<int32_t>(NumberAt(L, index)); }

// lua_isstring also accepts numbers, so a numeric argument arrives as its text; nil, tables and
// booleans give an empty string. Passing the length keeps zero bytes inside the text.
std::string TextAt(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_isstring(L, index) ? lua_tolstring(L, index, &length) : nullptr;
    return text ? std::string(text, length) : std::string();
}

// Used for description and info lines, whose escape sequences are resolved here; titles and
// summaries are read with TextAt and keep theirs.
std::string UnescapedTextAt(lua_State* L, int index) {
    std::string text = TextAt(L, index);
    UnescapeCString(text);
    return text;
}

// Appends to the stored record and creates a default one for an unknown id. Repeated calls add up,
// so the record has to be renewed before a script lists its lines again, as QueryOngoingQuestInfo
// does.
int AddOngoingDescription(lua_State* L) {
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return 0;
    if (OngoingQuestInfo* q = quests->OngoingForScript(QuestIdAt(L, 1))) q->descriptions.push_back(UnescapedTextAt(L, 2));
    return 0;
}

int AddOngoingRewardInfo(lua_State* L) {
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return 0;
    if (OngoingQuestInfo* q = quests->OngoingForScript(QuestIdAt(L, 1)))
        q->rewardItems.push_back({IntAt(L, 2), IntAt(L, 3)});
    return 0;
}

// Replaces the whole record, so a script has to call this before AddRecommendedQuestInfo for the
// same id; info lines added earlier would be lost.
int InsertRecommededQuestInfo(lua_State* L) {
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return 0;
    RecommendedQuestInfo record;
    record.state = 1;
    record.title = TextAt(L, 2);
    record.iconName = TextAt(L, 3);
    record.summary = TextAt(L, 4);
    record.illustration = TextAt(L, 5);
    record.spriteName = TextAt(L, 6);
    record.spriteParam = TextAt(L, 7);
    record.spriteValue1 = IntAt(L, 8);
    record.spriteValue2 = IntAt(L, 9);
    record.typeLabel = CRenewQuestMgr::MakeTypeLabel(record.iconName);
    quests->InsertRecommendedQuest(QuestIdAt(L, 1), record);
    return 0;
}

int AddRecommendedQuestInfo(lua_State* L) {
    CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance();
    if (!quests) return 0;
    // The list number stays 64 bits wide until it is checked, so 4294967296 is refused and does
    // not wrap to list 0. A missing argument reads as 0 and means the first list.
    const int64_t list = NumberAt(L, 2);
    // A record has three lists; a line for any other goes nowhere.
    if (list < 0 || list > 2) return 0;
    if (RecommendedQuestInfo* q = quests->RecommendedForScript(QuestIdAt(L, 1)))
        q->infoLists[static_cast<size_t>(list)].push_back(UnescapedTextAt(L, 3));
    return 0;
}

// Stores state 0, the value by which SaveRecommendedActiveList picks its ids. An unknown id is
// ignored, not created.
int SetRecommendedQuestActive(lua_State* L) {
    if (CRenewQuestMgr* quests = CRenewQuestMgr::GetInstance()) quests->SetRecommendedActive(QuestIdAt(L, 1), 0);
    return 0;
}

}  // namespace

void CRenewQuestMgr::RegisterLuaFunctions(lua_State* L) {
    lua_register(L, "AddOngoingDescription", AddOngoingDescription);
    lua_register(L, "AddOngoingRewardInfo", AddOngoingRewardInfo);
    lua_register(L, "InsertRecommededQuestInfo", InsertRecommededQuestInfo);
    lua_register(L, "AddRecommendedQuestInfo", AddRecommendedQuestInfo);
    lua_register(L, "SetRecommendedQuestActive", SetRecommendedQuestActive);
}

// The order matters: the C functions become globals before a script can call them, and the saved
// lists and data files are in place before the two load functions run.
bool CRenewQuestMgr::RegisterLuaAndLoad() {
    CLuaMgr* lua = GetMainLuaMgr();
    if (!lua || !lua->CallState()) return false;
    RegisterLuaFunctions(lua->GetState());
    lua->LoadFile("Lua Files\\DataInfo\\QuestInfo_f", true, false);
    // The saved lists are the player's files: run apart, only their numbers kept.
    tal::quest::LoadSavedIdList(lua->GetState(), "savedata\\OngoingSimpleViewList", "OngoingSimpleViewList");
    // The result of both saved lists is ignored, so a player without these files still gets the
    // quest data.
    tal::quest::LoadSavedIdList(lua->GetState(), "savedata\\RecommendedActiveList", "RecommendedActiveList");
    const bool testServer = tal::GetGameStateHost().GetServerType() == kTestServerType;
    lua->LoadFile(testServer ? "system\\OngoingQuestInfoList_Quarin" : "system\\OngoingQuestInfoList_True", false, true);
    lua->LoadFile(testServer ? "system\\RecommendedQuestInfoList_Quarin" : "system\\RecommendedQuestInfoList_True",
                  false, true);
    // SetRecommendedActive passes over ids that are not in the map, so records must be inserted
    // before a script can set their state. This call's result is dropped; the method returns that
    // of the next one.
    CallLuaFunction(lua, "RecommendedQuestInfoLoad", "");
    return CallLuaFunction(lua, "RecommendedQuestActiveLoad", "");
}

// Completes a record with the script's texts, stores it, then lets the scripts append descriptions
// and rewards to the stored copy.
bool CRenewQuestMgr::QueryOngoingQuestInfo(uint32_t questId, const OngoingQuestInfo& given) {
    // The copy is taken before the erase below, so the argument may refer to the record stored
    // under the same id.
    OngoingQuestInfo record = given;
    CLuaMgr* lua = GetMainLuaMgr();
    const int id = static_cast<int>(questId);
    bool simpleView = record.simpleView != 0;
    std::string title, iconName, summary, spriteName, spriteParam, expText, jobExpText;
    int value1 = 0, value2 = 0;
    // One int goes in; a bool, seven texts and two ints come back, in the order of the pointers.
    // They land in locals, so after a failed call the record keeps what the caller gave.
    if (lua && CallLuaFunction(lua, "GetOngoingQuestInfoByID", "d>bsssssssdd", id, &simpleView, &title, &iconName,
                               &summary, &spriteName, &spriteParam, &expText, &jobExpText, &value1, &value2)) {
        record.simpleView = simpleView ? 1 : 0;
        record.title = std::move(title);
        record.iconName = std::move(iconName);
        record.summary = std::move(summary);
        record.spriteName = std::move(spriteName);
        record.spriteParam = std::move(spriteParam);
        record.expRewardText = std::move(expText);
        record.jobExpRewardText = std::move(jobExpText);
        record.spriteValue1 = value1;
        record.spriteValue2 = value2;
        record.typeLabel = MakeTypeLabel(record.iconName);
    }
    // Without this window the title and summary are stored as they are, not passed through
    // MakeDisplayText.
    if (UIWindow* basic = UIWindowMgr::GetInstance().GetWindow(kBasicInfoWindow)) {
        record.title = basic->MakeDisplayText(record.title.c_str(), kDisplayWidth, 0, kDisplayFontHeight, 1);
        record.summary = basic->MakeDisplayText(record.summary.c_str(), kDisplayWidth, 0, kDisplayFontHeight, 0);
    }
    // Must come before the two script calls below: their C functions add to whatever record is
    // stored, and lines of an old one would otherwise remain beside the new.
    ongoing_.erase(questId);
    StoreOngoingQuest(questId, record);
    // Without a script manager the record is stored all the same, but the caller gets false.
    if (!lua) return false;
    CallLuaFunction(lua, "GetOngoingDescription", "d", id);
    return CallLuaFunction(lua, "GetOngoingRewardInfo", "d", id);
}
