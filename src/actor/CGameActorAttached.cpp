// What messages put on an actor: one-shot effects, message effects that
// follow the actor (long-lived ones kept in the thirteen linked slots),
// emotion signs, the riding effects, the level auras, and the detach of an
// attached object that ends.
#include "actor/CGameActor.h"
#include "actor/CMsgEffect.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "network/CReplayMgr.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <array>

namespace {

// The riding message-effect kinds by rideLookIndex: plain and scaled jobs.
constexpr std::array<std::array<int, 2>, CGameActor::kRideLookCount> kRideKinds = {{
    {21, 30}, {1, 25}, {16, 26}, {17, 27}, {18, 28}, {19, 29}, {45, 46},
    {47, 48}, {49, 50}, {51, 52}, {54, 55}, {56, 57}, {58, 59}, {65, 66},
}};

}  // namespace

// The local player counts as visible whatever its option bits say; for others, one of the bits
// 0x2, 0x4 or 0x40 is enough to give false. OnAttachedMessage passes the result on as the shown
// value of messages 58 and 62 only.
bool CGameActor::VisibilityFlag() const {
    if (IsLocalPlayer()) return true;
    return (optionBits & (0x2u | 0x4u | 0x40u)) == 0;
}

// Null is accepted so that a launch result can be passed straight in. The follower entry is
// written before message 50 goes out, so the object is already listed if it answers at once, and
// Detach can find it.
void CGameActor::Attach(CGameObject* object) {
    if (!object) return;
    followers.push_back({object->serial, 1});
    object->SendMsg(this, 50);
}

// A slot counts as taken only while its serial still resolves, so repeated start messages do not
// stack effects, and a serial whose object is gone is simply overwritten. When the launch fails
// the slot keeps its old value.
void CGameActor::StartLinked(size_t slot, int kind, int shown) {
    if (slot >= linked.size()) return;
    if (linked[slot] && Resolve(linked[slot])) return;
    CMsgEffect* effect = LaunchMsgEffect(kind, pos, gid, shown);
    if (!effect) return;
    Attach(effect);
    linked[slot] = effect->serial;
}

// The slot is emptied before message 53 is sent, so a start that follows launches a fresh effect
// even if the old one is still ending. The followers entry stays; Detach is what erases it.
void CGameActor::StopLinked(size_t slot, bool hideAtOnce) {
    if (slot >= linked.size() || !linked[slot]) return;
    CGameObject* effect = Resolve(linked[slot]);
    linked[slot] = 0;
    if (!effect) return;
    if (hideAtOnce)
        if (auto* msg = dynamic_cast<CMsgEffect*>(effect)) msg->iconShown = 0;
    effect->SendMsg(nullptr, 53);
}

void CGameActor::OneShotMsgEffect(int kind, int shown) { Attach(LaunchMsgEffect(kind, pos, gid, shown)); }

void CGameActor::ShowEmotion(int64_t emotion) {
    // Values from 93 on launch no sign at all; they only send message 33 to the world host.
    if (emotion >= 93) {
        if (tal::WorldHost* mode = tal::GetWorldHost()) mode->SendMsg(33, 0, 0, 0, 0);
        return;
    }
    // Emotion 34 is the one sign kept in a slot, so that message 118 can find and remove it later.
    // While it lives, a second 34 is ignored; other emotions are not tracked this way and may
    // overlap.
    if (emotion == 34) {
        if (linked[10] && Resolve(linked[10])) return;
        CMsgEffect* effect = LaunchEmotionEffect(pos, 34, gid);
        if (!effect) return;
        linked[10] = effect->serial;
        Attach(effect);
        return;
    }
    Attach(LaunchEmotionEffect(pos, static_cast<int>(emotion), gid));
}

// A sender that is not in followers changes nothing, not even the slots. After StopLinked the slot
// is already 0, so the loop finds no match and only the followers entry goes; an effect that ends
// by itself has its slot freed here.
void CGameActor::Detach(const CGameObject* sender) {
    if (!sender) return;
    auto it = std::find_if(followers.begin(), followers.end(), [&](const Follower& f) { return f.serial == sender->serial; });
    if (it == followers.end()) return;
    static constexpr size_t kOrder[] = {1, 0, 2, 3, 4, 5, 6, 8, 9, 7, 10, 11, 12};
    for (size_t slot : kOrder)
        if (linked[slot] == sender->serial) {
            linked[slot] = 0;
            break;
        }
    followers.erase(it);
}

