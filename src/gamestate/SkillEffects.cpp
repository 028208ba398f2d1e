/*
 * Chooses the effect id and motion a skill shows, and plays the effects the Lua scripts list for
 * it. A begin effect named by the scripts goes before the built-in ranges, which are searched only
 * when the scripts give -1. Script answers are kept per Lua manager generation, so a skill seen
 * again costs a lookup instead of more Lua calls. The caster and target tables are separate from
 * this: InitSkillTables fills them from the built-in entries, and has to run before their getters
 * can find those entries.
 */
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/SkillEffectTables.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "script/LuaKept.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kGenericCastEffect = 12;
constexpr int kMinEffectCast = 1430;
constexpr int kPlainEffectMotion = 36;
constexpr int kSecondEffectMotion = 37;

bool IsOneOf(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Shared by the result and cast choices, so a skill listed here starts from motion 37 in both.
// Note the gaps: 3012 is not included, while 3013 to 3018 are.
bool UsesSecondMotion(int id) {
    return id == 3011 || (id >= 3013 && id <= 3018) || IsOneOf(id, {3021, 3026, 3027, 3029});
}

// Null when no range holds the id.
const tal::SkillEffectRange* FindRange(std::span<const tal::SkillEffectRange> ranges, int skillId) {
    // Finds the first range that starts after the id, so the range before it is the only one that
    // can hold the id. This relies on the ranges being sorted and not overlapping. With ranges
    // 10-19 and 30-39, id 25 lands on the second, steps back to the first and fails the check
    // against 19, giving null.
    auto it = std::upper_bound(ranges.begin(), ranges.end(), skillId,
                               [](int id, const tal::SkillEffectRange& r) { return id < r.first; });
    // Every range starts after the id, or there are none; stepping back from begin would be
    // undefined.
    if (it == ranges.begin()) return nullptr;
    --it;
    return skillId <= it->last ? &*it : nullptr;
}

// Resets every slot to -1 before writing, so a second call leaves no old entries behind. Entry ids
// must lie within 0 to kSkillTableSize - 1, because the write is unchecked. If an id appears
// twice, the later entry wins.
void FillTable(std::vector<int>& table, std::span<const tal::SkillEffectEntry> entries) {
    table.assign(CPlayerSkillBundle::kSkillTableSize, -1);
    for (const tal::SkillEffectEntry& e : entries) table[static_cast<size_t>(e.skillId)] = e.effectId;
}

// An id outside the table gives the same -1 as an id without an effect, so callers need no range
// check of their own.
int TableEntry(const std::vector<int>& table, int skillId) {
    return skillId >= 0 && static_cast<size_t>(skillId) < table.size() ? table[static_cast<size_t>(skillId)] : -1;
}

// Null means the skill has no cast sound of its own. The results are string literals, so nobody
// frees them.
const char* CastSound(int skillId) {
    if (IsOneOf(skillId, {2222, 2223, 2224, 2229})) return "effect\\EF_BeginSpell.wav";
    if (skillId == 2352) return "effect\\\xB4\xDE\xBA\xFB\xBC\xBC\xB7\xB9\xB3\xAA\xB5\xA5.wav";
    if (skillId == 2419) return "effect\\\xB3\xAA\xB6\xF4\xC0\xC7\xB3\xEB\xB7\xA1.wav";
    if (skillId == 2431) return "effect\\\xB7\xB9\xB6\xF3\xB5\xE5\xC0\xC7\xC0\xCC\xBD\xBD.wav";
    return nullptr;
}

// The ids do not rise with the element kind: 2 gives 56 but 3 gives 55, and 5 gives 59 but 6 gives
// 58. An unknown kind keeps the generic effect 12.
int ElementCastEffect(int elementKind) {
    switch (elementKind) {
        case 1: return 54;
        case 2: return 56;
        case 3: return 55;
        case 4: return 57;
        case 5: return 59;
        case 6: return 58;
        default: return kGenericCastEffect;
    }
}

}  // namespace

// A failed call counts as "no data", the same as a script that answers false.
bool CGameState::HasSkillEffectInfo(int skillId) {
    bool has = false;
    return CallLuaFunction(GetLuaMgr(), "HaveSkillEffectInfo", "d>b", skillId, &has) && has;
}

