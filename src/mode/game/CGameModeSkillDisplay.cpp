// The common skill display: the name of a skill shown over the actor that
// used it, as the skill packets' handlers ask with message 86.
#include "actor/CGameActor.h"
#include "mode/game/CGameMode.h"
#include "script/CSkillInfo.h"

namespace {

constexpr int kBalloonTextMsg = 7;

// Skills that show nothing, and those whose own texts are not known here.
bool ShowsNoName(int skillId) {
    switch (skillId) {
        case 318: case 326: case 492:
        case 334: case 335: case 336:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CGameMode::ShowSkillOverActor(int skillId, CGameActor* actor) {
    if (!actor || ShowsNoName(skillId)) return;
    const std::string name = GetSkillName(skillId);
    actor->SendMsg(nullptr, kBalloonTextMsg, reinterpret_cast<intptr_t>(name.c_str()));
}