// Slot 1 holds the riding effect. The look index picks the row and the scaled-job test the column:
// index 2 gives kind 16 for a plain job and 26 for a scaled one.
void CGameActor::StartRiding() {
    if ((optionBits & (0x2u | 0x4u)) || (linked[1] && Resolve(linked[1]))) return;
    const int r = GetRenderJob();
    // This overwrites the member, so the reset to look 0 lasts beyond this call.
    if (CGameState::IsJobGroupB(r)) rideLookIndex = 0;
    // An index outside the table falls back to row 0 (kinds 21 and 30) instead of reading past the
    // array; the member itself is not corrected.
    const int index = rideLookIndex >= 0 && rideLookIndex < kRideLookCount ? rideLookIndex : 0;
    StartLinked(1, kRideKinds[static_cast<size_t>(index)][CGameState::IsScaledJob(r) ? 1 : 0], 1);
}

// Shares slot 1 with StartRiding, so whichever effect is alive first blocks the other, and
// messages 52 and 138 stop either. A job outside both lists leaves kind at 0 and launches nothing.
void CGameActor::StartRidingByJob() {
    if (linked[1] && Resolve(linked[1])) return;
    const int r = GetRenderJob();
    int kind = 0;
    if (r == 4056 || r == 4062 || r == 4084 || r == 4085) kind = 35;
    if (r == 4098 || r == 4111) kind = 42;
    if (kind) StartLinked(1, kind, 1);
}

void CGameActor::StartJobEffect() {
    if (linked[0] && Resolve(linked[0])) return;
    int kind = 14;
    switch (GetRenderJob()) {
        case 4012: kind = 23; break;
        case 4034: kind = 24; break;
        case 4050: kind = 32; break;
        case 4051: kind = 33; break;
        case 4052: kind = 34; break;
        case 4056: case 4062: case 4098: kind = 53; break;
        default: break;
    }
    // StartLinked returns nothing, so the effect is fetched back through the slot; the cast gives
    // null when the launch failed. During a replay the speed follows the replay factor: a factor
    // of 2 gives 12.
    StartLinked(0, kind, 1);
    if (auto* effect = dynamic_cast<CMsgEffect*>(Resolve(linked[0])))
        effect->motionSpeed = 6.0f * (g_replayPlaying ? CReplayMgr::GetInstance().GetSpeedFactor() : 1.0f);
}

// Gives the level that belongs to an aura message. Message 146 is shared by three job sets, so the
// job decides there; the ranges match those tested in UpdateLevelAura and must change together
// with them.
int CGameActor::ConfiguredAuraLevel(int64_t msg) {
    const LevelAuraLevels& levels = GetLevelAuraLevels();
    const int r = GetRenderJob();
    switch (msg) {
        case 150: return levels.groupA;
        case 147: return levels.id6001;
        case 146:
            if (r >= 4190 && r <= 4193) return levels.job4190;
            if (r >= 4217 && r <= 4221) return levels.job4217;
            return levels.groupC;
        default: return levels.base;
    }
}

void CGameActor::LaunchLevelAura(int64_t msg) {
    // Set ahead of the early returns, so the flag is on even when the pair is already shown or the
    // actor is hidden.
    levelAuraOn = 1;
    const int configured = ConfiguredAuraLevel(msg);
    // Only the low byte is kept: levels from 128 on compare by it too, or
    // each aura message would launch the pair once more.
    if (auraLevelShown == static_cast<int8_t>(configured & 0xFF) || (optionBits & (0x40u | 0x2u | 0x4u))) return;
    const int r = GetRenderJob();
    if (msg == 125 && (IsMonsterJob(r) || (r >= 1324 && r <= 1363) || (r >= 1938 && r <= 1955) || r == 1732)) return;
    // Stored only once the job has passed the test above. A configured level of 175 is kept as
    // -81, which is why the comparison narrows its side in the same way.
    auraLevelShown = static_cast<int8_t>(configured & 0xFF);
    const auto& pairs = GetLevelAuraLevels().pairs;
    // Each half falls back separately: a configured pair of 0 and 500 with the defaults 200 and
    // 976 gives 200 and 500.
    auto pick = [&](size_t index, int first, int second) {
        const auto& p = pairs[index];
        return std::array<int, 2>{p[0] > 0 ? p[0] : first, p[1] > 0 ? p[1] : second};
    };
    // For message 125 this pair is also the fallback of pairs 1 to 3, so configuring pair 0
    // changes those that are left unset.
    const std::array<int, 2> pair0 = pick(0, 200, 976);
    const bool homun = (r >= 6001 && r <= 6016) || (r >= 6048 && r <= 6052);
    std::array<int, 2> ids{};
    if (msg == 125) {
        if (CGameState::IsScaledJob(r))
            ids = pick(1, pair0[0], pair0[1]);
        else if (r > 4000 || CGameState::IsJobGroupD(r))
            ids = pick(2, pair0[0], pair0[1]);
        else if (homun)
            ids = pick(3, pair0[0], pair0[1]);
        else if (r >= 1638)
            return;
        else
            ids = pair0;
    } else if ((msg == 146 || msg == 147) && homun) {
        // Tested ahead of the plain 146 and 147 branches, so these job ranges use pair 6 whichever
        // of the two messages arrives.
        ids = pick(6, 978, 979);
    } else if (msg == 146) {
        ids = pick(5, 1022, 1023);
    } else if (msg == 147) {
        ids = pick(4, 978, 979);
    } else {
        ids = pick(7, 1226, 1227);
    }
    tal::EffectHost& host = tal::GetEffectHost();
    // The effect host is tried first; the actor's own LaunchEffect runs only when the host returns
    // nothing.
    auto launch = [&](int id) {
        if (!host.LaunchEffect(gid, id, pos, 0, -1, false)) LaunchEffect(id);
    };
    // The first effect of the pair depends on the view option; the second is launched regardless.
    if (GetActorViewOptions().extraEffects == 1) launch(ids[0]);
    launch(ids[1]);
}

