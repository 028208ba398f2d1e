// An actor starts casting a skill (0x0B1A, and the older 0x013E and 0x07FB):
// a chat line for the player's and the party's casts, the caster's motion
// and cast effects, the two actors turned to each other, and for a ground
// cast a marker on the target cell until the cast ends.
#include "actor/CGameActor.h"
#include "actor/CGroundScope.h"
#include "effect/object/CEffect.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/HandlerClock.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SkillEffectLaunch.h"
#include "script/CSkillInfo.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <string>

namespace tal::packets {
namespace {

// Shows the start of a cast from three packet forms, which are all read into one call of
// CGameMode::ShowSkillCast. That method writes the chat line, deals with a few skills of its own,
// and then sets the caster's state, effects, action and timed motion before it turns to the
// target. A target id of 0 means a ground cast, which gets a CGroundScope on the cell. Most casts
// without a cast time stop after the chat line. Skills 57 and 62 take a path of their own: they
// hold a pose and skip the usual effects and cast time message.
constexpr size_t kSkillCastPartBytes = 255;
constexpr uint32_t kSkillCastColour = 0x0000FFFF;
constexpr intptr_t kSkillCastOwnKind = 15;
constexpr intptr_t kSkillCastPartyKind = 16;
// Goes to the game mode. kSkillCastTargetMsg has the same number but goes to an actor, so the two
// are not interchangeable.
constexpr int kSkillCastDisplayMsg = 86;
constexpr int kSkillCastAimMsg = 81;
constexpr int kSkillCastTimeMsg = 82;
constexpr int kSkillCastEffectMsg = 85;
constexpr int kSkillCastTargetMsg = 86;
constexpr int kSkillCastTargetGlowMsg = 87;
constexpr int kSkillCastStageMsg = 143;

// For these skills ShowSkillCast leaves out the cast time message, the caster effects and the
// action. SkillCastMotion gives them holdPose instead, so its case labels have to name the same
// skills.
bool SkillCastHolds(int skill) { return skill == 57 || skill == 62; }

// The byte limit applies to each part by itself, not to the joined line.
std::string SkillCastPart(int text, const std::string& argument) {
    return tal::FormatMessageText(MsgStr(text), {argument}, kSkillCastPartBytes);
}

// Writes a line only for the player's own casts and those of a valid party member with state 0.
// The line is joined from up to three parts: the caster for a party member, the target if its
// actor was found, and the skill.
void SkillCastChatLine(CGameMode& mode, uint32_t casterId, uint32_t targetId, CGameActor* target, int skill,
                       int quiet) {
    if (quiet == 1) return;
    CGameState& state = GetGameState();
    const bool own = casterId == state.m_identity.accountId;
    const PartyMemberInfo member = state.GetPartyMemberByAID(casterId);
    if (!own && !(member.valid && member.state == 0)) return;
    std::string line;
    if (!own) line += SkillCastPart(1612, MsgStr(1604));
    if (target) {
        std::string name = mode.GetActorName(targetId);
        // Cuts the name at the first '#', so "Guard#2" becomes "Guard"; a name without one stays
        // whole. If nothing is left, the name card is tried and then message 1604.
        name = name.substr(0, name.find('#'));
        if (name.empty()) name = mode.GetNameCard(targetId).name;
        if (name.empty()) name = MsgStr(1604);
        line += SkillCastPart(1624, name);
    }
    line += SkillCastPart(1625, GetSkillName(skill));
    UIWindowMgr::GetInstance().SendMsg(1, line, kSkillCastColour, own ? kSkillCastOwnKind : kSkillCastPartyKind);
}

// The +param of the cast effects: the effect is told the cast time.
void SkillCastTimed(CEffect* effect, uint32_t castTime) {
    // The callers pass the result of a launch straight in, so a launch that gave no effect is
    // skipped here.
    if (effect) GetEffectHost().SetEffectFloat(effect, 4, static_cast<float>(castTime));
}

void SkillCastCasterEffects(CGameMode& mode, CGameActor* caster, int x, int y, int skill, uint32_t castTime,
                            int effectKind) {
    if (SkillCastHolds(skill)) return;
    EffectHost& effects = GetEffectHost();
    // A registered kind is launched as a manager effect. Otherwise the caster gets a message with
    // the cast time divided by 16: 1600 becomes 100.
    if (effects.IsRegistered(effectKind))
        LaunchSkillManagerEffectFor(caster, effectKind);
    else
        caster->SendMsg(nullptr, kSkillCastEffectMsg, effectKind, castTime / 16);
    // forCaster and atCell both let SkillEffectPair choose between the two ids, the alternative
    // one first, and tell the effect the cast time. They differ in the place: on the caster or at
    // the target cell.
    auto forCaster = [&](int alternative, int usual) {
        SkillCastTimed(LaunchSkillManagerEffectFor(caster, SkillEffectPair(alternative, usual)), castTime);
    };
    auto atCell = [&](int alternative, int usual) {
        float at[3] = {};
        SkillCellPoint(mode, x, y, at);
        SkillCastTimed(LaunchSkillManagerEffect(0, SkillEffectPair(alternative, usual), at), castTime);
    };
    switch (skill) {
        case 736: case 2449: atCell(1456, 1290); break;
        case 2447: atCell(1452, 1284); break;
        case 2032: LaunchSkillEffectOn(caster, 768); break;
        case 2206: LaunchSkillEffectOn(caster, 803); break;
        case 2204: forCaster(1543, 1446); break;
        case 2213: forCaster(1536, 1415); forCaster(1539, 1421); break;
        case 2217: forCaster(1440, 1277); forCaster(1431, 1261); break;
        case 2261: {
            static constexpr int kUsual[4] = {1347, 1349, 1351, 1353};
            static constexpr int kAlternative[4] = {1486, 1487, 1488, 1489};
            // Indexes the two tables of four, so it must lie in 0 to 3. The usual effects come in
            // pairs: quarter 1 launches 1349 and 1350, then 1384 and 1385. The alternative set has
            // one id for each quarter, then 1492 and 1493.
            const int quarter = SkillQuarter(SkillViewAngle(mode, caster->angle));
            if (GetActorViewOptions().alternativeEffects == 1) {
                for (int id : {kAlternative[quarter], 1492, 1493}) LaunchSkillManagerEffectFor(caster, id);
            } else {
                for (int id : {kUsual[quarter], kUsual[quarter] + 1, 1384, 1385}) LaunchSkillManagerEffectFor(caster, id);
            }
            break;
        }
        case 2464:
            PlaySkillSound(mode, "_heal_effect.wav");
            AimSkillEffect(LaunchSkillEffectOn(caster, 216), caster->pos);
            break;
        case 2477: forCaster(1499, 1422); forCaster(1500, 1423); break;
        default: break;
    }
}

// Adds the motion that single skills need beyond the general cast state; a skill not named here is
// left as it is.
void SkillCastMotion(CGameActor* caster, int skill, uint32_t castTime) {
    switch (skill) {
        case 57: case 62:
            caster->holdPose = 1;
            // An end time on the handler clock, not a duration.
            caster->holdUntil = HandlerNow() + castTime;
            break;
        case 261: case 1015: caster->SetTimedMotion(96, 0, 0, 96, 0, 0, 0, 0); break;
        // Unlike the two cases around it, this motion is given a time, the cast time plus 1000.
        case 268: caster->SetTimedMotion(96, 0, 0, 96, 0, 1, castTime + 1000, 0); break;
        case 401:
            caster->SetTimedMotion(96, 0, 0, 96, 0, 0, 0, 0);
            caster->LaunchEffect(402);
            break;
        case 2217:
            for (int stage : {735, 737, 736, 738}) caster->SendMsg(nullptr, kSkillCastStageMsg, stage, 1);
            break;
        default: break;
    }
}

void SkillCastTarget(CGameMode& mode, CGameActor* caster, CGameActor* target, uint32_t targetId, int skill, int x,
                     int y, uint32_t castTime) {
    // A cast at an actor ends inside this block, so it never leaves a ground marker. If the target
    // was not found or is the caster, nothing is turned or marked.
    if (targetId != 0) {
        if (!target || target == caster) return;
        if (CGameState::IsId6018To6052(target->GetRenderJob()) || target->objectType == 9) {
            // The aim message is meant for targets in the id range or of object type 9. It is sent
            // for every skill when both map flags are 0; with either flag set, skills in the
            // second list do not send it.
            const bool plainMap = mode.world->mapKindFlags[0] == 0 && mode.world->mapKindFlags[1] == 0;
            if (plainMap || !IsSkillInSecondList(skill)) caster->SendMsg(nullptr, kSkillCastAimMsg, targetId);
        }
        caster->FaceTo(target->pos[0], target->pos[2]);
        target->SendMsg(nullptr, kSkillCastTargetMsg, 60, castTime / 16);
        if (skill == 490) mode.LaunchActorEffect(539, caster, target, -1);
        if (skill == 2259) AimSkillEffect(LaunchSkillEffectOn(caster, 787), target->pos);
        if (skill == 2204) {
            target->SendMsg(nullptr, kSkillCastTargetGlowMsg);
            target->SendMsg(nullptr, kSkillCastTargetMsg, 1448, castTime / 16);
        }
        return;
    }
    float at[3] = {};
    // A cell without a point only costs the turn; the marker is still made.
    if (SkillCellPoint(mode, x, y, at)) caster->FaceTo(at[0], at[2]);
    auto* scope = new CGroundScope;
    scope->SendMsg(nullptr, 22, caster->gid);
    scope->SendMsg(nullptr, 14, x, y);
    // The marker is told when to end as a time on the handler clock, the same way as holdUntil.
    scope->SendMsg(nullptr, 115, HandlerNow() + castTime);
    scope->SendMsg(nullptr, 117, skill);
    // The marker goes to the world last, when its owner, cell, end time and skill are all set.
    mode.world->AddObject(scope);
}

// 0x0B1A.
bool OnSkillCast(CGameMode& mode, const uint8_t* packet, int length, int) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t caster = r.U32(), target = r.U32();
    const int x = r.U16(), y = r.U16(), skill = r.U16();
    const uint32_t property = r.U32(), castTime = r.U32();
    const int quiet = r.U8();
    // Only this form carries the extra value; the older ones pass 0 for it.
    const int32_t extra = r.I32();
    if (!r.Ok()) return false;
    mode.ShowSkillCast(caster, target, x, y, skill, property, castTime, quiet, extra);
    return true;
}

// 0x013E (never quiet) and 0x07FB (with the quiet flag).
bool SkillCastOlderForm(CGameMode& mode, const uint8_t* packet, int length, bool withQuiet) {
    ByteReader r = ReaderAt(packet, length, 2);
    const uint32_t caster = r.U32(), target = r.U32();
    const int x = r.U16(), y = r.U16(), skill = r.U16();
    const uint32_t property = r.U32(), castTime = r.U32();
    // The quiet byte lies after the 24 bytes that both forms share. Reading it for 0x013E would
    // run past the end and have the packet refused as short.
    const int quiet = withQuiet ? r.U8() : 0;
    if (!r.Ok()) return false;
    mode.ShowSkillCast(caster, target, x, y, skill, property, castTime, quiet, 0);
    return true;
}

bool OnSkillCastNotice(CGameMode& mode, const uint8_t* packet, int length, int) {
    return SkillCastOlderForm(mode, packet, length, false);
}
bool OnSkillCastNoticeQuiet(CGameMode& mode, const uint8_t* packet, int length, int) {
    return SkillCastOlderForm(mode, packet, length, true);
}

}  // namespace

