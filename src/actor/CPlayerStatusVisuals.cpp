// After a map change the server does not repeat its status notices, so the
// player relaunches the visuals of its active statuses from the client's own
// list: one row per status, as the notice launched them when it began.
#include "actor/CPlayer.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "world/EffectHost.h"
#include "world/MapWeather.h"
#include "world/WorldHost.h"

#include <iterator>

namespace {

// Turns the active statuses of the player into effect launches, messages and flags. Constant
// tables hold the statuses that share a pattern, and RestoreStatusVisuals looks each record up in
// them in turn, then tests two number ranges, then falls to a switch for statuses with steps of
// their own; the first match decides. Effects attached to the player are launched and removed
// through its own methods, the others through the effect host under the player's gid. The
// darkening is cleared before the walk, so a status in the list must set it again.
struct StatusEffect {
    int status, effect;
};

// Statuses whose visual is one launch.
constexpr StatusEffect kPlainLaunches[] = {
    {330, 755}, {464, 368}, {328, 788}, {351, 789}, {437, 940}, {360, 744}, {394, 809}, {379, 744}, {86, 203},
    {153, 419}, {103, 474}, {107, 368}, {105, 369}, {113, 382}, {123, 394}, {97, 655},  {263, 586}, {266, 673},
    {1014, 1148}, {110, 375}, {473, 375}, {1121, 375}};
// A launch whose effect is told its colour word (message 44 with 0xFFFF).
struct TintedLaunch {
    int status, effect, word;
    bool removeFirst;
};
// Rows that share effect 166 differ by the word: statuses 2 and 161 send 130, while 25 and 188
// send 128.
constexpr TintedLaunch kTintedLaunches[] = {
    {2, 166, 130, false},   {161, 166, 130, false}, {25, 166, 128, false},  {188, 166, 128, false},
    {31, 166, 169, false},  {68, 166, 250, false},  {207, 617, 617, false}, {334, 792, 792, true},
    {869, 792, 792, true},  {445, 925, 925, true}};
// Every earlier copy removed, then one launched.
constexpr StatusEffect kRelaunches[] = {{716, 1057}, {717, 1048}, {735, 404}, {736, 1055}, {737, 1054}, {656, 1004},
                                        {657, 1003}};
// One earlier copy removed, then one launched.
constexpr StatusEffect kSwaps[] = {{78, 867},  {70, 865},  {83, 865},  {74, 865},   {81, 875},  {84, 875},  {73, 861},
                                   {79, 864},  {82, 864},  {71, 873},  {77, 873},   {80, 871},  {76, 871},  {75, 38},
                                   {72, 877},  {1126, 85}, {454, 865}, {452, 87},   {453, 799}, {448, 864}};
// The manager's effect stopped, then launched again where the player stands
// when the manager knows it.
constexpr StatusEffect kRegistered[] = {{760, 1136}, {937, 1096}, {919, 1097}, {896, 1110}, {917, 1119}, {675, 1013}};
// The manager's effect stopped when running, then launched at the owner.
constexpr StatusEffect kRestarts[] = {{1040, 1214}, {1038, 1215}, {1043, 1216}, {1039, 1217}, {1041, 1221}};
// Shown as a status change (message 110 with value 0).
constexpr int kShownAsChange[] = {648, 649, 674, 718, 719, 728, 779, 822, 823, 825, 826, 849, 857, 863, 864, 872};

// Returns a pointer into the constant table, or null when no row has the status; a status listed
// twice would give its earlier row.
template <typename Table>
auto FindRow(const Table& rows, int status) -> decltype(&rows[0]) {
    for (const auto& row : rows)
        if (row.status == status) return &row;
    return nullptr;
}

bool Listed(const int* begin, const int* end, int status) {
    for (const int* at = begin; at != end; ++at)
        if (*at == status) return true;
    return false;
}

// Looked up rather than computed, because the order is not numeric: kind 1 is effect 1264 and kind
// 2 is 1263.
constexpr int kBallEffects[] = {1262, 1264, 1263, 1265};  // by ball kind 0..3

// Balls of mixed kinds live in one effect, launched under the id of whichever ball came first, so
// all four ids have to be tried.
CEffect* FindBallEffect(uint32_t gid) {
    tal::EffectHost& host = tal::GetEffectHost();
    for (int id = 1262; id <= 1265; ++id)
        if (CEffect* effect = host.FindOwnerEffect(gid, id)) return effect;
    return nullptr;
}

void PlayNearListener(const char* name, float dy = 0.0f) {
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->PlayWave(name, 0.0f, dy, 0.0f, 250.0f, 40.0f, 1.0f);
}

}  // namespace

