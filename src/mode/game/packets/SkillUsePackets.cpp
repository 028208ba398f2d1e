// The skill-use notices (0x011A, 0x09CB): the caster is announced, set in
// motion and turned toward its target; then the skill's row shows its
// effects, sounds and messages, or the Lua skill-effect data does for a
// skill without a row.
#include "mode/game/packets/SkillUsePackets.h"

#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "actor/CSkill.h"
#include "app/CSoundMgr.h"
#include "effect/prim/CTalEffectBase.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SkillUseRows.h"
#include "network/SkillUsePackets.h"
#include "resource/C3dAttr.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace tal::packets {
namespace {

namespace skuse = tal::skilluse;

// Messages 14, 29 and 44 carry the address of three floats. For message 14 they are a local of the
// sender, so the effect must read them during the call.
constexpr int kSkillUsePointMsg = 14;
constexpr int kSkillUseLevelMsg = 44;
constexpr int kSkillUseStopMsg = 109;
constexpr int kSkillUseNumberMsg = 88;
constexpr int kSkillUseNumberKind = 114;
constexpr int kSkillUseGaugeMsg = 82;
constexpr int kSkillUseGaugeEndMsg = 83;
constexpr int kSkillUseIconPointMsg = 29;
constexpr uint32_t kSkillUseGreen = 0xFF00FF00;
// The gauge's time is a server value times 400: it may not fit 32 bits.
constexpr int64_t kSkillUseMaxGaugeMs = INT32_MAX;

// The default wave player; without a sound manager it stays silent. The point is an offset from
// the listener and not a place in the world, so zeros play the sound at the listener.
void SkillUseSoundManagerWave(const char* name, float x, float y, float z) {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) sound->PlayWave(name, x, y, z, 250, 40, 1.0f);
}

// One player serves all runs. SetSkillUseWavePlayer replaces a null with the default, which lets
// Wave call it without a check.
SkillUseWavePlayer g_skillUseWave = SkillUseSoundManagerWave;

// For these skills the target field is a packed cell and not an id, with x in the high 16 bits and
// y in the low 16. A field of 0x00640032 is the cell (100, 50). A skill missing from this list has
// its field taken as an id when the caster is turned.
bool SkillUseIsGroundCell(int skillId) {
    switch (skillId) {
        case 12: case 18: case 21: case 70: case 79: case 83: case 85: case 89: case 110: case 478: case 723:
        case 733: case 769: case 5006: case 5028: case 5042:
            return true;
        default:
            return false;
    }
}

// Skills whose caster keeps its state: their own motion shows instead.
bool SkillUseKeepsCasterState(int skillId) {
    // The list matters when no table action was set; with one, the caster's state is left alone
    // anyway.
    switch (skillId) {
        case 263: case 272: case 273: case 371: case 2327: case 2328: case 2329: case 2579: case 5203:
            return true;
        default:
            return false;
    }
}

// The limits are tested from the top down, so 2000 gives 313 and 1999 gives 312. Anything below
// 200 gives 7, zero and negative values included.
int SkillUseHealEffect(int32_t value) {
    if (value >= 4000) return 325;
    if (value >= 2000) return 313;
    if (value >= 200) return 312;
    return 7;
}

// A float holds whole numbers exactly up to 16777216; the id 16777217 already comes out as
// 16777216.
float SkillUseIdAsFloat(uint32_t id) { return static_cast<float>(id); }

// Plays one row for one notice. It is built, run once and dropped inside HandleSkillUseNotice, so
// its actor pointers are borrowed and not kept past the call. Each of them may be null: the row's
// need is tested first for the whole row, then each step's guard, and the steps rely on those two
// tests before they use an actor.
class SkillUseRun {
public:
    SkillUseRun(CGameMode& mode, int skillId, int32_t value, int level, uint32_t sourceId, uint32_t targetField,
                CGameActor* source, CGameActor* target)
        : mode_(mode),
          skill_(skillId),
          value_(value),
          level_(level),
          sourceId_(sourceId),
          targetField_(targetField),
          source_(source),
          target_(target) {
        CWorld* world = mode.world;
        player_ = world && world->player ? world->player->AsActor() : nullptr;
        // Read once, so that all steps of a row follow the same setting.
        minEffects_ = CGameMode::IsMinEffectOn();
    }

