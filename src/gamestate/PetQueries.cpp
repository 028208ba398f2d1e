// Pet grades and texts, the pet questions answered by the data scripts, and
// the monster test of an actor.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "resource/CResMgr.h"
#include "script/LuaCall.h"
#include "script/ServiceText.h"

#include <string>

namespace {

// A failed call and the scripts' "-1" both mean the caller's default.
bool AskText(CLuaMgr* lua, const char* function, int arg, std::string& out) {
    // The answer goes into a local first, so out keeps its old content when the call fails or
    // gives "-1".
    std::string answer;
    if (!CallLuaFunction(lua, function, "d>s", arg, &answer) || answer == "-1") return false;
    out = std::move(answer);
    return true;
}

int AskInt(CLuaMgr* lua, const char* function, int arg) {
    int answer = -1;
    // A failed call returns -1 whatever answer holds by then, so callers have one value to test
    // for.
    return CallLuaFunction(lua, function, "d>d", arg, &answer) ? answer : -1;
}

}  // namespace

// Both ends of each range are included: 90 gives 3 and 91 gives 4. Values below 0 or above 100
// fall through to 0, the same grade as 0 to 10.
int CGameState::PercentToGrade(int value) {
    if (value >= 91 && value <= 100) return 4;
    if (value >= 76 && value <= 90) return 3;
    if (value >= 26 && value <= 75) return 2;
    if (value >= 11 && value <= 25) return 1;
    return 0;
}

// The division drops the remainder: 909 becomes 90 and gives grade 3, while 910 becomes 91 and
// gives 4.
int CGameState::PermilleToGrade(int value) { return PercentToGrade(value / 10); }

const char* CGameState::GetHungerText(int value) {
    using enum ServiceTextId;
    // Uses the same steps as PercentToGrade, but a value outside 0..100 gets a text of its own
    // instead of sharing the lowest one.
    if (value >= 0 && value <= 10) return ServiceText(kHungerStarving);
    if (value >= 11 && value <= 25) return ServiceText(kHungerPeckish);
    if (value >= 26 && value <= 75) return ServiceText(kHungerNormal);
    if (value >= 76 && value <= 90) return ServiceText(kHungerFull);
    if (value >= 91 && value <= 100) return ServiceText(kHungerStuffed);
    return ServiceText(kHungerUnknown);
}

const char* CGameState::GetIntimacyText(int value) {
    using enum ServiceTextId;
    // Works on the 0..1000 scale directly, without the division in PermilleToGrade.
    if (value >= 0 && value <= 100) return ServiceText(kIntimacyAwkward);
    if (value >= 101 && value <= 250) return ServiceText(kIntimacyShy);
    if (value >= 251 && value <= 750) return ServiceText(kIntimacyNormal);
    if (value >= 751 && value <= 900) return ServiceText(kIntimacyCordial);
    if (value >= 901 && value <= 1000) return ServiceText(kIntimacyLoyal);
    return ServiceText(kIntimacyUnknown);
}

std::string CGameState::GetPetAccActName(int accessoryId) {
    std::string name;
    // The script's name counts only if the resource manager finds it; otherwise the fixed fallback
    // below is returned.
    if (AskText(GetLuaMgr(), "GetPetAccActName", accessoryId, name) && CResMgr::GetInstance().ExistsByName(name))
        return name;
    return "\xB8\xF3\xBD\xBA\xC5\xCD\\chocho_\xB9\xE6\xB5\xB6\xB8\xE9.act";
}

int CGameState::GetPetFood(int petJob) { return AskInt(GetLuaMgr(), "GetPetFood", petJob); }

void CGameState::GetPetIllustPath(int petJob, std::string& path) {
    std::string answer;
    // Calls the script directly because this function takes a second, boolean argument that
    // AskText cannot pass. Unlike AskText, it writes path in both outcomes.
    if (CallLuaFunction(GetLuaMgr(), "GetPetIllustName_V3", "db>s", petJob, true, &answer) && answer != "-1")
        path = std::move(answer);
    else
        path = "UserInterface\\illust\\PET_NOIMAGE.bmp";
}

int CGameState::GetPetJobByEggItem(int eggItemId) {
    return AskInt(GetLuaMgr(), "GetPetJTID_by_PetEggITID", eggItemId);
}

std::string CGameState::GetPetString(int petJob) {
    std::string text;
    // The result can be ignored: on failure text stays empty, and that is what the caller gets.
    AskText(GetLuaMgr(), "GetPetString", petJob, text);
    return text;
}

int CGameState::IsMonsterActor(const CGameActor* actor) const {
    if (!actor) return 0;
    const int32_t job = tal::GetGameStateHost().GetActorJob(actor);
    // The conditional applies to both ranges together, and their ends are included: 3998 gives 1,
    // 3999 gives 0.
    return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999) ? 1 : 0;
}
