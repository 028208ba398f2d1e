// The ground skill unit's tick: the behaviour of its kind (looping effect,
// periodic effect, effect-manager effect, one-time effect, area shower or
// counting only), and the shower itself.
#include "actor/CSkill.h"

#include "3dlib/C3dModelRes.h"
#include "actor/CHalluPC.h"
#include "gamestate/GameStateHost.h"
#include "world/C3dActor.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kFireWallWave = "effect\\EF_FireWall.wav";

struct LoopRow {
    int kind, effect;
};
// OnProcess searches this table first, then the periodic and the shower rows, and its switch last.
// A kind entered twice would follow only the first match, so keep each kind in one place.
constexpr LoopRow kLoopRows[] = {
    {131, 319}, {132, 318}, {135, 138}, {197, 138}, {141, 74},  {195, 74},  {196, 74},  {146, 171},
    {154, 239}, {155, 240}, {156, 241}, {157, 242}, {177, 302}, {179, 370}, {180, 374}, {182, 405},
    {183, 404}, {184, 522}, {185, 517}, {187, 620}, {188, 631}, {200, 671}, {201, 672}, {203, 142},
    {204, 822}, {225, 772}, {226, 783}, {227, 784}, {238, 939},
};

// The effect is launched again lead ticks before its lifetime is over, so that one launch overlaps
// the next. With a lifetime of 40 and a lead of 8 that is every 32 ticks. A null wave means no
// sound.
struct PeriodicRow {
    int kind, effect;
    uint32_t lead;
    const char* wave;
};
constexpr PeriodicRow kPeriodicRows[] = {
    {126, 315, 7, nullptr},   {127, 25, 7, nullptr},    {237, 25, 7, nullptr},    {128, 317, 8, nullptr},
    {129, 316, 8, nullptr},   {130, 91, 8, nullptr},    {136, 97, 8, nullptr},    {178, 341, 8, nullptr},
    {189, 634, 1, nullptr},   {190, 638, 1, nullptr},   {191, 639, 1, nullptr},   {192, 640, 1, nullptr},
    {193, 641, 1, nullptr},   {194, 642, 1, nullptr},   {202, 883, 7, nullptr},   {205, 825, 8, nullptr},
    {206, 827, 8, nullptr},   {207, 828, 8, nullptr},   {208, 829, 8, nullptr},
    {218, 856, 8, "effect\\REVERBERATION.wav"},
    {220, 920, 7, nullptr},   {221, 926, 7, nullptr},
    {222, 860, 8, "effect\\POEMOFNETHERWORLD.wav"},
    {228, 929, 1, "effect\\S\xbf\xf6\xb8\xd3.wav"},  // S워머
    {230, 912, 1, nullptr},
    {231, 916, 1, kFireWallWave}, {241, 916, 1, kFireWallWave}, {232, 917, 1, kFireWallWave},
    {233, 918, 1, kFireWallWave},
    {234, 919, 1, "effect\\G\xb0\xa1\xbd\xc3\xb3\xaa\xb9\xab\xb5\xa3.wav"},  // G가시나무덫
    {235, 921, 1, "effect\\S\xbd\xba\xc6\xe7\xc7\xc7\xbd\xba\xc6\xae.wav"},  // S스펠피스트
    {239, 465, 1, nullptr},
    {242, 916, 1, kFireWallWave}, {243, 916, 1, kFireWallWave}, {244, 916, 1, kFireWallWave},
    {254, 1026, 1, nullptr},  {255, 25, 1, nullptr},    {256, 25, 1, nullptr},    {257, 1050, 1, nullptr},
    {258, 1051, 1, nullptr},  {264, 1120, 1, nullptr},
};

// A period of 0 stands for the effect's own lifetime.
struct ShowerRow {
    int kind, effect, period;
};
constexpr ShowerRow kShowerRows[] = {{245, 959, 3},  {246, 964, 0},  {247, 975, 0},  {248, 992, 0}, {249, 993, 0},
                                     {250, 994, 0},  {251, 995, 0},  {252, 1007, 0}, {253, 1020, 0}};

template <typename Row>
const Row* Find(const Row* begin, const Row* end, int kind) {
    const Row* at = std::find_if(begin, end, [&](const Row& r) { return r.kind == kind; });
    return at == end ? nullptr : at;
}

// counter >= period - lead in 32-bit unsigned arithmetic, as the counter is
// kept: a period shorter than its lead never comes round.
bool Due(uint32_t counter, int period, uint32_t lead) {
    // With period 40 and lead 8 the limit is 32. With period 3 and lead 20 the subtraction wraps
    // to 4294967279, which even the rearmed counter of 36000 does not reach.
    return counter >= static_cast<uint32_t>(period) - lead;
}

int LifeTime(int effectId) { return tal::GetEffectHost().GetLifeTime(effectId); }

}  // namespace

