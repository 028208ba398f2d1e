// Pet grades and texts, the pet questions answered by the data scripts, and
// the monster test of an actor.
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "resource/CResMgr.h"
#include "script/LuaCall.h"

#include <string>

namespace {

// A failed call and the scripts' "-1" both mean the caller's default.
bool AskText(CLuaMgr* lua, const char* function, int arg, std::string& out) {
    std::string answer;
    if (!CallLuaFunction(lua, function, "d>s", arg, &answer) || answer == "-1") return false;
    out = std::move(answer);
    return true;
}

int AskInt(CLuaMgr* lua, const char* function, int arg) {
    int answer = -1;
    return CallLuaFunction(lua, function, "d>d", arg, &answer) ? answer : -1;
}

}  // namespace

int CGameState::PercentToGrade(int value) {
    if (value >= 91 && value <= 100) return 4;
    if (value >= 76 && value <= 90) return 3;
    if (value >= 26 && value <= 75) return 2;
    if (value >= 11 && value <= 25) return 1;
    return 0;
}

int CGameState::PermilleToGrade(int value) { return PercentToGrade(value / 10); }

const char* CGameState::GetHungerText(int value) {
    if (value >= 0 && value <= 10) return "\xB9\xE8\xB0\xED\xC7\xC4";
    if (value >= 11 && value <= 25) return "\xC3\xE2\xC3\xE2\xC7\xD4";
    if (value >= 26 && value <= 75) return "\xBA\xB8\xC5\xEB";
    if (value >= 76 && value <= 90) return "\xB9\xE8\xBA\xCE\xB8\xA7";
    if (value >= 91 && value <= 100) return "\xBE\xC6\xC1\xD6 \xB9\xE8\xBA\xCE\xB8\xA7";
    return "\xB8\xF4\xB6\xF3\xBF\xE4.";
}

const char* CGameState::GetIntimacyText(int value) {
    if (value >= 0 && value <= 100) return "\xBC\xAD\xB8\xD4\xBC\xAD\xB8\xD4\xC7\xD4";
    if (value >= 101 && value <= 250) return "\xBE\xEE\xBB\xF6\xC7\xD4";
    if (value >= 251 && value <= 750) return "\xBA\xB8\xC5\xEB";
    if (value >= 751 && value <= 900) return "\xC4\xA3\xC7\xD4";
    if (value >= 901 && value <= 1000) return "\xC0\xFD\xC4\xA3\xC7\xD4";
    return "\xC0\xFA\xB4\xC2 \xB8\xF0\xB8\xA8\xB4\xCF\xB4\xD9\xBE\xC6\xBE\xC6\xBE\xC6.";
}

std::string CGameState::GetPetAccActName(int accessoryId) {
    std::string name;
    if (AskText(GetLuaMgr(), "GetPetAccActName", accessoryId, name) && CResMgr::GetInstance().ExistsByName(name))
        return name;
    return "\xB8\xF3\xBD\xBA\xC5\xCD\\chocho_\xB9\xE6\xB5\xB6\xB8\xE9.act";
}

int CGameState::GetPetFood(int petJob) { return AskInt(GetLuaMgr(), "GetPetFood", petJob); }

void CGameState::GetPetIllustPath(int petJob, std::string& path) {
    std::string answer;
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
    AskText(GetLuaMgr(), "GetPetString", petJob, text);
    return text;
}

int CGameState::IsMonsterActor(const CGameActor* actor) const {
    if (!actor) return 0;
    const int32_t job = tal::GetGameStateHost().GetActorJob(actor);
    return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999) ? 1 : 0;
}
