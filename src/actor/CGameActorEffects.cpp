// The effect helpers of an actor: level auras, their cleanup, hat effects,
// the party marker, element orbs, spirit spheres and the status icon row.
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "network/CReplayMgr.h"
#include "script/LuaCall.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <algorithm>

namespace {

// Tests 0x2 and 0x4 only: unlike VisibilityFlag it ignores 0x40 and makes no exception for the
// local player.
bool Hidden(uint32_t optionBits) { return (optionBits & 0x6u) != 0; }

}  // namespace

// Chooses at most one aura message and sends it to the actor itself; LaunchLevelAura handles those
// messages. Levels are compared for equality, so a level above the configured one matches nothing.
// Without a match only levelAuraOn is cleared: running effects are stopped by ClearAuraEffects.
void CGameActor::UpdateLevelAura() {
    if (g_levelAuraOff) return;
    const int j = GetRenderJob();
    const LevelAuraLevels& levels = GetLevelAuraLevels();
    int message = 0;
    if (CGameState::IsJobGroupA(j)) {
        // The job alone selects the branch, so a group A job at another level does not go on to
        // the base test below.
        if (level == levels.groupA) message = 150;
    } else if (j >= 4190 && j <= 4193) {
        if (level == levels.job4190) message = 146;
    } else if (CGameState::IsJobGroupC(j)) {
        if (level == levels.groupC) message = 146;
    } else if ((j >= 6001 && j <= 6016) || (j >= 6048 && j <= 6052)) {
        // Jobs 6001 to 6016 have two aura levels, this one first and then the base level; 6048 to
        // 6052 have only this one.
        if (level == levels.id6001)
            message = 147;
        else if (!(j >= 6048 && j <= 6052) && level == levels.base)
            message = 125;
    } else if (j >= 4217 && j <= 4221) {
        if (level == levels.job4217) message = 146;
    } else if (level == levels.base) {
        message = 125;
    }
    if (message)
        SendMsg(this, message);
    else
        levelAuraOn = 0;
}

void CGameActor::ClearAuraEffects() {
    // Forgetting the shown level lets LaunchLevelAura launch the same level again after the
    // cleanup.
    auraLevelShown = 0;
    // Every look change comes here. An actor holding no effect has nothing
    // to stop but the host's registered effects of its own.
    const bool holdsNone = effects.empty();
    tal::EffectHost& host = tal::GetEffectHost();
    for (int id : {200, 976, 977, 978, 979, 1022, 1023, 1226, 1227})
        if (!holdsNone || host.IsRegistered(id)) SendMsg(this, 109, id);
    if (holdsNone) return;
    for (int id : {757, 880, 200, 397, 398, 362, 362, 201}) SendMsg(nullptr, 109, id);
    SendMsg(nullptr, 109, 202);
    SendMsg(nullptr, 109, 202);
}

namespace {
constexpr int kFirstHat = 1934;
}  // namespace

// The range is checked before the cast so that adding 1934 cannot overflow an int. A value of 10
// gives index 1944; on false hatIndex is left untouched.
bool CGameActor::HatOfStatusValue(int64_t value, int& hatIndex) {
    if (value < INT32_MIN || value > INT32_MAX - kFirstHat) return false;
    hatIndex = kFirstHat + static_cast<int>(value);
    return true;
}

void CGameActor::ApplyHatEffect(int hatIndex, bool on) {
    int effectId = -1;
    // The script counts from 0, so index 1944 is asked for as 10. A result of -1, which is also
    // the preset, means that the hat index itself serves as the effect id.
    CallLuaFunction(GetGameState().GetLuaMgr(), "GetHatEffectID", "d>d", hatIndex - kFirstHat, &effectId);
    tal::EffectHost& host = tal::GetEffectHost();
    if (effectId == -1) {
        if (on)
            host.LaunchEffect(gid, hatIndex, pos, 0, -1, false);
        else
            host.StopOwnerEffect(gid, hatIndex);
        return;
    }
    // The running effect is stopped for on and off alike, so a repeated on restarts it instead of
    // stacking a second one, and off needs no further step. The actor's own effect is looked at
    // only when the host has none.
    if (host.HasOwnerEffect(gid, effectId))
        host.StopOwnerEffect(gid, effectId);
    else if (HasEffect(effectId))
        SendMsg(this, 109, effectId);
    bool show = on;
    if (effectId == 254 && (IsLocalPlayer() || IsPcJob(job))) {
        if (auto* pc = dynamic_cast<CPc*>(this)) {
            if (on)
                pc->markExtra |= 0x10;
            else
                pc->markExtra ^= 0x10;
            // The mark can come from either word, so effect 254 is launched again even on an off
            // request while lookWord3 holds the bit.
            show = ((pc->markExtra | pc->lookWord3) & 0x10) != 0;
        }
    }
    if (!show) return;
    if (!host.LaunchEffect(gid, effectId, pos, 0, -1, false)) LaunchEffect(effectId);
}