// The two older ids need separate wrappers because the quiet flag is fixed in each and not taken
// from the route.
void AddSkillCastHandlers(PacketTable& table) {
    table.Add(0x0B1A, OnSkillCast);
    table.Add(0x013E, OnSkillCastNotice);
    table.Add(0x07FB, OnSkillCastNoticeQuiet);
}

}  // namespace tal::packets

// The order of the steps matters: the chat line comes before the early returns, so a cast without
// a cast time is still announced.
void CGameMode::ShowSkillCast(uint32_t casterId, uint32_t targetId, int x, int y, int skill, uint32_t property,
                              uint32_t castTime, int quiet, int32_t extra) {
    using namespace tal::packets;
    // Without a caster nothing is shown, not even the chat line. A missing target is allowed, and
    // the later steps test for it.
    CGameActor* caster = FindSkillActor(*this, casterId);
    if (!caster) return;
    CGameActor* target = FindSkillActor(*this, targetId);
    SkillCastChatLine(*this, casterId, targetId, target, skill, quiet);
    if (skill == 2564 && castTime == 0) {
        // The caster's running effect starts over from where it stands; a new one otherwise.
        tal::EffectHost& effects = tal::GetEffectHost();
        if (CEffect* running = effects.FindOwnerEffect(caster->gid, 1140))
            running->Init();
        else
            effects.LaunchEffect(caster->gid, 1140, caster->pos, 0xFFFFFFFFu, 0, false);
        return;
    }
    if (skill == 5203) caster->extraValue = extra;
    // Comes before the cast time test, so skill 73 turns the caster and sends its display message
    // even when it is cast at once.
    if (skill == 73) {
        if (target && target != caster) caster->FaceTo(target->pos[0], target->pos[2]);
        SkillModeMsg(*this, kSkillCastDisplayMsg, 73, reinterpret_cast<intptr_t>(caster), 0, 0);
    }
    // Casts without a cast time end here, except for skills 271 and 5203, which go on with a time
    // of 0.
    if (castTime == 0 && skill != 271 && skill != 5203) return;
    CGameState& state = GetGameState();
    // Starting values that GetSkillCastMotion is given to replace for the skill, property and job.
    int effectKind = 16, casterState = 8;
    state.GetSkillCastMotion(skill, effectKind, casterState, static_cast<int>(property), caster->GetRenderJob());
    caster->SetState(casterState, 1);
    if (!SkillCastHolds(skill)) caster->SendMsg(nullptr, kSkillCastTimeMsg, castTime);
    SkillCastCasterEffects(*this, caster, x, y, skill, castTime, effectKind);
    if (!SkillCastHolds(skill)) {
        if (!state.IsMonsterActor(caster)) {
            // Only skills 334 and 335 pass the target's id on; for the others it is 0.
            const int64_t aimed = skill == 334 || skill == 335 ? targetId : 0;
            SkillModeMsg(*this, kSkillCastDisplayMsg, skill, reinterpret_cast<intptr_t>(caster), aimed, 0);
        } else {
            const char* name = state.GetJobName(caster->GetRenderJob(), -1);
            int loop = 0;
            const int action = state.GetMonsterAction(name ? name : "", skill, loop);
            // An action of -1 means that the monster has none for this skill. The others are
            // numbered from 1 in steps of eight, so action 3 becomes 16. The last argument is 1
            // when the action does not loop.
            if (action != -1) caster->SetAction(action * 8 - 8, 1, loop == 0 ? 1 : 0);
            if (skill == 193) caster->SetMotionSpeed(static_cast<float>(castTime / 300));
        }
    }
    SkillCastMotion(caster, skill, castTime);
    SkillCastTarget(*this, caster, target, targetId, skill, x, y, castTime);
}