    // A missing actor that the row needs drops the whole row, while a failing guard drops one step
    // and the rest go on. Steps run in the row's order, so a stop placed before a launch takes
    // effect first.
    void Run(const skuse::Row& row) {
        switch (row.need) {
            case skuse::Need::Source: if (!source_) return; break;
            case skuse::Need::Target: if (!target_) return; break;
            case skuse::Need::Both: if (!source_ || !target_) return; break;
            case skuse::Need::None: break;
        }
        for (const skuse::Step& step : row.steps)
            if (Passes(step)) Do(step);
    }

private:
    CGameActor* Actor(skuse::Who who) {
        switch (who) {
            case skuse::Who::Source: return source_;
            case skuse::Who::Target: return target_;
            case skuse::Who::Player: return player_;
            // Here the target field is read as the id of a skill unit. The unit is looked up anew
            // at each use and may be gone, so the result can be null.
            case skuse::Who::Ground: return mode_.world ? mode_.world->GetSkillByAID(targetField_) : nullptr;
            case skuse::Who::None: return nullptr;
        }
        return nullptr;
    }

    // A named guard is the whole test: it does not look at whether the step's own actor exists.
    // Guard Own works that out from the operation instead. A row that names a guard must therefore
    // make sure that the actor in "who" is there, because most operations use it unchecked.
    bool Passes(const skuse::Step& step) {
        switch (step.guard) {
            case skuse::Guard::Always: return true;
            case skuse::Guard::Source: return source_ != nullptr;
            case skuse::Guard::Target: return target_ != nullptr;
            case skuse::Guard::Both: return source_ && target_;
            case skuse::Guard::SourceIsPlayer: return source_ && source_ == player_;
            case skuse::Guard::Own: break;
        }
        if (step.op == skuse::Op::Object) {
            // The owner and the actor whose place it starts at must be there.
            if (step.who != skuse::Who::None && !Actor(step.who)) return false;
            if (step.where == skuse::Where::SourcePos && !source_) return false;
            if (step.where == skuse::Where::TargetPos && !target_) return false;
            // Object reads the target's id when withTarget is set, so the target must exist then.
            return !step.withTarget || target_;
        }
        // These two pass without a test: ActorFx hands both pointers on as they are, and the
        // specials test what they need themselves or lean on the row's need. Shake and Wave work
        // without an actor.
        if (step.op == skuse::Op::ActorFx || step.op == skuse::Op::Special) return true;
        if (step.op == skuse::Op::Shake || step.op == skuse::Op::Wave) return true;
        return Actor(step.who) != nullptr;
    }

    int Chosen(const skuse::Step& step) const { return minEffects_ && step.minId != 0 ? step.minId : step.id; }

    // Raw is the number from the notice, Level the same number after its limits. None gives -1.
    int32_t ValueOf(skuse::Value value, int arg) const {
        switch (value) {
            case skuse::Value::Raw: return value_;
            case skuse::Value::Level: return level_;
            case skuse::Value::Fixed: return arg;
            case skuse::Value::None: break;
        }
        return -1;
    }

