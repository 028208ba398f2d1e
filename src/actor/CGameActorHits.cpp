// Attacks and hits: the action record that turns into an attack motion and

#include "actor/ActorHelpers.h"
// hit records queued on the target at the moment of the "atk" frame, the
// delivery of a hit (sound, effects, numbers, flinch, a waiting death), the
// numbers over the actor and the zero-damage sign.
#include "actor/CGameActor.h"
#include "actor/CMsgEffect.h"
#include "actor/CSkill.h"
#include "gamestate/CGameState.h"
#include "gamestate/CharacterQueries.h"
#include "gamestate/PlayerValues.h"
#include "resource/CActRes.h"
#include "resource/CSprRes.h"
#include "resource/ExistenceMemo.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <typeinfo>
#include <vector>

int g_multiHitInterval = 200;
int g_attackMotionLimit = 432;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kBlue = 0xFF1E90FFu;
constexpr int32_t kNoNumber = -29999;

// The first digit of the last number shown, by any actor, and the resource
// answers it was started under: while it lives and they hold, the next
// number takes its sprites instead of asking for them by name (every digit
// shows the same files). The last one made anywhere is still in the cache;
// the same actor's last, a few hundred digits back, is not.
struct LastNumber {
    uint64_t digit = 0;
    ResourceAnswersEpoch epoch;
};
LastNumber g_lastNumber;

}  // namespace

CGameActor* CGameActor::FindHitTarget(uint32_t id) const {
    CWorld* world = tal::CurrentWorld();
    if (!world) return nullptr;
    if (id == GetGameState().m_identity.accountId && world->player)
        if (CGameActor* player = world->player->AsActor()) return player;
    if (CGameActor* actor = world->GetActorByAID(id)) return actor;
    if (CSkill* skill = world->GetSkillByAID(id)) return skill;
    return nullptr;
}

void CGameActor::SetAttackMotionSpeed(int ms) {
    speedFactor = static_cast<float>(std::min(ms, g_attackMotionLimit)) / 432.0f;
}

void CGameActor::OnAction(const ActionRecord& record) {
    const auto& w = record.words;
    targetGid = static_cast<uint32_t>(w[4]);
    CGameActor* target = FindHitTarget(targetGid);
    float aim[3];
    if (target) {
        std::copy(target->pos, target->pos + 3, aim);
    } else {
        GetTargetPos(targetGid, aim);
    }
    const int type = w[3];
    int count = w[6] >= 1 && w[6] <= 36 ? w[6] : 1;
    if (type != 8 && type != 9 && type != 13) count = 1;
    const int hit = w[1] / count;
    switch (type) {
        case 1: SetState(kPickup, 1); return;
        case 2: SetState(kSit, 1); return;
        case 3: SetState(kStand, 1); return;
        case 0: case 4: case 8: case 9: case 10: case 11: case 13: break;
        default: return;
    }
    if (castMotionStarted) {
        if (CGameObject* effect = LaunchEffect(131)) effect->SendMsg(this, 50);
        castMotionStarted = 0;
    }
    SetAttackMotionSpeed(w[9]);
    const bool self = targetGid == gid;
    if (!self) SetState(kAttack, 1);
    FaceTo(aim[0], aim[2]);
    const int r = GetRenderJob();
    int delay = static_cast<int>(attackFrame * motionSpeed * 24.0f);
    if (r == 1016 || r == 1420) delay += 192;
    if (r == 1285 || r == 1830) delay += 912;
    if (r == 1286 || r == 1287 || r == 1829) delay += 408;
    int message = 26, hitEffect = -1;
    switch (type) {
        case 4: case 9: message = 39; break;
        case 10: message = 93; hitEffect = 1; break;
        case 13: message = 148; hitEffect = 1; break;
        case 11: message = 94; break;
        default: break;
    }
    int second = (r >= 4046 && r <= 4048) || r == 4225 || r == 4226 || r == 4238 || (r >= 4239 && r <= 4244) ? 434 : 0;
    if (self) second = -2;
    HitRecord h;
    h.targetGid = targetGid;
    h.message = message;
    h.amount = hit;
    h.dueTime = ActorNow() + static_cast<uint32_t>(delay);
    h.sourceGid = gid;
    h.cellX = w[7];
    h.cellY = w[8];
    h.effectId = hitEffect;
    h.effectId2 = second;
    h.amount2 = 1;
    h.hurtFactor = static_cast<float>(w[10]) / 288.0f;
    h.blueNumber = w[11] & 0xFF;
    if (!target) return;
    auto queue = [&](const HitRecord& record2, int64_t total) {
        target->SendMsg(this, 27, reinterpret_cast<intptr_t>(&record2), total);
    };
    queue(h, count == 1 ? 0 : hit);
    const uint32_t firstDue = h.dueTime;
    const int interval = g_multiHitInterval;
    int64_t total = hit;
    if (w[2] != 0 && (CGameState::IsNpcClass(r) || r > 4000 || r == 12)) {
        for (int i = 1; i < count; ++i) {
            h.dueTime = firstDue + static_cast<uint32_t>(interval / 2);
            total += hit;
            h.amount = hit;
            queue(h, total);
        }
        h.message = message;
        h.amount = w[2];
        h.dueTime = firstDue + static_cast<uint32_t>(interval / 4 + interval + interval / 2);
        queue(h, count == 1 ? 0 : total + w[2]);
        return;
    }
    for (int i = 1; i < count; ++i) {
        h.dueTime += static_cast<uint32_t>(interval);
        total += hit;
        h.amount = hit;
        queue(h, total);
    }
}

