// The common skill display: the name of a skill shown over the actor that
// used it, as the skill packets' handlers ask with message 86.
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "script/CSkillInfo.h"

namespace {

constexpr int kBalloonTextMsg = 7;
constexpr int kTargetNameSkill = 335;

// Skills that show nothing, and those whose own texts are not known here.
bool ShowsNoName(int skillId) {
    switch (skillId) {
        case 318: case 326: case 492:
        case 334: case 336:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CGameMode::ShowSkillOverActor(int skillId, CGameActor* actor, int64_t value) {
    if (!actor || ShowsNoName(skillId)) return;
    if (skillId != kTargetNameSkill) {
        // Every caster in sight shows one: the kept name goes as it is.
        actor->SendMsg(nullptr, kBalloonTextMsg, reinterpret_cast<intptr_t>(GetSkillName(skillId).c_str()));
        return;
    }
    // The name the target goes by, without its '#' suffix; nothing for a stranger.
    const uint32_t target = static_cast<uint32_t>(value);
    const CGameState& state = GetGameState();
    std::string text = target == state.m_identity.accountId ? std::string(state.GetCharName()) : GetActorName(target);
    text = text.substr(0, text.find('#'));
    if (text.empty()) text = actorNameCards.GetName(target);
    if (text.empty()) return;
    actor->SendMsg(nullptr, kBalloonTextMsg, reinterpret_cast<intptr_t>(text.c_str()));
}
