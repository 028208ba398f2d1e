// The impact of a skill: the Lua skill-effect data's sound and effects when
// the data describes the skill, else the built-in row of the skill id; and
// the Lua effects of a ground skill, which have no built-in fallback.
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "gamestate/SkillEffectStage.h"
#include "gamestate/SkillHitRows.h"
#include "script/LuaCall.h"

#include <algorithm>
#include <climits>

namespace {

using tal::SkillEffectStage;
using tal::skillhit::Act;
using tal::skillhit::Msg;
using tal::skillhit::Step;

// Launches refuse ids outside this range in both effect families.
constexpr int kMaxEffectId = 60000;
// Lua data asking for more effects than this on one hit is broken; the rest
// would only stall the frame.
constexpr int kMaxLuaEffects = 64;

// Position 0, 0, 0 is relative to the listener, so the sound does not depend on where the hit took
// place.
void PlayWave(SkillEffectStage& stage, const std::string& name) { stage.PlayWave(name, 0, 0, 0, 250, 40, 1.0f); }

bool Alternative() { return GetActorViewOptions().alternativeEffects == 1; }

// Ten frames more than the effect lives, so the launcher outlasts it: a life of 50 gives 60. The
// cap is applied before adding, which keeps the sum from overflowing.
int Duration(SkillEffectStage& stage, int effectId) { return std::min(stage.GetLifeTime(effectId), INT_MAX - 10) + 10; }

// The number of effects a Lua data function names, capped; false when the
// count is missing or not positive.
bool LuaEffectCount(CLuaMgr* lua, const char* function, int skillId, int& count) {
    if (!CallLuaFunction(lua, function, "d>d", skillId, &count) || count <= 0) return false;
    if (count > kMaxLuaEffects) {
        // Static, so only the first oversized count of the whole run is logged, whichever skill or
        // function caused it; later ones are cut to 64 silently.
        static bool reported = false;
        if (!reported)
            tal::Logf("%s(%d) asks for %d effects; only %d are shown", function, skillId, count, kMaxLuaEffects);
        reported = true;
        count = kMaxLuaEffects;
    }
    return true;
}

// The id of entry i, or -1 when the entry is absent or cannot be launched.
int LuaEffectId(CLuaMgr* lua, const char* function, int skillId, int i) {
    int id = -1;
    if (!CallLuaFunction(lua, function, "dd>d", skillId, i, &id)) return -1;
    return id >= 0 && id <= kMaxEffectId ? id : -1;
}

// Carries out one hit. Both positions are read once in the constructor, so all launches of the hit
// use the same points. The stage and the actors are only borrowed: they must outlive the object,
// and neither actor may be null.
class HitRun {
public:
    HitRun(SkillEffectStage& stage, int level, CGameActor* source, CGameActor* target)
        : stage_(stage), level_(level), source_(source), target_(target) {
        stage.GetPosition(source, sourcePos_);
        stage.GetPosition(target, targetPos_);
    }

    void Run(const Step& step) {
        switch (step.act) {
            case Act::Source: Attached(source_, step); break;
            case Act::Target: Attached(target_, step); break;
            case Act::Player:
                // Without a local player the step is skipped and the rest of the row still runs.
                if (CGameActor* player = stage_.GetPlayer()) Attached(player, step);
                break;
            case Act::ActorEffect: stage_.LaunchActorEffect(step.id, source_, target_); break;
            case Act::DummyAtSource: stage_.LaunchDummyEffect(sourcePos_, step.id, Duration(stage_, step.id)); break;
            case Act::DummyAtTarget: stage_.LaunchDummyEffect(targetPos_, step.id, Duration(stage_, step.id)); break;
            case Act::Wave: PlayWave(stage_, step.wave); break;
            case Act::Shake: stage_.ShakeCamera(); break;
            case Act::None: break;
        }
    }

    // The rows that are not a plain list of steps; false for any other skill.
    bool RunOwnLogic(int skillId);

private:
    // Launches first and then sends up to two messages in the row's order, since they need the
    // made effect. When the launch gives null, both are dropped. The step's act is not looked at
    // here; the caller has already picked the actor.
    void Attached(CGameActor* actor, const Step& step) {
        CGameObject* effect = stage_.LaunchOn(actor, step.id);
        if (!effect) return;
        Tell(effect, step.first);
        Tell(effect, step.second);
    }