void CGameState::InitSkillTables() {
    FillTable(m_skillValues.skillEffectTable1, tal::CasterEffectEntries());
    FillTable(m_skillValues.skillEffectTable2, tal::TargetEffectEntries());
    InitSkillValueTables();
}

int CGameState::GetSkillCasterEffect(int skillId) const { return TableEntry(m_skillValues.skillEffectTable1, skillId); }

int CGameState::GetSkillTargetEffect(int skillId) const { return TableEntry(m_skillValues.skillEffectTable2, skillId); }

int CGameState::GetBeginEffectId(int skillId) {
    // Asked for every skill used in sight.
    static tal::LuaKept<std::unordered_map<int, int>> kept;
    CLuaMgr* lua = GetLuaMgr();
    // Not kept: without a manager nothing was asked, so a later call can still get the scripts'
    // answer.
    if (!lua) return -1;
    std::unordered_map<int, int>& effects = kept.For(*lua);
    if (auto it = effects.find(skillId); it != effects.end()) return it->second;
    int effect = -1;
    // Failures are kept as -1 too, so a skill without data is asked about only once per
    // generation. The effect is set back to -1 in case the failed call changed it.
    if (!HasSkillEffectInfo(skillId) || !CallLuaFunction(lua, "GetBeginEffectID", "d>d", skillId, &effect))
        effect = -1;
    effects.emplace(skillId, effect);
    return effect;
}

namespace {

// The kinds are kept by skill id (the notices carry 16-bit ids); kNotKept:
// not asked yet.
constexpr int kNotKept = INT_MIN;
// Ids 0 to 65535 are kept. The limit also bounds the vector, which grows to the highest id asked
// for.
constexpr int kKeptKindIds = 65536;

// What the tables and the scripts say of a skill's result.
std::pair<int, int> AskSkillEffectKind(CGameState& state, int skillId) {
    std::pair<int, int> kind{16, 7};
    if (skillId == 3004)
        kind.second = 9;
    else if (IsOneOf(skillId, {3005, 3006, 3007, 3009, 3020, 3022, 3023}))
        kind.second = kPlainEffectMotion;
    else if (UsesSecondMotion(skillId))
        kind.second = kSecondEffectMotion;

    // A begin effect from the scripts replaces only the effect and keeps the motion chosen above,
    // while a built-in range replaces both. Skill 3005 with begin effect 500 gives {500, 36};
    // without one, a range holding 3005 would overwrite the 36 as well.
    const int begin = state.GetBeginEffectId(skillId);
    if (begin != -1) {
        kind.first = begin;
        return kind;
    }
    if (const tal::SkillEffectRange* r = FindRange(tal::ResultKindRanges(), skillId)) kind = {r->effectId, r->motion};
    return kind;
}

}  // namespace

std::pair<int, int> CGameState::GetSkillEffectKind(int skillId) {
    // Asked for every skill used in sight, before its effects.
    static tal::LuaKept<std::vector<std::pair<int, int>>> kept;
    CLuaMgr* lua = GetLuaMgr();
    // Ids outside the kept span are worked out afresh each time. So is everything while there is
    // no manager, because that answer lacks the scripts' part and must not be stored.
    if (!lua || skillId < 0 || skillId >= kKeptKindIds) return AskSkillEffectKind(*this, skillId);
    std::vector<std::pair<int, int>>& kinds = kept.For(*lua);
    const size_t at = static_cast<size_t>(skillId);
    // New slots are marked kNotKept in their first value, so skills skipped over by the growth are
    // still asked about when their turn comes.
    if (at >= kinds.size()) kinds.resize(at + 1, {kNotKept, 0});
    if (kinds[at].first == kNotKept) kinds[at] = AskSkillEffectKind(*this, skillId);
    return kinds[at];
}