// Runs one behaviour per tick, chosen by the current kind, and counts the tick afterwards. A
// behaviour that zeroes the counter therefore finds 1 on the next tick, and the distance between
// two launches is exactly period minus lead.
bool CSkill::OnProcess() {
    UpdateOverheadWindows();
    ProcessDelayedMessages();
    const int kind = GetRenderJob();
    if (const LoopRow* row = Find(std::begin(kLoopRows), std::end(kLoopRows), kind)) {
        StepLoopingEffect(row->effect, kind);
    } else if (const PeriodicRow* row = Find(std::begin(kPeriodicRows), std::end(kPeriodicRows), kind)) {
        StepPeriodicEffect(row->effect, row->lead, row->wave, kind);
    } else if (const ShowerRow* row = Find(std::begin(kShowerRows), std::end(kShowerRows), kind)) {
        LaunchAreaEffects(row->effect, row->period);
    } else {
        switch (kind) {
            // The reduced-effects setting swaps the effect launched but not the rhythm, which
            // follows effect 95 in both cases.
            case 142:
                if (Due(repeatCounter, LifeTime(95), 20)) {
                    repeatCounter = 0;
                    if (tal::GetGameStateHost().IsMinEffectOn())
                        LaunchManagerEffect(0, 1161, pos, -1, false);
                    else
                        LaunchEffect(95);
                }
                break;
            // The lifetime of 857 sets the pace although 1276 is the effect launched.
            case 219:
                if (Due(repeatCounter, LifeTime(857), 8)) {
                    repeatCounter = 0;
                    LaunchManagerEffect(0, 1276, pos, -1, false);
                    PlayWaveHere("effect\\rainstorm.wav");
                }
                break;
            // The effect gets the unit's gid as owner and a zero position, where the neighbouring
            // cases pass owner 0 and the unit's position.
            case 240:
                if (Due(repeatCounter, LifeTime(1088), 1)) {
                    repeatCounter = 0;
                    const float origin[3] = {};
                    LaunchManagerEffect(gid, 1088, origin, -1, false);
                }
                break;
            case 261:
                if (Due(repeatCounter, LifeTime(1064), 1)) {
                    repeatCounter = 0;
                    LaunchManagerEffect(0, 1064, pos, -1, false);
                }
                break;
            case 199:
            case 224:
                // The flag is set only after a successful launch, so a failed one is tried again
                // on the next tick. Kind 199 passes twice its range, 3 becoming 6. Kind 224 stores
                // its effect id, which a later change to kind 140 launches.
                if (!launchedOnce) {
                    const bool first = kind == 199;
                    if (LaunchManagerEffect(unitId, first ? 1555 : 1080, pos, first ? range * 2 : -1, false)) {
                        launchedOnce = 1;
                        if (!first) triggerEffectId = 1080;
                    }
                }
                break;
            case 259:
                // Here the flag is set first: there is one attempt, whatever its outcome.
                if (!launchedOnce) {
                    launchedOnce = 1;
                    LaunchManagerEffect(0, 1278, pos, -1, false);
                }
                break;
            case 268:
                if (!launchedOnce) {
                    launchedOnce = 1;
                    // Launches the effect that OnEntry picked by level, then stores 1312 for a
                    // later change to kind 140.
                    LaunchEffect(triggerEffectId);
                    triggerEffectId = 1312;
                }
                break;
            // These kinds launch nothing per tick; only the counter wraps. Kinds 210 to 213 use
            // the lifetimes of 739 to 742, so 212 takes 741, and 214 to 217 share 743.
            case 210: case 211: case 212: case 213: case 214: case 215: case 216: case 217: {
                const int effect = kind <= 213 ? 739 + (kind - 210) : 743;
                if (Due(repeatCounter, LifeTime(effect), 1)) repeatCounter = 0;
                break;
            }
            default:
                break;
        }
    }
    ++repeatCounter;
    return true;
}

// Keeps one effect going for as long as the unit ticks. The effect is held by serial and looked up
// on each call, because it can end and be freed by the world between two ticks; a stored pointer
// would then dangle.
void CSkill::StepLoopingEffect(int effectId, int kind) {
    tal::EffectHost& host = tal::GetEffectHost();
    // An effect that ended by itself is launched again like a first one.
    CGameObject* effect = loopEffect ? Resolve(loopEffect) : nullptr;
    if (!effect) {
        loopEffect = 0;
        effect = LaunchEffect(effectId);
        if (!effect) return;
        loopEffect = effect->serial;
    }
    // Extends the lifetime on every tick, the one of the launch included. The extension stops as
    // soon as the unit no longer ticks.
    host.SetEffectLifeTime(effect, host.GetEffectLifeTime(effect) + 21);
    // Reached only while an effect exists, since a failed launch has returned above.
    if (kind == 203)
        if (tal::WorldHost* mode = tal::GetWorldHost()) mode->SendMsg(122, 0, 0, 0, 0);
}

