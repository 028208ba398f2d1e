// The job rules of an actor: the render job its sprites follow, the folding

#include "actor/ActorHelpers.h"
// of mounted variants, action groups, disguises, sizes and offsets, attack
// missiles and corpses.
#include "3dlib/TrigTables.h"
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "resource/CActRes.h"
#include "script/LuaCall.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <bit>

namespace {

// Rows 7 to 22 of the render-job table (and 24 for 4226); row 23's mount
// test is left to the caller.
int MountedVariant(int j, uint32_t o, bool mountVariant) {
    if (tal::Bit(o, 5)) {
        switch (j) {
            case 7: return 13;
            case 14: return 21;
            case 4008: return 4014;
            case 4030: return 4036;
            case 4015: return 4022;
            case 4066: return 4082;
            case 4073: return 4083;
            case 4102: return 4110;
            case 4037: return 4044;
            default: break;
        }
    }
    if (j == 4047 && tal::Bit(o, 15)) return 4048;
    if (j == 4054 || j == 4060) {
        const bool first = j == 4054;
        if (tal::Bit(o, 19)) return first ? 4080 : 4081;
        if (tal::Bit(o, 23)) return first ? 4088 : 4089;
        if (tal::Bit(o, 24)) return first ? 4090 : 4091;
        if (tal::Bit(o, 25)) return first ? 4092 : 4093;
        if (tal::Bit(o, 26)) return first ? 4094 : 4095;
    }
    if (j == 4096 && tal::Bit(o, 19)) return 4109;
    if (tal::Bit(o, 21)) {
        if (j == 4056) return 4084;
        if (j == 4062) return 4085;
        if (j == 4098) return 4111;
    }
    if (mountVariant) {
        if (j == 4058) return 4086;
        if (j == 4064) return 4087;
        if (j == 4100) return 4112;
    }
    if (j == 4226 && tal::Bit(o, 15)) return 4238;
    return j;
}

int FoldedJob(int job) {
    switch (job) {
        case 13: return 7;
        case 21: return 14;
        case 4014: return 4008;
        case 4022: return 4015;
        case 4036: return 4030;
        case 4044: return 4037;
        case 4048: return 4047;
        case 4080: case 4088: case 4090: case 4092: case 4094: return 4054;
        case 4081: case 4089: case 4091: case 4093: case 4095: return 4060;
        case 4082: return 4066;
        case 4083: return 4073;
        case 4084: return 4056;
        case 4085: return 4062;
        case 4086: return 4058;
        case 4087: return 4064;
        case 4109: return 4096;
        case 4110: return 4102;
        case 4111: return 4098;
        case 4112: return 4100;
        case 4238: return 4226;
        case 4244: return 4241;
        default: return job;
    }
}

}  // namespace

int GetMountedJob(int job, uint32_t optionWord) { return MountedVariant(job, optionWord, tal::Bit(optionWord, 22)); }

bool IsMonsterJob(int job) { return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999); }

bool CGameActor::IsPcJob(int j) { return CGameState::IsPlayerJobId(j); }

int GetSpecialBodyJob(uint32_t o, int32_t costume30, bool costumeAllowed) {
    if (tal::Bit(o, 12)) return 22;
    if (!tal::Bit(o, 15)) {
        if (tal::Bit(o, 16)) return 26;
        if (tal::Bit(o, 18)) return 27;
        if (tal::Bit(o, 27)) return 28;
        if (tal::Bit(o, 28)) return 29;
    }
    if (costume30 == 1 && costumeAllowed) return 30;
    return 0;
}

namespace {

// The look of an actor that wears an option, a costume or a mount; apart
// from the common case, which then needs no frame of its own.
[[gnu::noinline]] int DressedRenderJob(CGameActor& a) {
    const uint32_t o = a.optionBits;
    const int j = a.job;
    if (const int special = GetSpecialBodyJob(o, a.costume30, !tal::Bit(o, 15))) return special;
    const int mounted = MountedVariant(j, o, a.GetMountVariant() != 0);
    if (mounted != j) return mounted;
    if (tal::Bit(o, 15)) {
        if (j == 4239) return 4243;
        if (j == 4241) return 4244;
    }
    return j;
}

}  // namespace

int CGameActor::GetRenderJob() {
    // Most actors wear no option, costume or mount: their job is their look.
    if (optionBits == 0 && costume30 != 1 && GetMountVariant() == 0) return job;
    return DressedRenderJob(*this);
}

void CGameActor::SetJob(int newJob) {
    job = FoldedJob(newJob);
    SetBodyJob(GetRenderJob());
    ClearAuraEffects();
    UpdateLevelAura();
}

int CGameActor::GetMountKind() {
    const int r = GetRenderJob();
    switch (r) {
        case 13: case 21: case 4014: case 4022: case 4036: case 4044: return 3;
        default: break;
    }
    if ((r >= 4080 && r <= 4095) || (r >= 4109 && r <= 4112)) return 5;
    return 0;
}