    void Do(const skuse::Step& step) {
        // This may be null for operations that do not use it; Passes decides whether the others
        // get this far.
        CGameActor* actor = Actor(step.who);
        switch (step.op) {
            case skuse::Op::Effect: Launch(actor, Chosen(step), step.point); break;
            case skuse::Op::EffectIfNone:
                if (!actor->HasEffect(step.id)) Launch(actor, step.id, step.point);
                break;
            case skuse::Op::Stop: actor->SendMsg(nullptr, kSkillUseStopMsg, step.id); break;
            case skuse::Op::StopIfHas:
                if (actor->HasEffect(step.id)) actor->SendMsg(nullptr, kSkillUseStopMsg, step.id);
                break;
            case skuse::Op::StopAll: actor->RemoveAttachedEffects(step.id); break;
            case skuse::Op::Object: Object(step); break;
            case skuse::Op::Scatter: Scatter(step.id); break;
            case skuse::Op::Wave: Wave(step.wave, step.vec); break;
            case skuse::Op::Shake: Shake(); break;
            case skuse::Op::Motion: {
                // The step's id is an index into the table of timed motions, not an action number,
                // so it must stay within that table.
                const skuse::TimedMotion& m = skuse::TimedMotions()[static_cast<size_t>(step.id)];
                actor->SetTimedMotion(m.action, m.first, m.last, m.nextAction, m.nextFrame, 1, m.durationMs, m.lastArg);
                break;
            }
            // The cast keeps the low 8 bits, so a step's id has to stay within 0 to 255.
            case skuse::Op::Interval: actor->SetSeqStepTicks(static_cast<uint8_t>(step.id)); break;
            case skuse::Op::Message: actor->SendMsg(nullptr, step.id, step.arg); break;
            case skuse::Op::Number:
                // The step's arg is the colour here. A Fixed value would take its number from the
                // same field.
                ShowNumber(actor, ValueOf(step.value, step.arg), static_cast<uint32_t>(step.arg));
                break;
            case skuse::Op::ActorFx: mode_.LaunchActorEffect(step.id, source_, target_, ValueOf(step.value, step.arg)); break;
            case skuse::Op::Special: RunSpecial(static_cast<skuse::Special>(step.id)); break;
        }
    }

    // Returns null without an actor or when the launch fails, so callers that go on to use the
    // effect must test it.
    CGameObject* Launch(CGameActor* actor, int effectId, skuse::Point point) {
        if (!actor) return nullptr;
        CGameObject* effect = actor->LaunchEffect(effectId);
        if (effect && point != skuse::Point::None) TellPoint(effect, point);
        return effect;
    }

    // The three floats carry either a place or ids. A single id goes in the second float; BothIds
    // puts the source in the first and the target in the second.
    void TellPoint(CGameObject* effect, skuse::Point point) {
        float at[3] = {};
        uint32_t actorId = 0;
        switch (point) {
            case skuse::Point::TargetPos: if (target_) std::copy(target_->pos, target_->pos + 3, at); break;
            case skuse::Point::SourcePos: if (source_) std::copy(source_->pos, source_->pos + 3, at); break;
            // If the actor is not in the world, the id from the notice is used, so the effect
            // still learns whom it is meant for.
            case skuse::Point::TargetId: actorId = target_ ? target_->gid : targetField_; break;
            case skuse::Point::SourceId: actorId = source_ ? source_->gid : sourceId_; break;
            case skuse::Point::BothIds:
                at[0] = SkillUseIdAsFloat(sourceId_);
                actorId = targetField_;
                break;
            case skuse::Point::Offset2: at[0] = 2.0f; break;
            case skuse::Point::None: return;
        }
        if (actorId != 0) at[1] = SkillUseIdAsFloat(actorId);
        effect->SendMsg(nullptr, kSkillUsePointMsg, reinterpret_cast<intptr_t>(at));
        // The float loses digits above 2^24: the effect keeps the whole id too.
        if (auto* skillEffect = dynamic_cast<CTalEffectBase*>(effect); skillEffect && actorId != 0)
            skillEffect->SetSecondActor(actorId);
    }

    // The positions and the target's id are read without a test here. Guard Own makes sure of them
    // in Passes; with another guard the row has to. A step without an owner launches with owner 0.
    CEffect* Object(const skuse::Step& step) {
        CGameActor* owner = Actor(step.who);
        float at[3] = {};
        if (step.where == skuse::Where::SourcePos) std::copy(source_->pos, source_->pos + 3, at);
        if (step.where == skuse::Where::TargetPos) std::copy(target_->pos, target_->pos + 3, at);
        const uint32_t target = step.withTarget ? target_->gid : 0;
        return GetEffectHost().LaunchEffect(owner ? owner->gid : 0, Chosen(step), at, target,
                                            ValueOf(step.value, step.arg), false);
    }