// The actor's own gid is handled without a world lookup, so it works with no world present. A gid
// the world does not find is ignored.
void CGameActor::ApplyHatEffectByGid(uint32_t actorGid, int hatIndex, bool on) {
    if (actorGid == gid) return ApplyHatEffect(hatIndex, on);
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    if (CGameActor* other = world ? world->GetActorByAID(actorGid) : nullptr) other->ApplyHatEffect(hatIndex, on);
}

// Needs map kind flag 0 or 3 and a valid party entry; the HasEffect test keeps repeated calls from
// adding a second marker.
void CGameActor::ShowPartyMarker(uint32_t partyGid) {
    tal::GameStateHost& host = tal::GetGameStateHost();
    if (!host.GetMapKindFlag(0) && !host.GetMapKindFlag(3)) return;
    if (GetGameState().GetPartyMemberByAID(partyGid).valid == 0) return;
    if (!HasEffect(160)) LaunchEffect(160);
}

// All five orb effects are ended before a new one starts, so a change of kind or count replaces
// the ring. A count below 1 therefore works as a plain clear and leaves orbKind and orbCount as
// they were.
void CGameActor::SetOrbEffect(int kind, int count) {
    SendMsg(this, 109, 737);
    // 228 too: the light orbs of kind 5 would otherwise stay at a count of 0
    // and gather a second ring at the next count.
    for (int id : {738, 735, 736, 228}) SendMsg(this, 109, id);
    if (count < 1 || Hidden(optionBits)) return;
    orbKind = kind;
    orbCount = count;
    tal::EffectHost& host = tal::GetEffectHost();
    // Registration of 228 decides the route for every kind. In the host a kind outside 1 to 5
    // launches nothing, while the actor route below uses 228 for whatever is not 1 to 4.
    if (host.IsRegistered(228)) {
        static constexpr int kIds[] = {737, 738, 735, 736, 228};
        if (kind < 1 || kind > 5) return;
        if (CEffect* effect = host.LaunchEffect(gid, kIds[kind - 1], pos, 0, -1, false))
            host.SetOrbCount(effect, count);
        return;
    }
    static constexpr int kActorIds[] = {737, 738, 735, 736};
    const int id = kind >= 1 && kind <= 4 ? kActorIds[kind - 1] : 228;
    // The message carries the address of a parameter, so the receiver must read the count during
    // the call and not keep the pointer.
    if (CGameObject* effect = LaunchEffect(id)) effect->SendMsg(this, 14, reinterpret_cast<intptr_t>(&count));
}

void CGameActor::SetSphereEffect(int index, int mode, int kind) {
    // The slot comes from the server: only 0..4 exist.
    if (index < 0 || index >= static_cast<int>(sphereKind.size())) return;
    tal::EffectHost& host = tal::GetEffectHost();
    CEffect* spheres = nullptr;
    // The balls of one actor share a single host effect, which may have been launched under one of
    // four ids, so each is tried until one is found.
    for (int id = 1262; id <= 1265 && !spheres; ++id) spheres = host.FindOwnerEffect(gid, id);
    int32_t& slot = sphereKind[static_cast<size_t>(index)];
    if (mode != 1) {
        if (spheres) {
            // With fewer than two balls left the whole effect is deleted, so no empty effect
            // remains.
            if (host.GetBallCount(spheres) < 2)
                host.DeleteEffect(spheres, true);
            else
                host.RemoveBall(spheres, index);
        }
        slot = 0;
        return;
    }
    if (kind == 0 || kind == slot) return;
    static constexpr int kIds[] = {1262, 1264, 1263, 1265};
    // The double remainder keeps the index within 0 to 3 for negative kinds too: 5 gives 1 and id
    // 1264, -1 gives 3 and id 1265.
    const int id = kIds[((kind % 4) + 4) % 4];
    if (spheres) {
        host.SetBall(spheres, id, index);
    } else if (CEffect* made = host.LaunchEffect(gid, id, pos, 0, -1, false)) {
        // A new effect has its first ball moved to the requested index, so that a later RemoveBall
        // with that index matches.
        host.MoveFirstBall(made, index);
    }
    slot = kind;
}

// Keeps at most one effect 164: the earlier one is ended before the new launch. If it is still in
// effects it goes through DetachEffect, otherwise message 24 is sent to it if its serial resolves.
// A failed launch leaves keptEffect at 0.
void CGameActor::LaunchEffect164() {
    if (keptEffect != 0) {
        const uint64_t old = keptEffect;
        keptEffect = 0;
        auto it = std::find_if(effects.begin(), effects.end(), [&](const Attached& a) { return a.serial == old; });
        if (it != effects.end())
            DetachEffect(it);
        else if (CGameObject* stale = Resolve(old))
            stale->SendMsg(this, 24);
    }
    CGameObject* effect = LaunchEffect(164, 0.0f, 0.0f, 0.0f, 0.0f);
    keptEffect = effect ? effect->serial : 0;
}