    void Tell(CGameObject* effect, Msg msg) {
        switch (msg) {
            case Msg::Level: stage_.SendLevel(effect, level_); break;
            case Msg::ToTarget: stage_.SendPoint(effect, targetPos_); break;
            case Msg::ToSource: stage_.SendPoint(effect, sourcePos_); break;
            case Msg::ToPoint: {
                // A local buffer is enough, because the effect copies the point during the call.
                float point[3];
                AimPoint(point);
                stage_.SendPoint(effect, point);
                break;
            }
            case Msg::None: break;
        }
    }

    // The ground at the centre of the target's cell; the target's own
    // position off the map.
    void AimPoint(float out[3]) {
        int x = 0, y = 0;
        // Either lookup may fail; the copy below then fills all three values, whatever was written
        // before.
        if (stage_.GetCell(targetPos_, x, y) && stage_.GetCellPoint(x, y, out)) return;
        std::copy(targetPos_, targetPos_ + 3, out);
    }

    // The owner must be the source or the target, as the position is chosen by comparing it with
    // the source. When a skill hits its own caster, the source position is used. The second value
    // is passed on as the level or a second owner's id.
    CEffect* Manager(CGameActor* owner, int effectId, uint32_t second = 0) {
        return stage_.LaunchManagerEffect(stage_.GetId(owner), effectId, owner == source_ ? sourcePos_ : targetPos_,
                                          second);
    }
    // Accepts the null of a failed launch, so a launch can be nested directly in the call.
    void Delay(CEffect* effect, int milliseconds) {
        if (effect) stage_.SetStartDelay(effect, milliseconds);
    }
    // Act::Source is only a filler here: the effect goes to the actor passed in, which may just as
    // well be the target.
    void Launch(CGameActor* actor, int effectId) { Attached(actor, Step{Act::Source, effectId}); }

    // The source's facing as the camera shows it.
    float ScreenDirection() {
        // One subtraction brings the sum back below 360 as long as both angles are below 360: 300
        // plus 100 gives 40. A negative sum is left as it is, and the callers handle it.
        float d = stage_.GetHeading(source_) + stage_.GetViewLongitude();
        if (d >= 360.0f) d -= 360.0f;
        return d;
    }
    // One id per 45-degree sector, the first centred on 0.
    int Sector(const int (&ids)[8]) {
        // Each bound is the exclusive upper end of its sector. A direction of 50 passes 23, falls
        // below 67 and takes ids[1]; 340 is past the last bound and wraps to ids[0], as do
        // negative values.
        static constexpr float kBounds[] = {23, 67, 112, 157, 202, 247, 292, 337};
        const float d = ScreenDirection();
        if (d < 0.0f) return ids[0];
        for (int i = 0; i < 8; ++i)
            if (d < kBounds[i]) return ids[i];
        return ids[0];
    }
    // 100 ms per unit of the source's scale, plus 100.
    int ScaleDelay() {
        // Scale 1 gives 200 ms. The cap at 60000 comes before the conversion, since a float too
        // large for an int would make it undefined; zero, negative and NaN results give no delay.
        const float ms = 100.0f * stage_.GetScale(source_) + 100.0f;
        return ms > 0.0f ? static_cast<int>(std::min(ms, 60000.0f)) : 0;
    }

    void ArrowShower();