void CGameActor::QueueHit(int64_t msg, const HitRecord& record, int64_t total) {
    HitRecord h = record;
    if (total != 0) {
        h.amount2 = static_cast<int32_t>(total);
        if (msg == 27 && h.message != 148) h.message = 111;
        if (msg == 130) h.message = 129;
        if (msg == 133) h.message = 132;
    }
    delayedMsgs.push_back(h);
}

std::string CGameActor::HitSoundFor(int64_t msg, const CGameActor* source, int64_t weaponPair) const {
    if (msg == 96 || msg == 97) return tal::GetWeaponHitWave(-1);
    const int own = const_cast<CGameActor*>(this)->GetRenderJob();
    if (IsPcJob(own)) return tal::GetJobHitWave(own);
    const int weapon = static_cast<int32_t>(weaponPair & 0xFFFFFFFF);
    const bool upperZero = (static_cast<uint64_t>(weaponPair) >> 32) == 0;
    if (source && tal::OneOf(const_cast<CGameActor*>(source)->GetRenderJob(), {12, 4013, 4035, 4059, 4065, 4101}))
        return tal::GetWeaponHitWave(weapon <= 1000 ? weapon : CGameState::GetItemClassNum(weapon));
    if (weaponPair < 0 || (weapon <= 1000 && upperZero)) return tal::GetWeaponHitWave(weapon);
    return tal::GetWeaponHitWave(CGameState::GetItemClassNum(weapon));
}

void CGameActor::LaunchHitEffect(int effectId, const CGameActor* source, bool second) {
    if (effectId == -1) return;
    tal::EffectHost& host = tal::GetEffectHost();
    if (effectId == 1567) {
        float at[3] = {pos[0], pos[1], pos[2]};
        const float r1 = static_cast<float>(std::rand() % 10), r2 = static_cast<float>(std::rand() % 10);
        const int signs = std::rand() % 4;
        at[0] += signs >= 2 ? -r1 : r1;
        at[1] += (signs == 1 || signs == 3) ? -r2 : r2;
        if (CEffect* spark = host.LaunchEffect(0, 1567, at, 0, -1, false))
            host.SetEffectFloat(spark, 5, static_cast<float>(std::rand() % 360));
        return;
    }
    const float zero[3] = {};
    if (host.LaunchEffect(gid, effectId, zero, 0, -1, false)) return;
    CGameObject* effect = LaunchEffect(effectId);
    if (!effect) return;
    effect->SendMsg(this, 44, 1);
    if (second && source && (effectId == 216 || effectId == 217))
        effect->SendMsg(this, 14, reinterpret_cast<intptr_t>(source->pos));
}