// True means the message was recognised, not that an effect appeared; false leaves it to the
// caller. Start and stop messages must name the same slot, as 56 and 57 do with slot 2.
bool CGameActor::OnAttachedMessage(int64_t msg, int64_t p1) {
    const int shown = VisibilityFlag() ? 1 : 0;
    switch (msg) {
        case 20: LaunchEffect(7); return true;
        case 21: ShowEmotion(p1); return true;
        case 36:
            // Message 50 is sent directly here instead of through Attach, so this step adds no
            // followers entry.
            if (CGameObject* effect = LaunchEffect(68)) effect->SendMsg(this, 50);
            return true;
        case 51: StartRiding(); return true;
        case 52: case 138: StopLinked(1, false); return true;
        case 137: StartRidingByJob(); return true;
        case 56: StartLinked(2, 2, 1); return true;
        case 57: StopLinked(2, false); return true;
        case 58: StartLinked(3, 3, shown); return true;
        case 59: case 107: StopLinked(3, false); return true;
        case 62: OneShotMsgEffect(4, shown); return true;
        case 63: OneShotMsgEffect(5, 1); return true;
        case 67: StartLinked(4, 6, 1); return true;
        case 68: StopLinked(4, false); return true;
        case 69:
            StartLinked(5, 7, 1);
            // The state changes even if the slot was already running; message 70 likewise returns
            // to restState when there was nothing to stop.
            SetState(kCustom10, 1);
            return true;
        case 70:
            StopLinked(5, false);
            SetState(restState, 1);
            return true;
        case 71: StartLinked(6, 8, 1); return true;
        case 72: StopLinked(6, false); return true;
        case 73: StartLinked(7, 9, 1); return true;
        case 74: StopLinked(7, false); return true;
        case 75: StartLinked(8, 10, 1); return true;
        case 76: StopLinked(8, false); return true;
        case 78: StartLinked(9, 11, 1); return true;
        case 79: StopLinked(9, false); return true;
        case 92: OneShotMsgEffect(12, 1); return true;
        case 95: OneShotMsgEffect(13, 1); return true;
        case 131: OneShotMsgEffect(22, 1); return true;
        case 101: StartJobEffect(); return true;
        case 102: StopLinked(0, true); return true;
        case 118:
            // The sign is taken out of the world directly instead of being asked to end with
            // message 53. The slot is not cleared here; ShowEmotion treats it as free once the
            // serial no longer resolves.
            if (CGameObject* kept = Resolve(linked[10]))
                if (CWorld* world = tal::CurrentWorld()) world->RemoveObject(kept);
            return true;
        case 125: case 146: case 147: case 150: LaunchLevelAura(msg); return true;
        case 126: LaunchEffect(336); return true;
        case 134: StartLinked(11, 31, 1); return true;
        case 135: StopLinked(11, false); return true;
        case 139: LaunchEffect(790); return true;
        case 140: SendMsg(nullptr, 109, 790); return true;
        case 152: StartLinked(12, 67, 1); return true;
        case 153: StopLinked(12, false); return true;
        default: return false;
    }
}
