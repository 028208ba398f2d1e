// An actor's option word as the effects attached to it and its tint.
#include "actor/CGameActor.h"
#include "gamestate/OptionBits.h"
#include "mode/game/CGameMode.h"
#include "world/CWorld.h"

#include <initializer_list>
#include <utility>

namespace {

// Whatever an effect does on arrival, the removal loops end.
constexpr int kOptionRemoveGuard = CAbleToMakeEffect::kRemoveRepeats;

// Option words may repeat a bit that is already shown; the check keeps a second copy of the effect
// from being attached.
void OptionEnsure(CGameActor& actor, int effectId) {
    if (!actor.HasEffect(effectId)) actor.LaunchEffect(effectId);
}

// Every attached effect of the id goes; a follow-up launches per removal.
void OptionClear(CGameActor& actor, int effectId, int followUp = -1) {
    // Attachment is tested again before each message. An actor without the effect gets neither the
    // removal nor the follow-up, so a clear bit that was clear before shows nothing.
    for (int i = 0; i < kOptionRemoveGuard && actor.HasEffect(effectId); ++i) {
        actor.SendMsg(nullptr, 109, effectId);
        if (followUp >= 0) actor.LaunchEffect(followUp);
    }
}

// Sends one removal per id without asking whether the effect is attached.
void OptionRemoveOnce(CGameActor& actor, std::initializer_list<int> ids) {
    for (int id : ids) actor.SendMsg(nullptr, 109, id);
}

// Locked, or the per-tick fade would brighten it back within a second; the
// next state words unlock it, and the next option word keeps it.
void OptionTint(CGameActor& actor) {
    actor.tintFlag = 1;
    actor.colorLocked = 1;
    actor.SetColor(-1, 64, 64, 64);
}

bool OptionKneelsForTint(int renderJob) {
    for (int job : {15, 4016, 4038, 4070, 4077, 4106})
        if (renderJob == job) return true;
    return false;
}

// Only adds: a clear bit removes nothing here, unlike in OptionOtherEffects.
void OptionCharacterEffects(CGameActor& actor, uint32_t option) {
    if (option & 0x7) {
        // The lowest set bit decides: 0x6 has 0x2 and 0x4 set and gives 128. The colour is sent
        // only on a new launch, so an effect 166 already attached keeps its own. Bit 0x4000 counts
        // only when the three low bits are clear.
        const int colour = (option & 0x1) ? 130 : (option & 0x2) ? 128 : 169;
        if (!actor.HasEffect(166))
            if (CGameObject* effect = actor.LaunchEffect(166)) effect->SendMsg(&actor, 44, 0xFFFF, colour);
    } else if (option & 0x4000) {
        OptionEnsure(actor, 617);
    }
    if (option & 0x8) OptionEnsure(actor, 203);
    // Effects 254 and 1132 go together, and 254 answers for both in the test.
    if ((option & 0x10) && !actor.HasEffect(254)) {
        actor.LaunchEffect(254);
        actor.LaunchEffect(1132);
    }
    if ((option & 0x1000) && !actor.HasEffect(418)) {
        actor.LaunchEffect(418);
        actor.LaunchEffect(544);
    }
    static constexpr std::pair<uint32_t, int> kEnsured[] = {{0x2000, 419}, {0x8000, 424}, {0x20000, 586},
                                                            {0x10000, 655}, {0x40, 474},  {0x100, 382},
                                                            {0x80, 368},    {0x200, 394}, {0x400, 396}};
    for (const auto& [bit, effectId] : kEnsured)
        if (option & bit) OptionEnsure(actor, effectId);
    if (option & 0x20) {
        // Listed jobs get a timed motion whose length, 99999999, is as good as endless, so it
        // stays until another motion replaces it. Other jobs simply hold their pose.
        if (OptionKneelsForTint(actor.GetRenderJob()))
            actor.SetTimedMotion(96, 4, 4, 96, 4, 1, 99999999, 0);
        else
            actor.holdPose = 1;
        OptionTint(actor);
    }
    if (option & 0x800) OptionEnsure(actor, 375);
}

// For actors that are not characters a clear bit also takes its effect away. The bits mean other
// things than above: 0x2 is effect 420 here, but picks a colour there.
void OptionOtherEffects(CGameActor& actor, uint32_t option) {
    if (option & 0x20) {
        actor.holdPose = 1;
        OptionTint(actor);
    }
    if (option & 0x2)
        OptionEnsure(actor, 420);
    else
        OptionClear(actor, 420, 540);
    if (option & 0x4)
        OptionEnsure(actor, 427);
    else
        OptionClear(actor, 427);
    if (option & 0x10) {
        if (!actor.HasEffect(254)) {
            actor.LaunchEffect(254);
            actor.LaunchEffect(1132);
        }
    } else {
        // Each pass removes both halves of the pair, but 254 alone decides whether another pass
        // follows.
        for (int i = 0; i < kOptionRemoveGuard && actor.HasEffect(254); ++i) OptionRemoveOnce(actor, {254, 1132});
    }
    if (option & 0x10000)
        OptionEnsure(actor, 655);
    else
        OptionClear(actor, 655, 656);
    if (option & 0x8000)
        OptionEnsure(actor, 667);
    else
        OptionClear(actor, 667);
    if (option & 0x800)
        OptionEnsure(actor, 375);
    else
        OptionClear(actor, 375);
}

}  // namespace

// Does nothing for an actor the world does not have, and returns 0 either way.
uint32_t CGameMode::ApplyActorState(uint32_t accountId, uint32_t stateValue, int16_t level, uint32_t option) {
    CGameActor* actor = world ? world->GetActorByAID(accountId) : nullptr;
    if (actor) ApplyActorStateTo(*actor, stateValue, level, option);
    return 0;
}

void CGameMode::ApplyActorStateTo(CGameActor& actor, uint32_t stateValue, int16_t level, uint32_t option) {
    // Stored before the aura update, which takes no level of its own as an argument.
    actor.level = level;
    if (!IsOptionBit6(stateValue)) actor.UpdateLevelAura();
    // Read from the bits the actor already holds, not from the option word passed in. While
    // hidden, that word is not applied at all and the listed effects are taken off.
    const bool hidden = IsOptionBit1(actor.optionBits) || IsOptionBit2(actor.optionBits);
    const bool character = CGameActor::IsPcJob(actor.GetRenderJob());
    if (hidden) {
        if (character)
            OptionRemoveOnce(actor, {203, 254, 1132, 418, 586});
        else
            OptionRemoveOnce(actor, {203, 254, 1132, 418});
    } else if (character) {
        OptionCharacterEffects(actor, option);
    } else {
        OptionOtherEffects(actor, option);
    }
}
