/*
 * Answers questions about skills from two sources: names, SP amounts and the level-use flag come
 * from functions in the main Lua state, list membership from the constant range tables here. A
 * failed script call is not passed on as an error; the caller gets a fallback value instead.
 * GetSkillName keeps its answers, while the other script questions are asked anew on each call.
 */
#include "script/CSkillInfo.h"

#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "script/LuaKept.h"
#include "script/MainLuaMgr.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace {

constexpr const char* kUnknownSkill = "Unknown-Skill";
constexpr const char* kZeroSkill = "Zero Skill";

// Both ends belong to the range; a single id has first equal to last.
struct IdRange {
    int first;
    int last;
};

// This table and the two below must stay ascending and without overlaps, because InRanges searches
// them by halving.
constexpr IdRange kFirstList[] = {
    {28, 30},     {34, 35},     {53, 54},     {66, 68},     {71, 73},     {77, 78},     {138, 139},
    {231, 231},   {234, 237},   {255, 255},   {280, 283},   {286, 286},   {289, 289},   {374, 374},
    {402, 402},   {463, 472},   {479, 479},   {1015, 1015}, {2001, 2001}, {2020, 2020}, {2026, 2027},
    {2050, 2053}, {2341, 2341}, {2344, 2348}, {2451, 2451}, {2515, 2515}, {8221, 8221},
};

constexpr IdRange kSecondList[] = {
    {4, 4},       {28, 29},     {34, 35},     {53, 54},     {66, 68},     {71, 73},     {108, 108},
    {138, 139},   {231, 231},   {234, 237},   {255, 256},   {262, 262},   {280, 283},   {361, 361},
    {445, 458},   {460, 465},   {479, 479},   {494, 494},   {564, 564},   {572, 575},   {577, 577},
    {593, 593},   {621, 622},   {626, 626},   {636, 637},   {641, 643},   {645, 646},   {688, 691},
    {694, 694},   {729, 729},   {1015, 1015}, {2001, 2001}, {2012, 2012}, {2026, 2026}, {2041, 2043},
    {2050, 2053}, {2275, 2275}, {2287, 2287}, {2322, 2322}, {2341, 2341}, {2345, 2345}, {2347, 2348},
    {2383, 2383}, {2421, 2421}, {2425, 2425}, {2451, 2451}, {2482, 2482}, {2515, 2515}, {2537, 2537},
    {2596, 2599}, {2608, 2608}, {2612, 2612}, {3025, 3027}, {3031, 3034}, {5035, 5035}, {5038, 5041},
    {5064, 5064}, {8021, 8021}, {8226, 8231}, {8238, 8240},
};

constexpr IdRange kNoUseEffect[] = {
    {11, 21},   {27, 27},     {29, 30},     {32, 33},     {77, 77},     {86, 86},     {340, 340},
    {690, 690}, {731, 731},   {2008, 2008}, {2533, 2534}, {2536, 2536}, {5004, 5004},
};

template <size_t N>
bool InRanges(const IdRange (&ranges)[N], int id) {
    // Ranges are ascending: the first whose end reaches the id decides.
    const IdRange* it = std::lower_bound(std::begin(ranges), std::end(ranges), id,
                                         [](const IdRange& r, int value) { return r.last < value; });
    // In kFirstList, id 29 lands on {28, 30} and is found. Id 36 skips {34, 35} and lands on {53,
    // 54}, whose first is greater, so it is not. An id above the last range reaches the end.
    return it != std::end(ranges) && it->first <= id;
}

// An empty answer counts as a failure, so callers get a text they can show in either case.
std::string AskText(const char* function, int id, const char* fallback) {
    std::string text;
    if (!CallLuaFunction(GetMainLuaMgr(), function, "d>s", id, &text) || text.empty()) return fallback;
    return text;
}

}  // namespace

CSkillInfo::CSkillInfo(int) : m_name(kUnknownSkill) {}

// The assignment resets the whole object, so the two fields set afterwards must stay below it.
void CSkillInfo::InitLevelOne() {
    *this = CSkillInfo();
    m_listed = 1;
    m_name.clear();
}

// Goes by m_id and does not read m_name, so a name stored in the object has no effect here.
std::string CSkillInfo::GetName() const { return GetSkillName(m_id); }

std::string CSkillInfo::GetIdName() const { return GetSkillIdName(m_id); }

// A 0 may be the script's answer or a failed call; the caller cannot tell them apart.
int CSkillInfo::GetLevelUseSpAmount(int level) const {
    int amount = 0;
    if (!CallLuaFunction(GetMainLuaMgr(), "GetLevelUseSpAmount", "dd>d", m_id, level, &amount)) return 0;
    return amount;
}

// The result refers to an entry of the kept map, so copy it if it must outlast a reload of the
// scripts. The ids are swapped before the lookup, so 5042 and 5028 share one entry.
const std::string& GetSkillName(int skillId) {
    // Two skills share the names of older ones.
    if (skillId == 5042)
        skillId = 5028;
    else if (skillId == 5043)
        skillId = 5036;
    // Shown over every caster in sight.
    static tal::LuaKept<std::unordered_map<int, std::string>> kept;
    CLuaMgr* lua = GetMainLuaMgr();
    // Nothing is kept in this case, so the real names are asked for once there is a manager.
    if (!lua) {
        static const std::string unknown = kUnknownSkill;
        return unknown;
    }
    std::unordered_map<int, std::string>& names = kept.For(*lua);
    if (auto it = names.find(skillId); it != names.end()) return it->second;
    // The fallback is kept as well, so a skill the scripts do not know costs one call and not one
    // per lookup. Adding entries does not move the others, so references handed out earlier
    // survive it.
    return names.emplace(skillId, AskText("GetSkillName", skillId, kUnknownSkill)).first->second;
}

std::string GetSkillIdName(int skillId) { return AskText("GetSkillIdName", skillId, kZeroSkill); }

bool IsLevelUseSkill(int skillId) {
    bool result = false;
    if (!CallLuaFunction(GetMainLuaMgr(), "IsLevelUseSkill", "d>b", skillId, &result)) return false;
    return result;
}

bool IsSkillInFirstList(int skillId) { return InRanges(kFirstList, skillId); }

bool IsSkillInSecondList(int skillId) { return InRanges(kSecondList, skillId); }

// The table lists the exceptions, so an id found nowhere has an effect: 28 gives true, 29 gives
// false.
bool HasSkillUseEffect(int skillId) { return !InRanges(kNoUseEffect, skillId); }
