// Which image shows a status, and whether the player has a status now.
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/StatusIcons.h"
#include "script/LuaCall.h"

std::string CGameState::GetEFSTImgFileName(int statusId, int group) {
    std::string answer;
    // The scripts' "-1" is no answer, like a failed call.
    if (CallLuaFunction(GetLuaMgr(), "GetEFSTImgFileName", "dd>s", statusId, group, &answer) && !answer.empty() &&
        answer != "-1")
        return answer;
    const char* image = nullptr;
    if (tal::status::IsElementIconJob(GetDisplayJob())) image = tal::status::FindElementIcon(statusId, group);
    if (!image) image = tal::status::FindStatusIcon(statusId, group);
    return image ? image : std::string();
}

int CGameState::HasStatus(int statusId) const { return HasActiveStatus(statusId) ? 1 : 0; }
int CGameState::HasStatus107() const { return HasStatus(107); }
int CGameState::HasStatus29() const { return HasStatus(29); }