int CGameActor::GetActionGroup(int s) {
    switch (s) {
        case 1: return 8;
        case 2: case 43: case 44: return 80;
        case 3: return 64;
        case 4: return 48;
        case 5: case 20: case 25: return 24;
        case 11: return 32;
        case 12: case 19: case 28: case 40: case 42: case 50: case 51: return 40;
        case 13: {
            const int r = GetRenderJob();
            return GetGameState().GetWeaponViewKind(r, sex, static_cast<int>(GetWeaponPair() & 0xFFFFFFFF),
                                                    static_cast<int>(GetWeaponPair() >> 32))
                       ? 88
                       : 80;
        }
        case 26: {
            const int r = GetRenderJob();
            return r == 4049 || r == 4227 || r == 4240 || r == 4242 ? 88 : 40;
        }
        case 9: case 18: case 32: case 49: return 88;
        case 16: case 17: case 21: case 22: case 23: case 24: case 27: case 30: case 33: case 34: case 35:
        case 36: case 37: case 38: case 39: case 41: case 45: case 47: case 48:
            return 96;
        default: return 0;
    }
}

int CGameActor::GetMonsterActionGroup(int s) {
    switch (s) {
        case 0: return 0;
        case 1: return 8;
        case 3: return 32;
        case 4: return 24;
        default: return 16;
    }
}

int CGameActor::GetDisguiseJob() {
    if (disguiseJobOverride != -1) return disguiseJobOverride;
    const std::array<int32_t, 3>& kinds = IsLocalPlayer() ? GetGameState().m_worldWords.disguiseJobs : disguiseJob;
    for (int k = 2; k >= 0; --k)
        if (kinds[static_cast<size_t>(k)] != -1) return kinds[static_cast<size_t>(k)];
    return -1;
}

void CGameActor::SetDisguiseJob(int newJob, int kind) {
    // The kind is the server's: only the three kinds exist.
    if (kind < 0 || kind > 2) return;
    disguiseLevel = 0;
    if (IsLocalPlayer())
        GetGameState().m_worldWords.disguiseJobs[static_cast<size_t>(kind)] = newJob;
    else
        disguiseJob[static_cast<size_t>(kind)] = newJob;
    SetBodyJob(newJob > 0 ? newJob : GetRenderJob());
    SetState(state, 1);
}

void CGameActor::SetDisguiseOverride(int newJob) {
    disguiseLevel = 0;
    disguiseJobOverride = newJob;
    SetBodyJob(newJob > 0 ? newJob : GetRenderJob());
    SetState(state, 1);
}

void CGameActor::CopyViewOf(CGameActor& source) {
    SetDisguiseOverride(source.GetDisguiseJob());
    std::copy(source.pos, source.pos + 3, pos);
    screenScale = source.screenScale;
    offsetX = source.offsetX;
    zoom = source.zoom;
    baseAction = source.baseAction;
    curAction = source.curAction;
    curMotion = source.curMotion;
    if (const char* act = source.GetActName()) SetActName(act);
    fixedDepth = source.fixedDepth;
    depthBias = source.depthBias;
    flatDepth = source.flatDepth;
    useOverrideColor = source.useOverrideColor;
    rotationOffset = source.rotationOffset;
}

void CGameActor::RaiseDisguiseLevel(int v) {
    if (v <= 0 || v > disguiseLevel) disguiseLevel = v;
}

void CGameActor::ApplySizeScale(float& scale) {
    if (!(fxFlags & 0x10)) return;
    if (sizeKind <= 45)
        scale *= (GetSin(90 + 4 * sizeKind) + 1.0f) * 0.25f + 0.5f;
    else
        scale *= 0.5f;
}

float CGameActor::GetMountEffectOffset() {
    const int r = GetRenderJob();
    if (r == 13 || r == 21 || r == 4014 || r == 4022 || (r >= 4080 && r <= 4095)) return 6.0f;
    if (r == 4036 || r == 4044 || (r >= 4109 && r <= 4112)) return 4.0f;
    if (!IsPcJob(r) && !CGameState::IsNpcClass(r) && !IsLocalPlayer()) return 0.0f;
    const bool c = costumeFlag != 0;
    if (CGameState::IsScaledJob(r)) return c ? 4.0f : -1.0f;
    if (r >= 4217 && r <= 4221) return c ? -3.0f : -2.0f;
    return c ? 6.0f : 0.0f;
}

int CGameActor::GetHeadOffset() {
    const int r = GetRenderJob();
    if (!IsPcJob(r) && !CGameState::IsNpcClass(r) && !IsLocalPlayer()) return 0;
    const bool c = costumeFlag != 0;
    if (CGameState::IsScaledJob(r)) return c ? 10 : -20;
    if (r >= 4217 && r <= 4221) return c ? -40 : -30;
    return c ? 30 : 0;
}

