// Skills used on a target with a damage result (0x0114, 0x0115, 0x01DE) and
// on a ground cell (0x0117): the caster gets the record, then its monster
// action or the common skill display, and some skills their own effects.
#include "actor/ActorRecords.h"
#include "actor/CSkill.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SkillEffectLaunch.h"
#include "world/CWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tal::packets {
namespace {

// Messages 37 and 38 hand the caster the address of a record that is a local of the handler, so a
// receiver has to take what it needs before it returns. Messages 86 and 122 go to the game mode
// instead.
constexpr int kSkillDamageRecordMsg = 37;
constexpr int kSkillDamageCellMsg = 38;
constexpr int kSkillDamageDisplayMsg = 86;
constexpr int kSkillDamageShakeMsg = 122;
// The wave of skill 736 is two effects per step, one step more than the
// level and one more again; a server's level beyond any skill's would
// launch without end, so the steps stop here.
constexpr int kSkillDamageMostWaves = 12;

// The escapes fix the bytes of the name whatever encoding the source is saved in. A hex escape
// runs on through every hex digit after it, and here the dot ends the last one.
constexpr const char* kSkillDamageFireWave = "effect\\\xc6\xf8\xbf\xb0\xb7\xe6.wav";

// The forms part in two places: what SkillDamageRead expects in the packet, and what
// SkillDamageShow does with a caster that is missing or a monster.
enum class SkillDamageForm { kPlain, kAtCell, kWide };

// The reader fills words 0 to 10 of the record. The caster's id has no slot among them and travels
// beside it, because it picks the receiver of the record.
struct SkillDamageNotice {
    SkillHitRecord record;
    uint32_t casterId = 0;
};

// Without a caster the name of job -1 is asked for. The caller swaps a null name for an empty
// string before it uses it.
const char* SkillDamageJobName(CGameActor* caster) {
    return GetGameState().GetJobName(caster ? caster->GetRenderJob() : -1, -1);
}

// The monster action of the skill; set on the caster when asked and found.
void SkillDamageMonsterAction(CGameActor* caster, int skill, bool set) {
    const char* name = SkillDamageJobName(caster);
    int loop = 0;
    // The lookup runs even when nothing is to be set; -1 means the table has no action for this
    // name and skill.
    const int action = GetGameState().GetMonsterAction(name ? name : "", skill, loop);
    // Table actions count from 1 and take eight numbers each, so action 3 becomes 3 * 8 - 8 = 16.
    // A loop value of 0 turns into a last argument of 1, and other values into 0.
    if (set && action != -1 && caster) caster->SetAction(action * 8 - 8, 1, loop == 0 ? 1 : 0);
}

// A missing caster counts as no monster, which is why the plain and at-cell notices still reach
// the common display without one.
bool SkillDamageIsMonster(CGameActor* caster) { return caster && GetGameState().IsMonsterActor(caster) != 0; }

// Direction effects of 731, 2008 and 5004: a quarter effect on the caster
// by its facing, and one or two on the target.
void SkillDamageDirection(CGameMode& mode, CGameActor* caster, CGameActor* target, int base, int offset,
                          int final, int second) {
    // A caster facing 300 under a view turned by 100 gives 400, less 360 is 40, which is quarter
    // 1. With base 1380 that picks effect 1381, or 1381 + 141 = 1522 with the alternative effects.
    const int quarter = base + SkillQuarter(SkillViewAngle(mode, caster ? caster->angle : 0.0f));
    const bool alternative = GetActorViewOptions().alternativeEffects == 1;
    const int own = alternative ? quarter + offset : quarter;
    EffectHost& effects = GetEffectHost();
    // The caster's effect is skipped while it already owns one of the same id, so quick repeats do
    // not stack it. The effects on the target have no such check and launch at each notice.
    if (caster && !effects.FindOwnerEffect(caster->gid, own)) LaunchSkillManagerEffectFor(caster, own, 200);
    // The usual look puts two effects on the target, the alternative look just the final one.
    if (!alternative) LaunchSkillManagerEffectFor(target, second, 350);
    LaunchSkillManagerEffectFor(target, final, 350);
    PlaySkillSound(mode, kSkillDamageFireWave);
}

// A point beside the target for the bursts of 2261: each ground axis off by
// 0, 5 or 10, never both by 10, signs by a quarter.
void SkillDamageBurstPoint(const CGameActor& target, float out[3]) {
    static constexpr int kSteps[3] = {0, 5, 10};
    int dx = kSteps[std::rand() % 3];
    int dz = kSteps[std::rand() % 3];
    // The conditional yields the variable itself, so the assignment writes to whichever of the two
    // the coin picks: (10, 10) becomes (5, 10) or (10, 5).
    if (dx == 10 && dz == 10) (std::rand() & 1 ? dx : dz) = 5;
    // Bit 0 flips x and bit 1 flips z: with steps of 5 and 10, quarter 3 gives the offset (-5,
    // -10).
    const int quarter = std::rand() % 4;
    out[0] = target.pos[0] + static_cast<float>(quarter & 1 ? -dx : dx);
    out[1] = target.pos[1];
    out[2] = target.pos[2] + static_cast<float>(quarter & 2 ? -dz : dz);
}

// The first switch holds the skills that need the caster as well, the second those that can do
// with the target alone. A case that reads the caster belongs in the first, since the second also
// runs without one. No target means no effects at all, not even the caster's.
void SkillDamageWideEffects(CGameMode& mode, int skill, int level, CGameActor* caster, CGameActor* target) {
    if (!target) return;
    const bool alternative = GetActorViewOptions().alternativeEffects == 1;
    if (caster) {
        switch (skill) {
            case 662: case 768:
                if (target != caster) LaunchSkillEffectOn(target, 372);
                break;
            case 708:
                LaunchSkillEffectOn(target, 92);
                caster->SetState(7, 1);
                break;
            case 749: {
                // Effect 1121 is shown for the local player alone, as caster or as target; other
                // actors using the skill show nothing here.
                const CGameActor* player = mode.world->player ? mode.world->player->AsActor() : nullptr;
                if (player && caster == player) LaunchSkillEffectOn(caster, 1121);
                if (player && target == player) LaunchSkillEffectOn(target, 1121);
                break;
            }
            case 2003:
                caster->SetState(2, 1);
                LaunchSkillEffectOn(target, 183);
                break;
            case 2213:
                LaunchSkillManagerEffectFor(target, SkillEffectPair(1534, 1413));
                LaunchSkillManagerEffectFor(target, SkillEffectPair(1535, 1414));
                caster->SetState(7, 1);
                break;
            case 2454:
                LaunchSkillEffectOn(caster, 886);
                for (int id : {886, 894, 930}) LaunchSkillEffectOn(target, id);
                break;
            case 2477:
                // The two looks differ in number, with one caster effect against two, so
                // SkillEffectPair cannot swap them id for id. The delays start the target's
                // effects 200 after the caster's.
                if (alternative) {
                    LaunchSkillManagerEffectFor(caster, 1498, 200);
                    LaunchSkillManagerEffectFor(target, 1496, 400);
                    LaunchSkillManagerEffectFor(target, 1497, 400);
                } else {
                    LaunchSkillManagerEffectFor(caster, 1360, 200);
                    LaunchSkillManagerEffectFor(caster, 1361, 200);
                    LaunchSkillManagerEffectFor(target, 1358, 400);
                    LaunchSkillManagerEffectFor(target, 1359, 400);
                }
                break;
            default:
                break;
        }
        if (skill == 2203) caster->SetState(7, 1);
    }
    switch (skill) {
        case 141:
            // The level is read as a signed 16-bit value, so 0xFFFF in the packet arrives here as
            // -1.
            if (level == -1) LaunchSkillEffectOn(target, 129);
            break;
        case 731: case 2008:
            // The caster's effect falls in 1380 to 1383, or with the offset in 1521 to 1524.
            SkillDamageDirection(mode, caster, target, 1380, 141, SkillEffectPair(1520, 1379), 1378);
            break;
        case 5004:
            SkillDamageDirection(mode, caster, target, 1388, 139, SkillEffectPair(1526, 1387), 1386);
            break;
        case 2204: {
            // The step is drawn once for all three sparks, from 80 to 120 degrees. A step of 100
            // places them at 0, 100 and 200 degrees, each at its own distance of 5 to 14.
            const int step = 10 * (8 + std::rand() % 5);
            for (int i = 0; i < 3; ++i) {
                const double radians = i * step * 3.14159265358979 / 180.0;
                const float distance = static_cast<float>(5 + std::rand() % 10);
                const float at[3] = {target->pos[0] + distance * static_cast<float>(std::cos(radians)), target->pos[1],
                                     target->pos[2] + distance * static_cast<float>(std::sin(radians))};
                // The spark is one of 1443 to 1445, or 1540 to 1542 with the alternative effects.
                const int spark = 1443 + std::rand() % 3 + (alternative ? 97 : 0);
                LaunchSkillManagerEffect(0, spark, at);
            }
            break;
        }
        case 2238:
            PlaySkillSound(mode, "effect\\hunter_shockwavetrap.wav");
            LaunchSkillEffectOn(target, 146);
            break;
        case 2239:
            LaunchSkillEffectOn(target, 585);
            PlaySkillSound(mode, "effect\\hunter_landmine.wav");
            break;
        case 2253:
            LaunchSkillEffectOn(target, 583);
            PlaySkillSound(mode, kSkillDamageFireWave);
            break;
        case 2254:
            LaunchSkillEffectOn(target, 135);
            PlaySkillSound(mode, "effect\\ef_frostdiver.wav");
            break;
        case 2259:
            LaunchSkillEffectOn(target, 583);
            LaunchSkillEffectOn(target, 49);
            PlaySkillSound(mode, kSkillDamageFireWave);
            break;
        case 2261: {
            const int first = SkillEffectPair(1490, 1355), second = SkillEffectPair(1491, 1356);
            // Five passes, at delays 0, 90, 180, 270 and 360. Each draws one point and uses it for
            // both effects, so a pair stays together; a last pair then goes on the target itself
            // without a delay.
            for (int delay = 0; delay <= 360; delay += 90) {
                float at[3];
                SkillDamageBurstPoint(*target, at);
                LaunchSkillManagerEffect(0, first, at, delay);
                LaunchSkillManagerEffect(0, second, at, delay);
            }
            LaunchSkillManagerEffectFor(target, first);
            LaunchSkillManagerEffectFor(target, second);
            PlaySkillSound(mode, kSkillDamageFireWave);
            break;
        }
        case 2304:
            LaunchSkillManagerEffectFor(target, SkillEffectPair(1463, 1312));
            LaunchSkillManagerEffectFor(target, SkillEffectPair(1464, 1313));
            break;
        case 2481:
            PlaySkillSound(mode, kSkillDamageFireWave);
            LaunchSkillEffectOn(target, 901);
            break;
        case 2490:
            LaunchSkillManagerEffectFor(target, 1361);
            PlaySkillSound(mode, "spore_attack.wav");
            break;
        default:
            break;
    }
}

// The frame the three damage notices share.
bool SkillDamageShow(CGameMode& mode, const SkillDamageNotice& n, SkillDamageForm form) {
    const auto& w = n.record.words;
    const int skill = w[0];
    const uint32_t targetId = static_cast<uint32_t>(w[3]);
    // The packet was read whole, so having no world to show it in still counts as handled. False
    // is kept for a packet that could not be read.
    if (!mode.world) return true;
    // This has to come before the record is sent: for skill 2242 on the local account the caster
    // must not get it either.
    if (form == SkillDamageForm::kWide && skill == 2242 && targetId == GetGameState().m_identity.accountId) return true;
    CGameActor* caster = FindSkillActor(mode, n.casterId);
    const intptr_t record = reinterpret_cast<intptr_t>(&n.record);
    // When no actor has the id, a skill unit with that id takes the record. It does not become the
    // caster, so the steps below treat the notice as one without a caster.
    if (caster)
        caster->SendMsg(nullptr, kSkillDamageRecordMsg, record);
    else if (CSkill* unit = mode.world->GetSkillByAID(n.casterId))
        unit->SendMsg(nullptr, kSkillDamageRecordMsg, record);
    // The wide effects run ahead of the split below, so a monster's skill shows them too.
    if (form == SkillDamageForm::kWide) SkillDamageWideEffects(mode, skill, w[5], caster, FindSkillActor(mode, targetId));
    const bool monster = SkillDamageIsMonster(caster);
    // Without a caster the plain and at-cell forms still send the display message, with a null
    // caster. The wide form does not: it falls through to the monster action, which sets nothing
    // on a null caster.
    const bool display = form == SkillDamageForm::kWide ? caster && !monster : !monster;
    if (display) {
        SkillModeMsg(mode, kSkillDamageDisplayMsg, skill, reinterpret_cast<intptr_t>(caster), w[5], 0);
        return true;
    }
    // At a cell the action is looked up but not set, so the monster keeps the motion it has.
    SkillDamageMonsterAction(caster, skill, form != SkillDamageForm::kAtCell);
    return true;
}

// 0x0114 (form 0), 0x0115 (form 1, at a cell) and 0x01DE (form 2, wide damage).
bool SkillDamageRead(CGameMode& mode, const uint8_t* packet, int length, int form) {
    // Reading starts past the two-byte id. The reads follow the packet's order and not the slots'
    // order, so they must not be sorted by slot. Up to the last byte the packet takes 31 bytes in
    // form 0, 35 in form 1 and 33 in form 2.
    ByteReader r = ReaderAt(packet, length, 2);
    SkillDamageNotice n;
    auto& w = n.record.words;
    w[0] = r.U16();
    n.casterId = r.U32();
    w[3] = static_cast<int32_t>(r.U32());
    w[4] = static_cast<int32_t>(r.U32());
    w[9] = static_cast<int32_t>(r.U32());
    w[10] = static_cast<int32_t>(r.U32());
    // Words 7 and 8 hold the cell; -1 marks the forms that carry none.
    w[7] = w[8] = -1;
    if (form == 1) {
        w[7] = r.I16();
        w[8] = r.I16();
    }
    // Form 2 carries this value in 32 bits, the others in 16 with the sign kept. The wrong width
    // would shift every read after it.
    w[1] = form == 2 ? r.I32() : r.I16();
    w[5] = r.I16();
    w[6] = r.I16();
    w[2] = r.U8();
    // One check after the last read covers them all, because nothing has been passed on before it.
    if (!r.Ok()) return false;
    const SkillDamageForm kinds[3] = {SkillDamageForm::kPlain, SkillDamageForm::kAtCell, SkillDamageForm::kWide};
    // The clamp keeps the index inside the table; the handlers below pass 0, 1 and 2.
    return SkillDamageShow(mode, n, kinds[std::clamp(form, 0, 2)]);
}

// Each id reads its own layout, whatever form a caller passes.
bool OnSkillDamagePlain(CGameMode& mode, const uint8_t* packet, int length, int) {
    return SkillDamageRead(mode, packet, length, 0);
}
bool OnSkillDamageAtCell(CGameMode& mode, const uint8_t* packet, int length, int) {
    return SkillDamageRead(mode, packet, length, 1);
}
bool OnSkillDamageWide(CGameMode& mode, const uint8_t* packet, int length, int) {
    return SkillDamageRead(mode, packet, length, 2);
}

// The wave of 736 and 2449: a sound, the caster's glow, then pairs of
// ground effects half a second apart.
void SkillDamageWave(CGameMode& mode, CGameActor* caster, int level, const float at[3]) {
    PlaySkillSound(mode, "effect\\S\xbb\xe7\xc0\xcc\xc5\xb1\xbf\xfe\xc0\xcc\xba\xea.wav");
    LaunchSkillEffectOn(caster, 886);
    // Level 3 gives five steps, the last at 2000 ms. From level 10 on the limit of 12 holds, and
    // the last step starts at 5500 ms.
    const int waves = std::min(level + 2, kSkillDamageMostWaves);
    for (int i = 0; i < waves; ++i) {
        LaunchSkillManagerEffect(0, SkillEffectPair(1454, 1288), at, 500 * i);
        LaunchSkillManagerEffect(0, SkillEffectPair(1455, 1289), at, 500 * i);
    }
}

// The caster may be null here. The launch helpers skip a null actor, so a case needs its own check
// just when it reads the caster directly, as skill 47 does for its position.
void SkillDamageCellEffects(CGameMode& mode, int skill, int level, CGameActor* caster, int x, int y,
                            const float at[3]) {
    auto dummy = [&](int id, int parameter) { LaunchSkillDummy(at, id, parameter); };
    switch (skill) {
        case 47: {
            if (!caster) break;
            // One arrow effect goes from the caster to its own place, then up to eight to the
            // cells around the target cell. A neighbour that gives no world point is left out.
            mode.LaunchArrowEffect2(caster->pos, caster->pos, 18.0f);
            static constexpr int kAround[8][2] = {{1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};
            for (const auto& d : kAround) {
                float to[3];
                if (SkillCellPoint(mode, x + d[0], y + d[1], to)) mode.LaunchArrowEffect2(caster->pos, to, 18.0f);
            }
            break;
        }
        case 362: PlaySkillSound(mode, "effect\\\xb9\xd9\xbd\xc7\xb8\xae\xc4\xab.wav"); break;
        case 369: PlaySkillSound(mode, "effect\\\xb0\xa1\xbd\xba\xc6\xe7.wav"); break;
        case 541: dummy(622, 200); break;
        case 736: case 2449: SkillDamageWave(mode, caster, level, at); break;
        case 739: case 2450:
            LaunchSkillEffectOn(caster, 886);
            PlaySkillSound(mode, "effect\\S\xc5\xac\xb6\xf3\xbf\xec\xb5\xe5\xc5\xb3.wav");
            break;
        // The duration follows the effect's own life time plus 10, so it changes along with the
        // effect's data.
        case 2203: dummy(726, GetEffectHost().GetLifeTime(726) + 10); break;
        case 2301: PlaySkillSound(mode, "effect\\chaospanic.wav"); break;
        case 2302: PlaySkillSound(mode, "effect\\maelstrom.wav"); break;
        case 2303: PlaySkillSound(mode, "effect\\bloodylust.wav"); break;
        case 2317:
            LaunchSkillEffectOn(caster, 886);
            for (int i = 0; i < 3; ++i) dummy(366, 210);
            PlaySkillSound(mode, "effect\\LG_OVERBRAND.wav");
            break;
        case 2417:
            // With no caster the launch returns null, and AimSkillEffect ignores a null effect.
            AimSkillEffect(LaunchSkillEffectOn(caster, 863), at);
            SkillModeMsg(mode, kSkillDamageShakeMsg, 0, 0, 0, 0);
            PlaySkillSound(mode, "effect\\invisibility.wav");
            break;
        case 2422:
            PlaySkillSound(mode, "effect\\\xbe\xc8\xbd\xc4\xc0\xc7\xc0\xda\xc0\xe5\xb0\xa1.wav");
            AimSkillEffect(LaunchSkillEffectOn(caster, 858), at);
            break;
        case 2446:
            PlaySkillSound(mode, "effect\\G\xb0\xa1\xbd\xc3\xb3\xaa\xb9\xab\xb5\xa3.wav");
            LaunchSkillEffectOn(caster, 886);
            dummy(927, 150);
            break;
        case 2483:
            PlaySkillSound(mode, "effect\\G\xb0\xa1\xbd\xc3\xb3\xaa\xb9\xab\xb5\xa3.wav");
            dummy(915, 150);
            break;
        case 2518:
            LaunchSkillEffectOn(caster, 886);
            dummy(886, 300);
            dummy(885, 200);
            dummy(899, 999);
            PlaySkillSound(mode, "effect\\SR_RIDEINLIGHTNING.wav");
            break;
        case 2587: LaunchSkillManagerEffectFor(caster, 1232); break;
        default: break;
    }
}

// 0x0117: a skill used on a ground cell.
bool OnSkillDamageCell(CGameMode& mode, const uint8_t* packet, int length, int) {
    // The level comes before the cell in the packet but goes to word 4, after it. The packet takes
    // 18 bytes with its id.
    ByteReader r = ReaderAt(packet, length, 2);
    GroundSkillRecord record;
    auto& w = record.words;
    w[0] = r.U16();
    const uint32_t casterId = r.U32();
    w[4] = r.U16();
    w[2] = r.I16();
    w[3] = r.I16();
    w[1] = static_cast<int32_t>(r.U32());
    if (!r.Ok()) return false;
    if (!mode.world) return true;
    const int skill = w[0], level = w[4], x = w[2], y = w[3];
    CGameActor* caster = FindSkillActor(mode, casterId);
    // A skill unit gets no record here, unlike in the damage notices.
    if (caster) caster->SendMsg(nullptr, kSkillDamageCellMsg, reinterpret_cast<intptr_t>(&record));
    // The zeros keep the point defined when the cell cannot be turned into a world point, as the
    // result of the call is not tested.
    float at[3] = {};
    SkillCellPoint(mode, x, y, at);
    // A monster's skill ends in this branch: its action is looked up but not set, and skills 712
    // and 736 alone show an effect. The return keeps the wave of 736 from starting again in
    // SkillDamageCellEffects.
    if (SkillDamageIsMonster(caster)) {
        SkillDamageMonsterAction(caster, skill, false);
        if (skill == 712) LaunchSkillEffectOn(caster, 409);
        if (skill == 736) SkillDamageWave(mode, caster, level, at);
        return true;
    }
    // A notice without a caster comes this way too, so the effects at the cell still show.
    SkillModeMsg(mode, kSkillDamageDisplayMsg, skill, reinterpret_cast<intptr_t>(caster), level, 0);
    SkillDamageCellEffects(mode, skill, level, caster, x, y, at);
    return true;
}

}  // namespace

void AddSkillDamageHandlers(PacketTable& table) {
    table.Add(0x0114, OnSkillDamagePlain);
    table.Add(0x0115, OnSkillDamageAtCell);
    table.Add(0x01DE, OnSkillDamageWide);
    table.Add(0x0117, OnSkillDamageCell);
}

}  // namespace tal::packets