void CSkill::StepPeriodicEffect(int effectId, uint32_t lead, const char* wave, int kind) {
    if (!Due(repeatCounter, LifeTime(effectId), lead)) return;
    // Reset before the launch, so a failed launch waits for the next period instead of being
    // repeated on every tick. The sound does not depend on the launch succeeding.
    repeatCounter = 0;
    CGameObject* effect = LaunchEffect(effectId);
    if (wave) PlayWaveHere(wave);
    // These three kinds share effect 916 and differ by colour: 243 takes the second row, {20, 180,
    // 20}. A new kind in this range needs its own row.
    if (effect && kind >= 242 && kind <= 244) {
        static const int kColours[3][3] = {{20, 20, 180}, {20, 180, 20}, {40, 40, 40}};
        const int* c = kColours[kind - 242];
        tal::GetEffectHost().SetColourOverride(effect, c[0], c[1], c[2]);
    }
}

void CSkill::LaunchAreaEffects(int effectId, int period) {
    tal::EffectHost& host = tal::GetEffectHost();
    // This step comes before the period check and so runs on every tick. It asks for reuse, unlike
    // the other manager launches of the tick.
    if (host.IsRegistered(effectId)) {
        const float origin[3] = {};
        LaunchManagerEffect(gid, effectId, origin, -1, true);
    }
    const int t = period > 0 ? period : LifeTime(effectId);
    // Compared unsigned as the counter is kept: a period shorter than the
    // lead (kind 245, 3 ticks) never showers; step (a) alone shows it.
    if (!Due(repeatCounter, t, kShowerLead)) return;
    // Reset before the world is checked: a shower that comes due without a world is skipped, not
    // postponed.
    repeatCounter = 0;
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = tal::CurrentWorld();
    if (!mode || !world) return;
    // The range comes from the server; a shower never spans more than this.
    constexpr int kMaxShowerRange = 16;
    // The effect count grows with the square of the range: 0 or a negative range gives 1, 2 gives
    // 25, and the cap of 16 gives 33 * 33 = 1089.
    const int r = std::clamp(range, 0, kMaxShowerRange);
    for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j) {
            // Grid points lie 6 units apart, each shifted by -1 to +1 in steps of 0.2 so that the
            // grid does not show.
            const float x = pos[0] + 6.0f * static_cast<float>(i) + static_cast<float>(std::rand() % 11) * 0.2f - 1.0f;
            const float z = pos[2] + 6.0f * static_cast<float>(j) + static_cast<float>(std::rand() % 11) * 0.2f - 1.0f;
            float y = world->GetHeight(x, z);
            // A larger y is lower, so these two effects start 20 units further down. The random
            // part below then lifts each effect by 0 to 4 units.
            if (effectId == 959 || effectId == 975) y += 20.0f;
            y -= static_cast<float>(std::rand() % 11) * 0.4f;
            const float at[3] = {x, y, z};
            mode->LaunchDummyEffect(at, effectId, t, 0);
        }
}

// Can return null, which the one-time kinds 199 and 224 rely on to try again.
CEffect* CSkill::LaunchManagerEffect(uint32_t owner, int effectId, const float at[3], int parameter, bool reuse) {
    return tal::GetEffectHost().LaunchEffect(owner, effectId, at, 0, parameter, reuse);
}

void CSkill::PlayWaveHere(const char* name) {
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->PlayWave(name, 0.0f, 0.0f, 0.0f, 250.0f, 40.0f, 1.0f);
}

void CSkill::SpawnHalluPc() {
    CWorld* world = tal::CurrentWorld();
    if (!world) return;
    CGameActor* caster = FindHitTarget(creatorGid);
    // Nothing appears when the creator cannot be found or is itself a skill unit.
    if (!caster || caster->AsSkill()) return;
    // A character of the caster's looks, only to copy from.
    CPc looks;
    looks.SetSex(caster->sex);
    looks.SetJob(caster->GetRenderJob());
    // Head, palettes and costume exist only on a player character; another kind of creator passes
    // on just its sex and job.
    if (const auto* pc = dynamic_cast<const CPc*>(caster)) {
        looks.SetHead(pc->headStyle);
        looks.SetBodyPalette(pc->paletteId);
        looks.SetHeadPalette(pc->headPalette);
        looks.SetCostumeId(pc->costumeId, 0);
    }
    auto* image = new CHalluPC(looks);
    std::copy(pos, pos + 3, image->pos);
    image->colorB = image->colorG = image->colorR = 255;
    // 180 of 255 leaves the image about 70 percent opaque.
    image->colorA = 180;
    world->AddObject(image);
}