    // Four objects at the target, each pass moving on from the last by a
    // random step of 10 to 34 in x and z.
    void Scatter(int effectId) {
        // The signs lead the point round a loop. If every step came out as 20, a target at (0, 0)
        // would give (20, 15), (40, -5), (20, -25) and (0, -5), counting the 5 taken off z first.
        // The target must exist, which the step's guard or the row's need has to ensure.
        static constexpr int kSigns[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
        float at[3];
        std::copy(target_->pos, target_->pos + 3, at);
        at[2] -= 5.0f;
        for (const auto& sign : kSigns) {
            // Each draw from 0 to 9 is raised to 10, so 10 comes up far more often than any other
            // step.
            const int dx = std::max(std::rand() % 35, 10);
            const int dz = std::max(std::rand() % 35, 10);
            at[0] += static_cast<float>(sign[0] * dx);
            at[2] += static_cast<float>(sign[1] * dz);
            GetEffectHost().LaunchEffect(0, effectId, at, 0, -1, false);
        }
    }

    // With either actor missing the output stays as it was. Wave passes in zeros, so the sound
    // then plays at the listener. The height is not compared.
    static void Difference(const CGameActor* to, const CGameActor* from, float out[3]) {
        if (!to || !from) return;
        out[0] = to->pos[0] - from->pos[0];
        out[2] = to->pos[2] - from->pos[2];
    }

    void Wave(const char* name, skuse::Vec vec) {
        float at[3] = {};
        switch (vec) {
            case skuse::Vec::TargetFromPlayer: Difference(target_, player_, at); break;
            case skuse::Vec::SourceFromPlayer: Difference(source_, player_, at); break;
            case skuse::Vec::PlayerFromSource: Difference(player_, source_, at); break;
            case skuse::Vec::TargetFromSource: Difference(target_, source_, at); break;
            case skuse::Vec::SourceFromTarget: Difference(source_, target_, at); break;
            // The three Up cases move the sound along y alone, by a negative amount.
            case skuse::Vec::Up50: at[1] = -50.0f; break;
            case skuse::Vec::Up100: at[1] = -100.0f; break;
            case skuse::Vec::Up150: at[1] = -150.0f; break;
            case skuse::Vec::Listener: break;
        }
        g_skillUseWave(name, at[0], at[1], at[2]);
    }

    void Shake() {
        // Message 122 is sent only while the mode has a view.
        if (mode_.GetView()) mode_.SendMsg(int64_t{122}, int64_t{0}, int64_t{0}, int64_t{0}, int64_t{0});
    }

    static void ShowNumber(CGameActor* actor, int64_t number, uint32_t colour) {
        actor->SendMsg(nullptr, kSkillUseNumberMsg, number, static_cast<int64_t>(colour), kSkillUseNumberKind);
    }

    void RunSpecial(skuse::Special special);
    void FrostRing();
    void CellGrid();
    void Cutter();

    CGameMode& mode_;
    int skill_;
    // The number as it came in the notice, used for amounts such as healing.
    int32_t value_;
    // The same number raised to at least 1 and, except for skill 9, held to at most 10.
    int level_;
    uint32_t sourceId_;
    // Depending on the skill this is an actor's id, a skill unit's id or a packed cell, so it can
    // be set while target_ is null.
    uint32_t targetField_;
    CGameActor* source_;
    CGameActor* target_;
    CGameActor* player_ = nullptr;
    bool minEffects_ = false;
};

// Several cases read source_ or target_ without a test and depend on the need of the row that
// names them. A row for such a case must ask for that actor.
void SkillUseRun::RunSpecial(skuse::Special special) {
    switch (special) {
        case skuse::Special::Heal:
            if (!target_) return;
            Launch(target_, SkillUseHealEffect(value_), skuse::Point::None);
            ShowNumber(target_, value_, kSkillUseGreen);
            return;
        case skuse::Special::RechargeGauge: {
            // The product is formed in 64 bits before the limits apply. A value of 5 gives 2000
            // ms, a negative one 0, and 6000000 stops at 2147483647 instead of wrapping.
            const int64_t ms = std::clamp(int64_t{value_} * 400, int64_t{0}, kSkillUseMaxGaugeMs);
            source_->SendMsg(nullptr, kSkillUseGaugeMsg, ms);
            source_->SetState(13, 1);
            // A caster other than the local account gets the end message straight after the start;
            // the account's own gauge is left running.
            if (sourceId_ != GetGameState().m_identity.accountId) source_->SendMsg(nullptr, kSkillUseGaugeEndMsg);
            return;
        }
        case skuse::Special::PlayerJobMark:
            if (!target_) return;
            Launch(target_, 77, skuse::Point::None);
            if (CGameState::IsPlayerJobId(target_->GetRenderJob())) Launch(target_, 140, skuse::Point::None);
            return;
        case skuse::Special::HomeServiceOnly:
            if (GetGameStateHost().GetServiceType() == 0) Launch(target_, 136, skuse::Point::None);
            return;
        case skuse::Special::GroundIcon: {
            CGameActor* ground = Actor(skuse::Who::Ground);
            if (!ground) return;
            Launch(ground, 111, skuse::Point::None);
            // The ground unit exists at this point, but the caster may have no such window. The
            // effect on the unit shows either way.
            if (source_->nameWnd2)
                source_->nameWnd2->SendMsg(nullptr, kSkillUseIconPointMsg, reinterpret_cast<intptr_t>(ground->pos));
            return;
        }
        case skuse::Special::SenseChat: {
            // The chat line is for the account that cast the skill; the two effects below show
            // whoever the caster is.
            if (source_ && sourceId_ == GetGameState().m_identity.accountId) {
                const std::string text =
                    FormatMessageText(MsgStr(1617), {mode_.GetActorName(target_->gid), int64_t{value_}});
                UIWindowMgr::GetInstance().SendMsg(1, text, 0xC8C8FF, 15, 0);
            }
            Launch(target_, 274, skuse::Point::TargetPos);
            Launch(target_, 268, skuse::Point::None);
            return;
        }
        case skuse::Special::ShadowForm:
            if (!source_) return;
            Wave("effect\\shadowform.wav", skuse::Vec::Listener);
            Launch(source_, 826, skuse::Point::None);
            // Effect 819 is told both ids, so it is left out when one of them is 0.
            if (sourceId_ != 0 && targetField_ != 0) Launch(source_, 819, skuse::Point::BothIds);
            return;
        case skuse::Special::EffectSwitch:
            // A caster with 443 gets 444, one with neither 443 nor 442 gets 442, and one with 442
            // alone gets nothing new.
            if (source_->HasEffect(443))
                Launch(source_, 444, skuse::Point::None);
            else if (!source_->HasEffect(442))
                Launch(source_, 442, skuse::Point::None);
            return;
        case skuse::Special::LevelAura: {
            Wave("effect\\T_\xB9\xD9\xB6\xF7\xB9\xE6\xC3\xE2.wav", skuse::Vec::Listener);
            // The old copy is removed before the new launch, so repeated use does not pile up
            // copies. The same holds for the aura below, whose id follows the level: level 3 gives
            // 469.
            source_->RemoveAttachedEffects(461);
            Launch(source_, 461, skuse::Point::None);
            const int aura = 466 + level_;
            source_->RemoveAttachedEffects(aura);
            Launch(source_, aura, skuse::Point::None);
            return;
        }
        case skuse::Special::MarkedSelf:
            // The test keeps a single copy on the caster. The effect's message is sent on a
            // successful launch, with the caster's position as its last argument.
            if (source_->HasEffect(1081)) return;
            if (CGameObject* effect = Launch(source_, 1081, skuse::Point::None))
                effect->SendMsg(nullptr, kSkillUseLevelMsg, 0xFFFF, 1058, reinterpret_cast<intptr_t>(source_->pos));
            return;
        case skuse::Special::FrostRing: FrostRing(); return;
        case skuse::Special::CellGrid: CellGrid(); return;
        case skuse::Special::Cutter: Cutter(); return;
        case skuse::Special::CartCannon: {
            // The effect starts at the caster's place, but the target is both its owner and its
            // target.
            CEffect* cannon = GetEffectHost().LaunchEffect(target_->gid, 1357, source_->pos, target_->gid, -1, false);
            // The ball waits 200 ms before it leaves the cart.
            if (cannon) GetEffectHost().SetEffectFloat(cannon, 4, 200.0f);
            return;
        }
        case skuse::Special::BeginSpellRings:
            if (source_) source_->LaunchEffect911();
            return;
        case skuse::Special::GroundObject: {
            // The unit may have gone before the notice came; then there is no place to launch at
            // and nothing shows.
            CGameActor* ground = Actor(skuse::Who::Ground);
            if (ground) GetEffectHost().LaunchEffect(0, 1074, ground->pos, 0, -1, false);
            return;
        }
    }
}

// Ten frost effects around the caster, one in each 36-degree sector.
void SkillUseRun::FrostRing() {
    for (int i = 0; i < 10; ++i) {
        // Pass 3 draws an angle from 108 to 143 degrees. The random part stays below 36, so two
        // effects cannot fall in the same sector.
        const int a = 36 * i + std::rand() % 36;
        CGameObject* effect = source_->LaunchEffect(801);
        // A failed launch costs one effect of the ring; the others and the sound still follow.
        if (!effect) continue;
        float at[3] = {source_->pos[0] + GetCos(a) * 80.0f, source_->pos[1], source_->pos[2] + GetSin(a) * 80.0f};
        effect->SendMsg(nullptr, kSkillUsePointMsg, reinterpret_cast<intptr_t>(at));
    }
    Wave("jack_frost.wav", skuse::Vec::Listener);
}

// A 3 x 3 grid of cells around the caster, spaced by the raw value + 2 cells.
void SkillUseRun::CellGrid() {
    CWorld* world = mode_.world;
    // The spacing needs the map's cell size, so there is no grid without the map's attributes, nor
    // when effect 1059 is not registered.
    if (!world || !world->attr || !GetEffectHost().IsRegistered(1059)) return;
    // The raw value is used, not the limited level. With a cell size of 5 and a value of 1 the
    // step is 15, so the outer effects sit 15 units from the caster along x, z or both.
    const float step = static_cast<float>(world->attr->cellSize) * (static_cast<float>(value_) + 2.0f);
    for (int r : {1, 0, -1}) {
        for (int c : {-1, 0, 1}) {
            const float at[3] = {source_->pos[0] + static_cast<float>(c) * step, source_->pos[1],
                                 source_->pos[2] + static_cast<float>(r) * step};
            GetEffectHost().LaunchEffect(0, 1059, at, 0, -1, false);
        }
    }
}

// The rotating cutter turns its caster; launching it counts the running
// copies and keeps the first one's turn angle on the caster.
void SkillUseRun::Cutter() {
    // The first launch names the caster as owner and passes zeros for the place; the second is
    // launched through the caster itself.
    const float zero[3] = {};
    GetEffectHost().LaunchEffect(source_->gid, minEffects_ ? 1466 : 1299, zero, 0, -1, false);
    source_->LaunchEffect(837);
}

// Both notice ids end here, since ReadSkillUseNotice fills the same struct for either. A packet it
// cannot read changes nothing and returns false.
bool OnSkillUseNotice(CGameMode& mode, const uint8_t* packet, int length, int) {
    net::SkillUseNotice notice;
    if (!net::ReadSkillUseNotice(packet, length, notice)) return false;
    mode.HandleSkillUseNotice(notice.skillId, notice.value, notice.source, notice.target, notice.result);
    return true;
}

}  // namespace