void CGameActor::ShowHit(int64_t msg, const HitRecord& h) {
    if (msg == 96 || msg == 97) overrideColor = h.effectId2 == 198 ? 0xFF042BA4u : h.effectId2 == 184 ? 0xFF505050u : kRed;
    float sx = pos[0], sz = pos[2];
    if (h.cellX != -1 && h.cellY != -1) CellCentre(h.cellX, h.cellY, sx, sz);
    slideToX = sx;
    slideToZ = sz;
    CGameState& game = GetGameState();
    const uint32_t self = game.m_identity.accountId;
    CWorld* world = tal::CurrentWorld();
    CGameActor* source = nullptr;
    if (h.sourceGid == self && world && world->player)
        source = world->player->AsActor();
    else if (world)
        source = world->GetActorByAID(h.sourceGid);
    const int64_t weaponPair = source ? source->GetWeaponPair() : -1;
    int amount = msg == 94 ? 0 : h.amount;
    bool negative = false;
    if (amount < 0 && amount != kNoNumber) {
        amount = -amount;
        negative = true;
    }
    const int own = GetRenderJob();
    if (amount != 0) {
        if (h.sourceGid == self)
            lastDamageByPlayer = amount;
        else
            missSignCount = 0;
        hitTime = ActorNow();
        if (h.effectId2 == -2) {
            useOverrideColor = 0;
        } else {
            useOverrideColor = 1;
            PlayWaveAtActor(HitSoundFor(msg, source, weaponPair));
        }
        LaunchHitEffect(h.effectId, source, false);
        if (h.effectId2 == 122) {
            angle += 90.0f;
            if (angle > 360.0f) angle -= 360.0f;
        } else {
            LaunchHitEffect(h.effectId2, source, true);
        }
        struct Number {
            int64_t value;
            uint32_t colour;
            int style;
        };
        std::vector<Number> numbers;
        if (negative) {
            numbers.push_back({amount, 114, 0});
        } else if (msg == 93) {
            SendMsg(this, 92);
            numbers.push_back({amount, kYellow, 16});
        } else if (CGameState::IsNpcClass(own) || IsMonsterJob(own)) {
            switch (msg) {
                case 129:
                    SendMsg(this, 131);
                    numbers.push_back({h.amount2, kWhite, 22});
                    break;
                case 132: numbers.push_back({h.amount2, kWhite, 22}); break;
                case 111:
                    numbers.push_back({amount, h.blueNumber ? kBlue : kWhite, 21});
                    numbers.push_back({h.amount2, kYellow, 22});
                    break;
                case 148:
                    SendMsg(this, 92);
                    numbers.push_back({amount, kYellow, 16});
                    numbers.push_back({h.amount2, kYellow, 22});
                    break;
                default: numbers.push_back({amount, kWhite, 14}); break;
            }
        } else {
            numbers.push_back({amount, kRed, 14});
        }
        if (h.blueNumber && !numbers.empty()) numbers.back().colour = kBlue;
        for (const Number& n : numbers) SendMsg(this, 88, n.value, n.colour, n.style);
        if (!negative) {
            const bool flinch = IsPcJob(own) ? state != kDead && state != kAttack && msg != 39 && msg != 97
                                             : state != kDead && msg != 39 && msg != 97;
            if (flinch) {
                SetState(kHurt, 1);
                if (h.hurtFactor > 1.0f)
                    repeatCount = h.hurtFactor;
                else
                    SetMotionSpeed(IsPcJob(own) ? motionSpeed * h.hurtFactor : h.hurtFactor);
            }
        }
    } else if (msg == 94) {
        SendMsg(this, 95);
    } else if (source) {
        const int sourceJob = source->GetRenderJob();
        if (CGameState::IsNpcClass(sourceJob) || IsMonsterJob(sourceJob)) {
            if (IsLocalPlayer() && (game.HasStatus(19) || game.HasStatus(104)))
                SendMsg(this, 126);
            else
                SendMsg(this, 89, kWhite);
        } else {
            SendMsg(this, 89, kRed);
        }
    }
    if (dieAfterDelayed && delayedMsgs.size() <= 1) SendMsg(this, 12);
}