    SkillEffectStage& stage_;
    int level_;
    CGameActor* source_;
    CGameActor* target_;
    float sourcePos_[3];
    float targetPos_[3];
};

// Sends one arrow to the target and one to the centre of each of the eight cells around it, so at
// most nine, all starting from the source. Off the map only the first is launched.
void HitRun::ArrowShower() {
    stage_.LaunchArrow(sourcePos_, targetPos_, 18.0f);
    int cellX = 0, cellY = 0;
    if (!stage_.GetCell(targetPos_, cellX, cellY)) return;
    // Keeps the additions of 1 and -1 below from overflowing.
    if (cellX <= INT_MIN + 1 || cellX >= INT_MAX - 1 || cellY <= INT_MIN + 1 || cellY >= INT_MAX - 1) return;
    static constexpr int kAround[8][2] = {{1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};
    for (const auto& [dx, dy] : kAround) {
        float point[3];
        // A neighbour without a ground point simply gets no arrow.
        if (stage_.GetCellPoint(cellX + dx, cellY + dy, point)) stage_.LaunchArrow(sourcePos_, point, 18.0f);
    }
}

// True means the skill is dealt with here, even if nothing was shown, and stops the caller from
// running a row for it. The view option is read once, so all effects of one hit belong to the same
// set.
bool HitRun::RunOwnLogic(int skillId) {
    const bool alt = Alternative();
    switch (skillId) {
        case 47: ArrowShower(); return true;
        case 728:
        case 2233: {
            // Shows nothing when the caster is its own target, but still counts as handled.
            if (source_ == target_) return true;
            PlayWave(stage_, "arrowstorm.wav");
            const int base = alt ? 1457 : 1293;
            Manager(target_, base);
            // Three launches of the same effect, spread by their delays: 1293 shows first, then
            // 1294 after 600, 800 and 1000 ms, or 1457 and 1458 in the alternative set.
            for (int delay : {600, 800, 1000}) Delay(Manager(target_, base + 1), delay);
            return true;
        }
        case 2037: {
            // The ids fall by one per sector and wrap from 1315 to 1322. The alternative set lies
            // 163 higher, so a direction of 50 gives 1318, or 1481.
            const int sector = Sector({1319, 1318, 1317, 1316, 1315, 1322, 1321, 1320});
            Manager(source_, alt ? sector + 163 : sector);
            Manager(target_, alt ? 1477 : 1314);
            Attached(source_, Step{Act::Source, 769, Msg::ToPoint});
            Launch(target_, 550);
            return true;
        }
        case 2040: {
            PlayWave(stage_, "effect\\AB_adoramus.wav");
            // Both effects take the skill level as their second value, which is unsigned.
            const uint32_t level = static_cast<uint32_t>(level_);
            Manager(target_, alt ? 1428 : 1258, level);
            Manager(target_, alt ? 1429 : 1259, level);
            return true;
        }
        case 2211:
            PlayWave(stage_, "crimson_r.wav");
            Manager(target_, alt ? 1441 : 1274);
            Manager(target_, alt ? 1442 : 1275);
            return true;
        case 2280: {
            const int first = alt ? 1494 : 1363;
            // The first effect also serves as the mark that the pair is already running, so
            // repeated hits do not stack it. The test has to come before the launch, which would
            // make it true.
            if (stage_.HasOwnerEffect(stage_.GetId(source_), first)) return true;
            Manager(source_, first);
            Manager(source_, alt ? 1495 : 1364);
            return true;
        }
        case 2288: {
            // One delay for all three, so that the two target effects and the arrow start
            // together; a source of scale 1 gives 200 ms.
            const int delay = ScaleDelay();
            Delay(Manager(target_, alt ? 1459 : 1296), delay);
            Delay(Manager(target_, alt ? 1460 : 1297), delay);
            // The arrow flies from the source to the target.
            Delay(stage_.LaunchManagerEffect(0, 1324, sourcePos_, stage_.GetId(target_)), delay);
            return true;
        }
        case 2307: {
            const int sector = Sector({1404, 1403, 1402, 1401, 1400, 1407, 1406, 1405});
            const int stand = alt ? 1519 : 1408;
            // The standing effect and the directional one are launched only while the source has
            // no live standing effect; the attached effect and the sound below repeat with every
            // hit.
            if (!stage_.HasOwnerEffect(stage_.GetId(source_), stand)) {
                Manager(source_, stand);
                // The alternative ids lie 111 higher, the same distance as from 1408 to 1519.
                Delay(Manager(source_, alt ? sector + 111 : sector), ScaleDelay());
            }
            Attached(source_, Step{Act::Source, 1409, Msg::ToTarget});
            PlayWave(stage_, "effect\\LG_CANNONSPEAR.wav");
            return true;
        }
        case 2308: {
            const float d = ScreenDirection();
            // Covers what the branches below leave out: exactly 0, negative directions and 270
            // upwards.
            int quarter = 1375;
            if (d > 0.0f && d < 90.0f)
                quarter = 1374;
            else if (d >= 90.0f && d < 180.0f)
                quarter = 1373;
            else if (d >= 180.0f && d < 270.0f)
                quarter = 1376;
            const int delay = ScaleDelay();
            // Added to all five ids of this case, so they change sets together: a direction of 45
            // gives 1374, or 1508 in the alternative set.
            const int shift = alt ? 134 : 0;
            Delay(Manager(source_, quarter + shift), delay);
            Delay(Manager(target_, 1369 + shift), delay);
            Delay(Manager(target_, 1370 + shift), delay);
            // These two start at once, while the three above wait for the delay.
            Manager(source_, 1371 + shift);
            Manager(source_, 1372 + shift);
            PlayWave(stage_, "effect\\LG_BANISHINGPOINT.wav");
            return true;
        }
        case 2320:
        case 2327: {
            // Effect 890 on the source marks that the opening part is already showing. Further
            // hits then skip 886, 890 and the sound, and add only the skill's own effects below.
            if (!stage_.HasEffect(source_, 890)) {
                Launch(source_, 886);
                Launch(source_, 890);
                PlayWave(stage_, skillId == 2320 ? "effect\\LG_MOONSLASHER.wav" : "effect\\SR_SKYNETBLOW.wav");
            }
            // Skill 2320 shows its repeated effects on the source, 2327 on the target.
            if (skillId == 2320) {
                Launch(source_, 58);
                Launch(source_, 885);
            } else {
                Launch(target_, 548);
                Launch(target_, 550);
            }
            return true;
        }
        case 2330:
            Manager(target_, alt ? 1532 : 1323);
            Launch(target_, 889);
            PlayWave(stage_, "effect\\SR_TIGERCANNON.wav");
            return true;
        case 2332:
            // The row names no owner for the pair; the caster carries it.
            Manager(source_, alt ? 1461 : 1310);
            Manager(source_, alt ? 1462 : 1311);
            Launch(source_, 1545);
            PlayWave(stage_, "effect\\SR_RAMPAGEBLASTER.wav");
            return true;
        case 5026:
            // Owner 0 leaves this one at the source's position without tying it to an actor; 1100
            // belongs to the source.
            stage_.LaunchManagerEffect(0, 1101, sourcePos_, 0);
            Manager(source_, 1100);
            return true;
        case 5046:
            Manager(source_, 1128);
            Manager(target_, 1129);
            return true;
        case 8435:
            Launch(target_, 466);
            // Launched only when the target does not carry it yet, unlike 466, which comes with
            // every hit.
            if (!stage_.HasEffect(target_, 460)) Launch(target_, 460);
            return true;
        default: return false;
    }
}

}  // namespace

// Tries the Lua data first, then the skill's own logic, then its row of steps; the first that
// knows the skill is the only one used. True is returned only for Lua data, so false does not mean
// that nothing was shown.
bool CGameState::PlaySkillHitEffect(SkillEffectStage& stage, int skillId, int level, CGameActor* source,
                                    CGameActor* target) {
    // Checked before HitRun is built, because its constructor reads both positions.
    if (!source || !target) return false;
    if (PlayLuaSkillHitEffect(stage, skillId, level, source, target)) return true;
    HitRun run(stage, level, source, target);
    if (run.RunOwnLogic(skillId)) return false;
    if (const tal::skillhit::Row* row = tal::skillhit::FindRow(skillId))
        for (const Step& step : row->steps) run.Run(step);
    return false;
}

// True as soon as the scripts describe the skill, even if they name neither sound nor effects; the
// caller then leaves out the built-in impact. Without a target only the sound plays.
bool CGameState::PlayLuaSkillHitEffect(SkillEffectStage& stage, int skillId, int /*level*/, CGameActor* /*source*/,
                                       CGameActor* target) {
    if (!HasSkillEffectInfo(skillId)) return false;
    CLuaMgr* lua = GetLuaMgr();
    std::string wave;
    if (CallLuaFunction(lua, "GetTargetEffectWaveFileName", "d>s", skillId, &wave) && !wave.empty())
        PlayWave(stage, wave);
    int count = 0;
    if (!target || !LuaEffectCount(lua, "GetTargetEffectNum", skillId, count)) return true;
    float at[3];
    stage.GetPosition(target, at);
    for (int i = 1; i <= count; ++i) {
        const int id = LuaEffectId(lua, "GetTargetEffectID", skillId, i);
        // One unusable entry does not end the list.
        if (id == -1) continue;
        // The id decides the family: registered effects go to the manager with the target as
        // owner, others are attached to the target.
        if (stage.IsRegistered(id))
            stage.LaunchManagerEffect(stage.GetId(target), id, at, 0);
        else
            stage.LaunchOn(target, id);
    }
    return true;
}

// The ground version has a point instead of an actor, so manager effects get owner 0 and all other
// ids need an invisible launcher. A null position still plays the sound and returns true when the
// data describes the skill.
bool CGameState::PlayLuaGroundSkillEffect(SkillEffectStage& stage, int skillId, const float position[3]) {
    if (!HasSkillEffectInfo(skillId)) return false;
    CLuaMgr* lua = GetLuaMgr();
    std::string wave;
    if (CallLuaFunction(lua, "GetEffectWaveFileName", "d>s", skillId, &wave) && !wave.empty()) PlayWave(stage, wave);
    int count = 0;
    if (!position || !LuaEffectCount(lua, "GetGroundEffectNum", skillId, count)) return true;
    for (int i = 1; i <= count; ++i) {
        const int id = LuaEffectId(lua, "GetGroundEffectID", skillId, i);
        if (id == -1) continue;
        if (stage.IsRegistered(id))
            stage.LaunchManagerEffect(0, id, position, 0);
        else
            stage.LaunchDummyEffect(position, id, Duration(stage, id));
    }
    return true;
}