// Passing null brings back the sound manager's player.
void SetSkillUseWavePlayer(SkillUseWavePlayer player) {
    g_skillUseWave = player ? player : SkillUseSoundManagerWave;
}

void AddSkillUseHandlers(PacketTable& table) {
    table.Add(net::kSkillUseNoticeShort, OnSkillUseNotice);
    table.Add(net::kSkillUseNotice, OnSkillUseNotice);
}

}  // namespace tal::packets

// The caster's part comes first and does not depend on the result: the skill is announced, a
// motion or state is set and the caster turns. A result of 0 ends it there. Otherwise the level is
// worked out and the skill's row plays, or the Lua data when there is no row. Source and target
// may each be null throughout.
void CGameMode::HandleSkillUseNotice(uint16_t skillId, int32_t value, uint32_t sourceId, uint32_t targetField,
                                     uint8_t result) {
    using tal::packets::SkillUseIsGroundCell;
    // The hold lasts as long as this object, so it needs a name: an unnamed one would be destroyed
    // at the end of its own line.
    const ActorClockHold oneMoment;
    CGameState& state = GetGameState();
    const uint32_t ownId = state.m_identity.accountId;
    CGameActor* source = world ? world->GetGameActorByAID(sourceId) : nullptr;
    if (source) {
        if (skillId == 249 || skillId == 8220) source->SetState(2, 1);
        const bool monster = state.IsMonsterActor(source) != 0;
        // For skills 334 and 335 the target field is shown in place of the value. This applies to
        // casters that are not monsters; a monster's call below passes the plain value.
        const int64_t shown = skillId == 334 || skillId == 335 ? int64_t{targetField} : int64_t{value};
        bool actionSet = false;
        // Skill 9 goes to the table lookup even for a caster that is not a monster, and is then
        // not announced over the actor at all.
        if (!monster && skillId != 9) {
            ShowSkillOverActor(skillId, source, shown);
        } else {
            const char* name = state.GetJobName(source->GetRenderJob(), -1);
            int loopType = 0;
            const int action = state.GetMonsterAction(name ? name : "", skillId, loopType);
            // The table's number may be anything: one that overflows is no action.
            const int64_t frame = (int64_t{action} - 1) * 8;
            // The -1 needs its own test, because its frame of (-1 - 1) * 8 = -16 would pass the
            // range check.
            if (action != -1 && frame >= INT_MIN && frame <= INT_MAX) {
                source->SetAction(static_cast<int>(frame), 1, loopType == 0 ? 1 : 0);
                actionSet = true;
            }
        }
        if (monster) ShowSkillOverActor(skillId, source, value);
        // The state is the fallback for a caster that got no table action; setting it after an
        // action would put a second motion on top.
        if (!actionSet && !tal::packets::SkillUseKeepsCasterState(skillId)) {
            int casterState = state.GetSkillEffectKind(skillId).second;
            // State 1 is kept for a caster already in it; any other caster gets 7 instead.
            if (casterState == 1 && source->state != 1) casterState = 7;
            source->SetState(casterState, 1);
        }
    }
    // A skill on oneself names its caster twice: it was looked up already.
    CGameActor* target = targetField == sourceId ? source : world ? world->GetGameActorByAID(targetField) : nullptr;

    if (SkillUseIsGroundCell(skillId)) {
        float x = 0.0f, z = 0.0f;
        // The caster is turned only if the cell gives a world point; otherwise it keeps its
        // facing.
        if (source && CellToWorld(static_cast<int>(targetField >> 16), static_cast<int>(targetField & 0xFFFF), x, z))
            source->FaceTo(x, z);
    } else if (skillId == 124 || skillId == 131) {
        // These two skills are aimed at a skill unit on the ground, so the field is looked up
        // among the units and not the actors.
        CSkill* ground = world ? world->GetSkillByAID(targetField) : nullptr;
        if (ground && source) source->FaceTo(ground->pos[0], ground->pos[2]);
    } else {
        // This applies to the local account's own skill 244. It comes before the test of the
        // result, so a result of 0 does not hold it back.
        if (skillId == 244 && sourceId == ownId) {
            UIWindowMgr& windows = UIWindowMgr::GetInstance();
            for (int id : {113, 114})
                if (windows.GetWindow(id)) windows.DeleteWindow(id);
            state.ClearHomunStatus();
            state.m_companions.homunSeen = 0;
        }
        // A caster that is its own target keeps its facing, as there is no direction to turn to.
        if (source && target && source != target) source->FaceTo(target->pos[0], target->pos[2]);
    }
    if (result == 0) return;

    // Most skills are held to 1 to 10, so 0 becomes 1 and 2500 becomes 10. Skill 9 has no upper
    // limit, and 25 stays 25. The unlimited value goes to the run beside the level, so large
    // amounts are not lost.
    const int level = skillId == 9 ? std::max(1, value) : std::clamp(value, 1, 10);
    // A row settles the matter even when its need is not met and it shows nothing: the Lua data is
    // for skills without a row.
    if (const tal::skilluse::Row* row = tal::skilluse::FindRow(skillId)) {
        tal::packets::SkillUseRun(*this, skillId, value, level, sourceId, targetField, source, target).Run(*row);
        return;
    }
    state.PlaySkillEffectInfo(skillId, source, target);
}