void CPlayer::RestoreStatusVisuals() {
    MapWeather& weather = GetMapWeather();
    weather.ClearDarken();
    CGameState& game = GetGameState();
    // The level is refreshed before UpdateLevelAura, so that the aura call runs with the new value
    // in place.
    level = static_cast<int16_t>(game.m_identity.statusParams[11]);
    UpdateLevelAura();
    tal::EffectHost& host = tal::GetEffectHost();
    const float zero[3] = {};
    // Taken before the loop, since the loop itself launches a ball effect: asked later, it would
    // take the first restored ball for an old set and skip the rest.
    const bool hadBalls = FindBallEffect(gid) != nullptr;

    auto launchTinted = [&](int effect, int word) {
        if (CGameObject* made = LaunchEffect(effect)) made->SendMsg(this, 44, 0xFFFF, word);
    };
    auto removeOnce = [&](int effect) {
        if (HasEffect(effect)) SendMsg(this, 109, effect);
    };
    auto managerLaunch = [&](int effect, const float* at) { return host.LaunchEffect(gid, effect, at, 0, -1, false); };

    // Copied: the messages below may reach the status handlers.
    const ActiveStatusList statuses = GetActiveStatuses();
    for (const ActiveStatus& record : statuses) {
        const int s = record.id;
        const int v = record.value;
        if (const auto* row = FindRow(kTintedLaunches, s)) {
            if (row->removeFirst) RemoveAttachedEffects(row->effect);
            launchTinted(row->effect, row->word);
        } else if (const auto* plain = FindRow(kPlainLaunches, s)) {
            LaunchEffect(plain->effect);
        } else if (const auto* again = FindRow(kRelaunches, s)) {
            RemoveAttachedEffects(again->effect);
            LaunchEffect(again->effect);
        } else if (const auto* swap = FindRow(kSwaps, s)) {
            removeOnce(swap->effect);
            LaunchEffect(swap->effect);
        } else if (const auto* registered = FindRow(kRegistered, s)) {
            host.StopOwnerEffect(gid, registered->effect);
            // The old effect is stopped even when the host does not know the id; the launch alone
            // depends on that.
            if (host.IsRegistered(registered->effect)) managerLaunch(registered->effect, pos);
        } else if (const auto* restart = FindRow(kRestarts, s)) {
            if (host.HasOwnerEffect(gid, restart->effect)) host.StopOwnerEffect(gid, restart->effect);
            managerLaunch(restart->effect, zero);
        } else if (Listed(std::begin(kShownAsChange), std::end(kShownAsChange), s)) {
            SendMsg(this, 110, s, 1, 0);
        } else if (s >= 363 && s <= 367) {
            // Values outside 0..3 have no entry in kBallEffects, and balls found before the loop
            // are left as they are.
            if (hadBalls || v < 0 || v > 3) continue;
            const int kind = kBallEffects[v];
            // Statuses 363 to 367 give ball index 0 to 4. With 363 at value 1 and 364 at value 0,
            // the first launches effect 1264 and moves its ball to index 0, and the second finds
            // 1264 and sets kind 1262 at index 1.
            if (CEffect* balls = FindBallEffect(gid))
                host.SetBall(balls, kind, s - 363);
            else if (CEffect* made = managerLaunch(kind, zero))
                host.MoveFirstBall(made, s - 363);
        } else if (s >= 1016 && s <= 1025) {
            // Ten statuses map straight onto ten effects: 1016 launches 1151 and 1025 launches
            // 1160.
            managerLaunch(s + 135, zero);
        } else {
            switch (s) {
                case 613:
                    SetCostumeFlag(1);
                    SetBodyJob(GetRenderJob());
                    SetBodyPalette(paletteId);
                    break;
                case 350:
                    RemoveAttachedEffects(833);
                    if (CGameObject* made = LaunchEffect(833)) {
                        static const float kBlock[3] = {2.0f, 0.0f, 0.0f};
                        made->SendMsg(this, 14, reinterpret_cast<intptr_t>(kBlock));
                    }
                    break;
                case 422:
                    PlayNearListener("effect\\manhole.wav");
                    LaunchEffect(823);
                    break;
                case 152: RestoreBlindSight(); break;
                // These are status numbers; the 1056 sent under status 722 is an effect number, a
                // separate series.
                case 149: case 1056: case 1057: case 1058: case 1059:
                    weather.SetDarken();
                    LaunchEffect(424);
                    break;
                case 160: weather.SetDarken(); break;
                case 87: case 235:
                    LaunchEffect(254);
                    LaunchEffect(1132);
                    break;
                case 165: case 166: case 167: case 232:
                    LaunchEffect(418);
                    LaunchEffect(544);
                    break;
                case 339:
                    if (v < 10) {
                        // A missing property counts as not set: value 3 launches 1302 then, and
                        // 1469 when the property is 1.
                        const int32_t* flag = game.GetMapProperty15();
                        managerLaunch(v + (flag && *flag == 1 ? 1466 : 1299), zero);
                    }
                    break;
                case 571: SendMsg(this, 110, 571, 1, v); break;
                case 673: SendMsg(this, 110, 673, 1, game.GetNotifiedValue()); break;
                case 895:
                    if (int hatIndex = 0; HatOfStatusValue(v, hatIndex)) ApplyHatEffect(hatIndex, true);
                    break;
                case 659:
                    host.StopOwnerEffect(gid, 1005);
                    if (host.IsRegistered(1005))
                        if (CEffect* orbs = managerLaunch(1005, zero)) host.SetOrbCount(orbs, 10);
                    RemoveAttachedEffects(963);
                    LaunchEffect(963);
                    break;
                case 722:
                    SendMsg(this, 109, 1056);
                    if (host.IsRegistered(1056)) managerLaunch(1056, pos);
                    break;
                case 933:
                    SetState(48, 1);
                    // With motionFrozen set, CRenderObject::ProcessMotion keeps the current frame
                    // and merely clamps it to the action's length.
                    motionFrozen = 1;
                    break;
                case 982: extraArrow = 1; break;
                case 1050:
                    // The same steps as a kRestarts row, with a sound added at the end.
                    if (host.HasOwnerEffect(gid, 1201)) host.StopOwnerEffect(gid, 1201);
                    managerLaunch(1201, zero);
                    PlayNearListener("effect\\t_\xc4\xb3\xbd\xba\xc6\xc3.wav");
                    break;
                case 1055:
                    if (host.HasOwnerEffect(gid, 1222)) host.StopOwnerEffect(gid, 1222);
                    managerLaunch(1222, zero);
                    PlayNearListener("effect\\t_\xb9\xd9\xb6\xf7\xb9\xe6\xc3\xe2.wav");
                    break;
                default: break;
            }
        }
    }
    g_statusVisualsRestored = 1;
}

// Status 152: the sight effect of the learned level, and the kept effect 164.
void CPlayer::RestoreBlindSight() {
    CGameState& game = GetGameState();
    int skillLevel = game.GetSkillInfo(441).m_level;
    if (skillLevel > 0) {
        // Any level of skill 2589 replaces the learned level by 5, which selects effect 479.
        if (game.GetSkillInfo(2589).m_level > 0) skillLevel = 5;
        const int effect = 474 + skillLevel;
        // Tested before the loop below takes the effect off; tested after it, effect 487 and the
        // sound would start again even for a sight effect that was already on.
        if (!HasEffect(effect)) {
            LaunchEffect(487);
            PlayNearListener("effect\\_blind.wav", -100.0f);
        }
        // Clears the effects of levels 1 to 10, so one left from another level does not stay
        // beside the new one.
        for (int e = 475; e <= 484; ++e)
            if (HasEffect(e)) SendMsg(this, 109, e);
        LaunchEffect(effect);
    }
    SendMsg(this, 109, 164);
    LaunchEffect164();
}
