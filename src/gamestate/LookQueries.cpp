// Look questions answered by the data scripts and the resource archives.
#include "gamestate/CGameState.h"
#include "gamestate/LookWords.h"
#include "foundation/StringUtils.h"
#include "platform/Clock.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/ItemTables.h"
#include "script/LuaCall.h"

#include <cmath>

// Answers how a character, item or monster looks by asking the Lua scripts, the item table or the
// resource archives at the time of the call. A failed script call has a fallback: here the item id
// itself, elsewhere an empty name, true, or a stored shadow factor. The item and monster paths are
// tested against the archives before they are returned. The last two functions pick an animation
// frame from two action resources and the clock.
int CGameState::GetRealWeaponId(int item) {
    int real = 0;
    return CallLuaFunction(GetLuaMgr(), "GetRealWeaponId", "d>d", item, &real) ? real : item;
}

std::string CGameState::GetWeaponNameByClassNum(int item) {
    std::string name;
    if (!CallLuaFunction(GetLuaMgr(), "ReqWeaponNameByClassNum", "d>s", GetItemTableEntry(item)->classNum, &name))
        name.clear();
    return name;
}

int CGameState::GetShieldViewClass(int item) { return GetItemTableEntry(item)->classNum; }

bool CGameState::IsRobeDrawnOnTop(int action, int motion, int useRidingForm) {
    bool onTop = true;
    const OwnLooks& own = m_looks.own;
    // LoadLuaDataFiles sets this flag once the newer layer table has loaded. The riding form
    // matters only on this branch; the older script gets the plain job.
    if (own.newLayerOrder) {
        const int job = useRidingForm ? GetVariantJob(m_identity.job) : m_identity.job;
        // The result format "bd" writes a second value, which needs a target even though it is
        // dropped.
        int unused = 0;
        if (!CallLuaFunction(GetLuaMgr(), "_New_DrawOnTop", "ddddd>bd", own.robe, m_looks.sex, job, action, motion,
                             &onTop, &unused))
            return true;
        return onTop;
    }
    if (!CallLuaFunction(GetLuaMgr(), "DrawOnTop", "ddddd>b", own.robe, m_looks.sex, m_identity.job, action, motion,
                         &onTop))
        return true;
    return onTop;
}

float CGameState::GetNpcLocationRadius(int job, int useRidingForm) {
    if (useRidingForm == 1) job = GetVariantJob(job);
    int radius = 0;
    if (!CallLuaFunction(GetLuaMgr(), "GetNpcLocationRadius", "d>d", job, &radius)) radius = 0;
    // A script radius of 3 gives 7.0. Zero counts as no answer and falls through to the shadow
    // factor, looked up with the job after any riding-form change.
    if (radius != 0) return 2.0f * float(radius) + 1.0f;
    const auto& factors = m_lookNames.words.shadowFactors;
    auto it = factors.find(job);
    return it != factors.end() ? it->second : 1.0f;
}

int CGameState::GetJobInheritValue(int job) {
    CLuaMgr* lua = GetLuaMgr();
    if (!lua) return -1;
    const int first = lua->GetTableNumber("JobInheritTable", 0, job);
    lua->ClearStack();
    // The first result is the key of this second lookup; -1 here means no further entry, so the
    // first result stands.
    const int second = lua->GetTableNumber("JOB_INHERIT_LIST2", 0, first);
    lua->ClearStack();
    return second != -1 ? second : first;
}

std::string CGameState::GetCheckedItemSprPath(const std::string& name) {
    std::string path = tal::looks::kItemFolder + name;
    if (!CResMgr::GetInstance().ExistsByName(path + ".act")) path = tal::looks::kItemFallbackPath;
    return path;
}

std::string CGameState::MonsterSpriteName(int index, const char* form) {
    const std::vector<std::string>& names = m_lookNames.jobNames.names;
    if (index < 0 || size_t(index) >= names.size()) return {};
    std::string path = FormatString(form, names[size_t(index)].c_str());
    return CResMgr::GetInstance().ExistsByName(path) ? path : std::string();
}

std::string CGameState::GetMonsterActName(int index) { return MonsterSpriteName(index, tal::looks::kMonsterActForm); }
std::string CGameState::GetMonsterSprName(int index) { return MonsterSpriteName(index, tal::looks::kMonsterSprForm); }

int CGameState::ActionFrameIndex(int countA, int countB, float delayB, int row, uint32_t elapsedMs) {
    if (countA <= 0 || countA >= countB || countB % countA != 0) return -1;
    // The frames of b are split evenly over those of a: with 3 and 12, each row owns 4. At delay 4
    // and 960 ms, 960 / 24 / 4 is step 10, 10 % 4 is 2, and row 1 gives frame 6.
    const int each = countB / countA;
    int delay = static_cast<int>(delayB);
    // A delay below one truncates to zero and would divide by zero below.
    if (delay == 0) delay = 4;
    const float steps = float(elapsedMs) / 24.0f / float(delay);
    return static_cast<int>(std::trunc(steps)) % each + row * each;
}

const CActMotion* CGameState::GetActionFrame(CActRes* a, CActRes* b, int action, int row, uint32_t start,
                                             int* frame) {
    if (!a || !b) return nullptr;
    const int index = ActionFrameIndex(a->GetMotionCount(action), b->GetMotionCount(action), b->GetDelay(action), row,
                                       tal::platform::TimeGetTime() - start);
    // On failure the caller's frame is left untouched.
    if (index < 0) return nullptr;
    if (frame) *frame = index;
    return b->GetMotion(action, index);
}
