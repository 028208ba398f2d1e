/*
 * Answers questions about a job's sprites, attack timing and hit sounds from fixed rules, the game
 * state's tables and one script call. A job's hit sound falls back to the weapon path, which in
 * turn falls back to the generic enemy sound.
 */
#include "gamestate/CharacterQueries.h"

#include "foundation/StringUtils.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/LuaCall.h"

#include <algorithm>
#include <initializer_list>
#include <map>

namespace tal {

namespace {

bool OneOf(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// "몬스터\%s.<ext>" with the disguise job's monster name.
std::string DisguiseName(int job, const char* ext) {
    const char* name = GetGameState().GetJobName(job, -1);
    if (!name || !*name) return {};
    std::string path = FormatString("\xb8\xf3\xbd\xba\xc5\xcd\\%s.%s", name, ext);
    return CResMgr::GetInstance().ExistsByName(path) ? path : std::string();
}

}  // namespace

// The first motion depends on the job alone; sex and weapon matter only for the second.
float GetAttackHitFrame(int job, int sex, int weapon, bool second) {
    if (!second) {
        if (job == 5) return 5.85f;
        if (job == 6) return 5.75f;
        return 6.0f;
    }
    if (sex == 1 && OneOf(job, {0, 23, 4045, 4190, 4191})) return 5.85f;
    // Job 12 with weapon 16 or 25 hits at 3, with weapon 24 at 6.
    if (OneOf(job, {12, 4013, 4035, 4059, 4065, 4101}) && (weapon == 16 || (weapon >= 25 && weapon <= 30))) return 3.0f;
    return 6.0f;
}

int GetBaseJob(int job) {
    // The inverse of the variant table, made once from it.
    static const std::map<int, int> bases = [] {
        std::map<int, int> m;
        // Jobs that are their own variant are left out and come back unchanged. When two jobs
        // share a variant, emplace keeps the lower one.
        for (int j = 0; j <= 5999; ++j)
            if (const int v = CGameState::GetVariantJob(j); v != j) m.emplace(v, j);
        return m;
    }();
    auto it = bases.find(job);
    return it == bases.end() ? job : it->second;
}

// The per-job table of drawn views is the data of the weapon files: a job
// draws what it holds.
bool IsWeaponDrawn(int, int weaponView, int leftView) { return weaponView > 0 || leftView > 0; }

bool IsId331Or1931(int, int, int bottom) { return bottom == 331 || bottom == 1931; }

std::string GetSpecialBodyName(int kind, int, int outfit, int sex) {
    CGameState& game = GetGameState();
    // Any kind other than 0 gives the sprite name.
    return kind == 0 ? game.GetBodyActName(outfit, sex, 0, 0) : game.GetBodySprName(outfit, sex, 0, 0);
}

std::string GetDisguiseActName(int disguiseJob) { return DisguiseName(disguiseJob, "act"); }
std::string GetDisguiseSprName(int disguiseJob) { return DisguiseName(disguiseJob, "spr"); }

bool IsTopLayer(int view) {
    // Stays false unless the script call writes an answer.
    bool top = false;
    CallLuaFunction(GetGameState().GetLuaMgr(), "IsTopLayer", "d>b", view, &top);
    return top;
}

bool IsVisibleNpcJob(int job) { return job != 45 && job != 104 && job != 111; }

std::string GetWeaponHitWave(int weaponClass) {
    const char* name = weaponClass < 0 ? nullptr : GetGameState().GetHitSoundNameByWeapon(weaponClass);
    // A negative class skips the lookup and lands here, as does a class with no name or an empty
    // one.
    if (!name || !*name) name = CGameState::GetEnemyHitSoundName(0);
    return name ? name : "";
}

std::string GetJobHitWave(int job) {
    const char* name = GetGameState().GetHitSoundNameByJob(job);
    if (!name || !*name) return GetWeaponHitWave(-1);
    return name;
}

}  // namespace tal