void CGameActor::LaunchAttackMissile(uint32_t target, float value) {
    static constexpr int kArrowJobs[] = {1016, 1189, 1253, 1258, 1276, 1282, 1285, 1410, 1412, 1420, 1453, 1455,
                                         1473, 1495, 1498, 1500, 1531, 1550, 1555, 1688, 1865, 2021, 2364, 2475,
                                         3882, 20274, 20275, 20279, 20368, 20575, 20578, 20585};
    static constexpr int kMandraJobs[] = {1020, 1068, 1704, 1709, 1781, 1884, 1886, 1988, 3732, 3791, 20491};
    tal::WorldHost* mode = tal::GetWorldHost();
    if (!mode) return;
    const int r = GetRenderJob();
    const bool arrow = std::find(std::begin(kArrowJobs), std::end(kArrowJobs), r) != std::end(kArrowJobs) ||
                       (r >= 1664 && r <= 1667) || (r >= 6017 && r <= 6026);
    if (arrow) return mode->LaunchArrowEffect(pos, target, value, r);
    const bool mandra =
        std::find(std::begin(kMandraJobs), std::end(kMandraJobs), r) != std::end(kMandraJobs) || (r >= 1957 && r <= 1961);
    if (mandra) mode->LaunchMandraAttackEffect(target, r, 0.0f);
}

int CGameActor::FindAttackFrame() {
    const CActRes* act = GetActRes();
    if (!act) return 0;
    const int count = act->GetMotionCount(curAction);
    for (int i = 0; i < count; ++i) {
        const CActMotion* motion = act->GetMotion(curAction, i);
        if (motion && motion->eventId != -1 && act->GetEventName(motion->eventId) == "atk") return i;
    }
    return count > 1 ? count - 2 : 0;
}

void CGameActor::MakeCorpse() {
    tal::WorldHost* mode = tal::GetWorldHost();
    if (!mode) return;
    const char* act = GetActName();
    const char* spr = GetSprName();
    CGameObject* corpse = mode->AddCorpse(pos[0], pos[1], pos[2], act ? act : "", spr ? spr : "", baseAction,
                                          curMotion, angle);
    auto* drawn = dynamic_cast<CRenderObject*>(corpse);
    if (drawn && classId > 0) drawn->classId = classId;
}

int CGameActor::GetNpcLocationRadius() {
    int radius = 0;
    CallLuaFunction(GetGameState().GetLuaMgr(), "GetNpcLocationRadius", "d>d", GetRenderJob(), &radius);
    return radius;
}

void CGameActor::SetEmblem(int guildId, int version) {
    if (guildId <= 0) return;
    emblemId = guildId;
    const int r = GetRenderJob();
    const bool store = r == 20269 || ((r == 722 || version > 0) && (CGameState::IsNpcClass(r) || IsPcJob(r) ||
                                                                    (r >= 1285 && r <= 1287) || r == 722 || r == 1288));
    if (store) tal::GetGameStateHost().SetEmblemVersion(guildId, version);
}

int CGameActor::GetDirection(float a) {
    const tal::WorldHost* host = tal::GetWorldHost();
    if (!host) return 0;
    // An actor keeps its angle over many ticks, and the same angle under the
    // same camera gives the same directions.
    const float rotation = host->GetCameraRotation();
    DirectionMemo& m = directionMemo_;
    const uint32_t angleBits = std::bit_cast<uint32_t>(a), rotationBits = std::bit_cast<uint32_t>(rotation);
    if (!m.valid || m.angle != angleBits || m.rotation != rotationBits) {
        const float relative = RelativeToCamera(a, rotation);
        m = {true, angleBits, rotationBits, static_cast<int8_t>(TruncatedDirection(relative)),
             static_cast<int8_t>(RoundedDirection(relative))};
    }
    const int truncated = m.truncated;
    const int rounding = m.rounding;
    // Over half the circle rounding and truncating agree; only the other half
    // needs the job rules.
    if (rounding == truncated) return truncated;
    // Only three action groups may round: the job is asked only for them.
    const bool restGroup = baseAction == 0 || baseAction == 8 || baseAction == 16;
    if (!restGroup) return truncated;
    const int r = GetRenderJob();
    const bool rounded = IsPcJob(r) || (r >= 46 && r <= 999 && baseAction == 0) || (r >= 6018 && r <= 6052);
    return rounded ? rounding : truncated;
}

void CGameActor::SetAction(int action, int ignored, int type) {
    if (objectType == 7) {
        const CActRes* act = GetActRes();
        if (act && action >= static_cast<int>(act->actions.size())) return;
    }
    CRenderObject::SetAction(action, ignored, type);
    keepFacing = 0;
    attackFrame = -1.0f;
}