// Works like the result choice but is not kept: the answer also depends on the element and the
// minimum-effect setting, and the call may play a sound. It should therefore run once per cast
// shown.
std::pair<int, int> CGameState::GetCastEffectKind(int skillId, int elementKind) {
    std::pair<int, int> kind{16, 8};
    if (skillId == 3006 || skillId == 3009)
        kind.second = kPlainEffectMotion;
    else if (UsesSecondMotion(skillId))
        kind.second = kSecondEffectMotion;

    const int begin = GetBeginEffectId(skillId);
    // A scripted begin effect ends the choice here, so the cast sound, the minimum effect and the
    // element colour apply only to built-in casts.
    if (begin != -1) {
        kind.first = begin;
        return kind;
    }
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (const tal::SkillEffectRange* r = FindRange(tal::CastKindRanges(), skillId)) kind = {r->effectId, r->motion};
    // Comes after the range lookup so that the reduced effect overrides the one from the range;
    // the motion stays.
    if (IsOneOf(skillId, {2222, 2223, 2224, 2229}) && host.IsMinEffectOn()) kind.first = kMinEffectCast;
    if (const char* sound = CastSound(skillId)) host.PlayWave(sound);
    // Only the generic effect 12 is exchanged for an element's own. A range giving 12 with element
    // kind 3 ends as 55, while any other id passes unchanged.
    if (kind.first == kGenericCastEffect) kind.first = ElementCastEffect(elementKind);
    return kind;
}

namespace {

// What the scripts' skill-effect data says of one skill, asked once per
// generation of the Lua manager. The effect list is kept only when short.
struct SkillEffectData {
    bool has = false;
    std::string wave;
    // Whether the scripts gave a count at all; without one, only the sound can be played.
    bool counted = false;
    // Whether the effects vector is complete. It is also set for a count of zero, which leaves an
    // empty list, and is false for more than 64 effects.
    bool listed = false;
    std::vector<int> effects;  // -1: the question failed or names none
    int onTarget = -1;         // -1 not asked yet, else 0 or 1
};
constexpr int kKeptEffectCount = 64;

}  // namespace

// Plays the sound and launches the listed effects. True means the scripts gave an effect count,
// even if nothing was launched; false can still follow a sound that has already played.
bool CGameState::PlaySkillEffectInfo(int skillId, CGameActor* source, CGameActor* target) {
    CLuaMgr* lua = GetLuaMgr();
    if (!lua) return false;
    static tal::LuaKept<std::unordered_map<int, SkillEffectData>> kept;
    // The first call for a skill inserts its slot and fills it below; later calls go straight to
    // playing.
    auto [slot, fresh] = kept.For(*lua).try_emplace(skillId);
    SkillEffectData& data = slot->second;
    if (fresh) {
        data.has = HasSkillEffectInfo(skillId);
        int count = 0;
        if (data.has) {
            if (!CallLuaFunction(lua, "GetEffectWaveFileName", "d>s", skillId, &data.wave)) data.wave.clear();
            data.counted = CallLuaFunction(lua, "GetEffectNum", "d>d", skillId, &count);
        }
        if (data.counted && count <= kKeptEffectCount) {
            data.listed = true;
            // The scripts number their effects from 1.
            for (int i = 1; i <= count; ++i) {
                int effect = -1;
                if (!CallLuaFunction(lua, "GetEffectID", "dd>d", skillId, i, &effect)) effect = -1;
                data.effects.push_back(effect);
            }
        }
    }
    if (!data.has) return false;

    tal::GameStateHost& host = tal::GetGameStateHost();
    if (!data.wave.empty()) host.PlayWave(data.wave);
    if (!data.counted) return false;
    auto launch = [&](int effect) {
        // Both kinds of launch start from the source actor.
        if (effect == -1 || !source) return;
        if (host.IsEffectObjectId(effect)) {
            // A skill cast on oneself passes no target.
            host.LaunchEffectObject(effect, source, target == source ? nullptr : target);
            return;
        }
        CGameObject* made = host.LaunchActorEffect(source, effect);
        if (!made) return;
        // Asked only once an actor effect has really been made, then kept for all effects of the
        // skill. A failed call is stored as 0, so the effect stays where it was launched.
        if (data.onTarget == -1) {
            bool onTarget = false;
            data.onTarget = CallLuaFunction(lua, "IsOnTarget", "d>b", skillId, &onTarget) && onTarget ? 1 : 0;
        }
        if (data.onTarget == 1 && target) host.MoveEffectToActor(made, target);
    };
    if (data.listed) {
        for (int effect : data.effects) launch(effect);
        return true;
    }
    // A long list is asked afresh each time, as it is walked.
    int count = 0;
    // The kept data records only that a count exists, not its value, so the count is asked again
    // here.
    CallLuaFunction(lua, "GetEffectNum", "d>d", skillId, &count);
    for (int i = 1; i <= count; ++i) {
        int effect = -1;
        if (!CallLuaFunction(lua, "GetEffectID", "dd>d", skillId, i, &effect)) continue;
        launch(effect);
    }
    return true;
}