void CGameActor::ShowNumber(int64_t value, uint32_t colour, int style) {
    CGameState& game = GetGameState();
    if ((game.GetWorldMapFlag2() || game.GetWorldMapFlag3()) && !game.IsListedIdKind7(7)) return;
    if (value == kNoNumber) return;
    if (IsLocalPlayer() && (game.HasStatus(34) || game.HasStatus(347))) value = 10000 + std::rand() % 22001;
    if (value < 0) value = 0;
    std::array<int, 20> digits{};  // least significant first, with room for the largest value and its mark
    size_t count = 0;
    if (!GetActorViewOptions().abbreviateNumbers) {
        value = std::min<int64_t>(value, 999999);
    } else if (value >= 100000000) {
        value /= 1000000;
        digits[count++] = 11;
    } else if (value >= 1000000) {
        value /= 1000;
        digits[count++] = 10;
    }
    do {
        digits[count++] = static_cast<int>(value % 10);
        value /= 10;
    } while (value > 0);
    CWorld* world = tal::CurrentWorld();
    if (style == 22) {
        for (auto it = followers.begin(); it != followers.end();) {
            auto* number = dynamic_cast<CMsgEffect*>(world ? world->FindBySerial(it->serial) : nullptr);
            if (!number || number->style != 22) {
                ++it;
                continue;
            }
            Unlink(number);
            number->SendMsg(this, 24);
            it = followers.erase(it);
            number->owner = 0;
            world->RemoveObject(number);
        }
    }
    tal::WorldHost* mode = tal::GetWorldHost();
    if (!mode || !world) return;
    const int n = static_cast<int>(count);
    // Numbers come many a second: one whose last number still shows takes
    // the sprites that one holds, as asking by name would give them.
    const ResourceAnswersEpoch epoch = CurrentResourceAnswersEpoch();
    const CMsgEffect* first = nullptr;
    if (g_lastNumber.digit && g_lastNumber.epoch == epoch) {
        // The serial was a digit's and is never reused: the type check need
        // not search the hierarchy.
        const CGameObject* found = world->FindBySerial(g_lastNumber.digit);
        const auto* last = found && typeid(*found) == typeid(CMsgEffect) ? static_cast<const CMsgEffect*>(found)
                                                                         : nullptr;
        if (last && last->GetSprRes() && last->GetActRes()) {
            first = last;
            first->GetSprRes()->Touch();
            first->GetActRes()->Touch();
        }
    }
    for (int i = 0; i < n; ++i) {
        auto* digit = new CMsgEffect(CMsgEffect::Digit{});
        digit->SetColorWord(colour);
        digit->SetOwnerStyle(gid, style);
        const bool started = digit->StartDigit(pos, digits[static_cast<size_t>(i)], (n - 2 * i) * 4 - 4, first);
        if (!started) digit->TakePlaceholderSprites();
        if (started && i == 0) g_lastNumber = {digit->serial, epoch};
        if (!first) first = digit;
        digit->groundLit = 0;
        if (style == 22) digit->zoom = 0.5f;
        mode->AddWorldObject(digit);
        digit->FollowFrom(this);
        followers.push_back({digit->serial, 1});
    }
}

void CGameActor::ShowZeroSign(uint32_t colour) {
    if (!GetActorViewOptions().zeroDamageSign) return;
    CMsgEffect* sign = LaunchMsgSign(pos, colour, gid);
    if (!sign) return;
    followers.push_back({sign->serial, 1});
    sign->SendMsg(this, 50);
    ++missSignCount;
}

void CGameActor::AttackFromFrame4() {
    SetState(kAttack, 1);
    attackFrame = static_cast<float>(FindAttackFrame());
    OnStand();
    motionStartTime = ActorNow();
    curMotion = 4;
    SetMotionSpeed(1.0f);
    curAction += GetDirection(angle);
    if (dieAfterDelayed && delayedMsgs.size() <= 1) SendMsg(this, 12);
}
