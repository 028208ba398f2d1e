// The actor's message handler: the appear, walk, stop and die messages of
// the packet handlers and the game mode. Messages it does not answer go to
// the effect-owner handler.
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "resource/C3dAttr.h"
#include "gamestate/GameStateHost.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <cstdint>

namespace {

// Object types 8, 9 and 10 pass. The stand and walk handlers store one extra record word in
// spawnWordE for them; for other types the field keeps its old value.
bool KeepsWordE(uint8_t objectType) { return objectType == 8 || objectType == 9 || objectType == 10; }

}  // namespace

// Returns 0 once a message is answered here. For record messages p1 is turned into a typed record
// by RecordOf, and a null result drops the message without any change. What the switch does not
// list goes to OnWindowMessage, then OnAttachedMessage, and last to the base handler, whose result
// is returned.
int64_t CGameActor::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    // The whole 64-bit number is compared: a non-zero upper half is no actor message.
    if (msg < 0 || msg > 153) return CAbleToMakeEffect::SendMsg(sender, msg, p1, p2, p3, p4);
    // The narrowed copies suit cells and ids. Cases that take a record use the full p1, because
    // the cast would cut a 64-bit pointer in half.
    const int32_t a = static_cast<int32_t>(p1), b = static_cast<int32_t>(p2);
    switch (msg) {
        case 0:
            if (const auto* record = RecordOf<MoveRecord>(p1)) OnMoveRecord(*record);
            return 0;
        case 3:
        case 4:
            if (const auto* record = RecordOf<StandRecord>(p1)) OnStandRecord(*record, msg == 4, p2);
            return 0;
        // Messages 6 and 122 bring a new actor with its walk; 5 and 123 move one that is already
        // there.
        case 5:
        case 123:
        case 6:
        case 122:
            if (const auto* record = RecordOf<WalkRecord>(p1)) OnWalkRecord(*record, msg == 6 || msg == 122);
            return 0;
        case 12:
            // SetState refuses a dead actor too, but first clears the companions' pending poses.
            // Testing here keeps a repeated death message from doing that.
            if (state != kDead) SetState(kDead, 1);
            return 0;
        case 19:
            OnWalkToCell(a, b, static_cast<int32_t>(p3), static_cast<int32_t>(p4));
            return 0;
        case 28:
            OnDieAfterDelayed();
            return 0;
        case 43:
            if (const auto* record = RecordOf<StateWordsRecord>(p1)) {
                SetStateWords(record->words[0], record->words[1], record->words[2], 1);
                spawnWordD = record->words[3];
            }
            return 0;
        case 61:
            // Places the actor on the cell at once, with no path search and no change of state.
            cellX = a;
            cellY = b;
            CellCentre(a, b, pos[0], pos[2]);
            return 0;
        case 48:
            // Every digit that ends says so: straight to the list, past the
            // window and attachment tables.
            Detach(sender);
            return 0;
        case 81:
            targetGid = static_cast<uint32_t>(a);
            return 0;
        case 98:
            // The state is written directly because SetState returns early while it is kDead. The
            // call further down then runs the normal entry into standing.
            state = kStand;
            flatDepth = 0;
            pickable = 1;
            if (tal::WorldHost* mode = tal::GetWorldHost()) mode->ClearHeldActorId();
            SetState(kStand, 1);
            return 0;
        case 144:
            OnSlideToCell(a, b);
            return 0;
        case 11:
            if (const auto* record = RecordOf<ActionRecord>(p1)) OnAction(*record);
            return 0;
        case 26: case 39: case 93: case 94: case 96: case 97: case 111: case 129: case 132: case 148:
            if (const auto* record = RecordOf<HitRecord>(p1)) ShowHit(msg, *record);
            return 0;
        // These carry the same record as the hits above but are queued. p2 is the running damage
        // total that OnSkillHit passes along.
        case 27: case 130: case 133:
            if (const auto* record = RecordOf<HitRecord>(p1)) QueueHit(msg, *record, p2);
            return 0;
        case 37:
            if (const auto* record = RecordOf<SkillHitRecord>(p1)) OnSkillHit(*record);
            return 0;
        case 38:
            if (const auto* record = RecordOf<GroundSkillRecord>(p1)) OnGroundSkill(*record);
            return 0;
        case 88:
            ShowNumber(p1, static_cast<uint32_t>(p2), static_cast<int>(p3));
            return 0;
        case 89:
            ShowZeroSign(static_cast<uint32_t>(p1));
            return 0;
        case 108:
            AttackFromFrame4();
            return 0;
        case 110:
            OnStatusChange(p1, p2, p3, p4);
            return 0;
        default:
            if (OnWindowMessage(msg, p1, p2, p3)) return 0;
            if (OnAttachedMessage(msg, p1)) return 0;
            return CAbleToMakeEffect::SendMsg(sender, msg, p1, p2, p3, p4);
    }
}

// Word 0 is the start tick, words 1 to 4 the source cell and its sub-cell, words 5 and 6 the
// destination. The start tick must be stored first, as FindPath reads pathStartTime and may
// replace it.
void CGameActor::OnMoveRecord(const MoveRecord& r) {
    const auto& w = r.words;
    pathStartTime = static_cast<uint32_t>(w[0]);
    if (FindPath(w[1], w[2], w[3], w[4], w[5], w[6], moveSpeed)) {
        // The logical cell becomes the destination at once, while pos gets there over the
        // following ticks in ProcessWalk.
        cellX = w[5];
        cellY = w[6];
        SetState(kWalk, 1);
        pathIndex = 0;
    } else {
        SetState(kStand, 1);
    }
}

void CGameActor::OnStandRecord(const StandRecord& r, bool isNew, int64_t style) {
    // A copy, so that the mounted job can replace word 1 without touching the sender's record. The
    // job test further down sees the replaced value.
    auto w = r.words;
    if (KeepsWordE(objectType)) spawnWordE = w[29];
    if (isNew) {
        SetGid(static_cast<uint32_t>(w[0]));
        w[1] = GetMountedJob(w[1], static_cast<uint32_t>(w[16]));
        SetJobAndSex(w[1], w[2], 0);
    }
    PlaceStanding(r);
    if (isNew) moveSpeed = w[6];
    // Words 16 and 15 are passed in swapped order on purpose of the parameter order; the walk
    // record does the same with 17 and 16.
    SetStateWords(w[14], w[16], w[15], 0);
    if (!isNew) {
        SetState(kStand, 1);
        SetEmblem(w[24], w[25]);
        return;
    }
    // Word 13 chooses the posture just during a replay: 1 is dead, 2 is sitting. In live play a
    // new actor starts out standing whatever the word holds.
    if (g_replayPlaying && w[13] == 1)
        SetState(kDead, 1);
    else if (g_replayPlaying && w[13] == 2)
        SetState(kSit, 1);
    else
        SetState(kStand, 1);
    spawnWordD = w[17];
    if (w[1] == 722 || w[1] == 1288) SetEmblem(w[24], w[25]);
    SetExtraLook(w[26], w[27]);
    // Style 1 sets a colour word and style 2 launches effect 344, unless bit 0x40 of word 16 is
    // set.
    if (style == 1)
        SetColorWord(0x44FFFFFFu);
    else if (style == 2 && !(w[16] & 0x40))
        LaunchEffect(344);
}

// Speed and start time are stored before the job and state words for a known actor, after them for
// a new one. Either way they are in place before WalkAlongRecord searches the path.
void CGameActor::OnWalkRecord(const WalkRecord& r, bool isNew) {
    // From the state words on, the indexes are one higher than in the stand record: 14 there is 15
    // here, 29 there is 30 here.
    auto w = r.words;
    if (KeepsWordE(objectType)) spawnWordE = w[30];
    if (isNew) {
        SetGid(static_cast<uint32_t>(w[0]));
    } else {
        moveSpeed = w[10];
        pathStartTime = static_cast<uint32_t>(w[3]);
    }
    w[1] = GetMountedJob(w[1], static_cast<uint32_t>(w[17]));
    spawnWordC = w[11];
    SetJobAndSex(w[1], w[2], isNew ? 0 : 1);
    SetStateWords(w[15], w[17], w[16], 0);
    spawnWordD = w[18];
    SetEmblem(w[25], w[26]);
    SetExtraLook(w[27], w[28]);
    if (isNew) {
        moveSpeed = w[10];
        pathStartTime = static_cast<uint32_t>(w[3]);
    }
    WalkAlongRecord(r, isNew);
}

// A new actor is first put on its start point. A known one keeps its drawn position and walks on
// from there, and if no path is found it also keeps its state.
void CGameActor::WalkAlongRecord(const WalkRecord& r, bool isNew) {
    const auto& w = r.words;
    if (isNew) PlaceAtSubCell(w[4], w[5], w[6], w[7]);
    if (FindPath(w[4], w[5], w[6], w[7], w[8], w[9], w[10])) {
        cellX = w[8];
        cellY = w[9];
        SetState(kWalk, 1);
        pathIndex = 0;
    } else if (isNew) {
        SetState(kStand, 1);
    }
}

// The angle turns the direction by half a circle: direction 5 gives (5 + 4) % 8 * 45 = 45 degrees.
// The height is read after x and z, since it depends on both.
void CGameActor::PlaceStanding(const StandRecord& r) {
    const auto& w = r.words;
    CellCentre(w[3], w[4], pos[0], pos[2]);
    pos[1] = GroundHeight(pos[0], pos[2]);
    // Directions come from the server: only 0..7 exist.
    angle = static_cast<float>(((w[5] & 7) + 4) % 8 * 45);
    spawnWordA = w[7];
    spawnWordB = w[8];
    cellX = w[3];
    cellY = w[4];
    spawnWordC = w[9];
}

void CGameActor::PlaceAtSubCell(int cellX, int cellY, int subX, int subY) {
    float x = 0.0f, z = 0.0f;
    CellCentre(cellX, cellY, x, z);
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    const float cell = world && world->attr ? static_cast<float>(world->attr->cellSize) : 5.0f;
    // Sub-cell 8 is the cell centre and one step is a sixteenth of a cell. With a cell size of 5,
    // sub-cell 12 lies 5 * 0.0625 * 4 = 1.25 past the centre.
    pos[0] = x + cell * 0.0625f * static_cast<float>(subX - 8);
    pos[2] = z + cell * 0.0625f * static_cast<float>(subY - 8);
    pos[1] = GroundHeight(pos[0], pos[2]);
}

void CGameActor::OnWalkToCell(int x, int y, int speed, int keepSlide) {
    pathStartTime = GetGameState().GetServerTick();
    int srcX = 0, srcY = 0, subX = 8, subY = 8;
    // The start is taken from pos now, because pos is overwritten with the destination further
    // down. Without a world host the defaults stay: cell 0,0 at its centre.
    if (tal::WorldHost* mode = tal::GetWorldHost()) mode->WorldToCellSub(pos[0], pos[2], srcX, srcY, subX, subY);
    // Time per cell. A speed of 0 selects a built-in value, 55 when a sitting pose is to follow
    // the walk and 2 otherwise.
    const int perCell = speed != 0 ? speed : (sitAfterWalk ? 55 : 2);
    const bool found = FindPath(srcX, srcY, subX, subY, x, y, perCell);
    cellX = x;
    cellY = y;
    if (!found) {
        // The companions' pending moves end with it.
        CompanionBlocks& companions = GetGameState().m_companions;
        for (CompanionMoveTarget* target : {&companions.homunMoveTarget, &companions.mercMoveTarget})
            if (target->set != 0) *target = {};
        SetState(kStand, keepSlide == 0 ? 1 : 0);
        return;
    }
    CellCentre(x, y, pos[0], pos[2]);
    pos[1] = GroundHeight(pos[0], pos[2]);
    OnWalkStart();
    // Must come before SetState: with flag 1 that call moves a hurt actor onto slideToX and
    // slideToZ, which would otherwise pull it back to an old place.
    if (keepSlide == 0) {
        slideToX = pos[0];
        slideToZ = pos[2];
    }
    SetState(kWalk, keepSlide == 0 ? 1 : 0);
    pathIndex = 0;
    // With keepFacing set, ProcessWalk leaves the angle and the walk frame alone. With a given
    // speed the actor turns along its path.
    if (speed == 0) {
        keepFacing = 1;
    } else {
        keepFacing = 0;
        motionFrozen = 1;
    }
}

void CGameActor::OnSlideToCell(int x, int y) {
    if (IsPcJob(GetRenderJob())) {
        if (CGameObject* effect = LaunchEffect(166)) effect->SendMsg(this, 44, 0xFFFF, 243, 100);
        tal::EffectHost& host = tal::GetEffectHost();
        if (CEffect* trail = host.FindOwnerEffect(gid, 1140)) {
            // The trail takes the height the actor has before message 19 moves it.
            float at[3] = {0.0f, pos[1], 0.0f};
            CellCentre(x, y, at[0], at[2]);
            host.SetEffectPosition(trail, at);
        }
    }
    // Walks with 15 per cell and keepSlide 0. The action and frame are set afterwards, because
    // entering kWalk may choose the walk action itself.
    SendMsg(this, 19, x, y, 15, 0);
    SetAction(baseAction, 6, 1);
    curMotion = 7;
    motionFrozen = 1;
}

// An own homunculus loses its windows and status and then goes on to die below. An own mercenary
// returns early, with its state unchanged.
void CGameActor::OnDieAfterDelayed() {
    CGameState& game = GetGameState();
    const int id = static_cast<int>(gid);
    if (game.IsOwnHomun(id)) {
        for (int window : {113, 114}) tal::GetGameStateHost().DeleteWindow(window);
        game.ClearHomunStatus();
    }
    if (game.IsOwnMercenary(id)) {
        for (int window : {125, 126}) tal::GetGameStateHost().DeleteWindow(window);
        game.ClearMercenaryStatus();
        return;
    }
    // Dies at once when nothing is waiting or the actor has a player job. Otherwise the flag
    // records that death is due after the delayed messages.
    if (delayedMsgs.empty() || IsPcJob(GetRenderJob())) {
        SetState(kDead, 1);
        return;
    }
    dieAfterDelayed = 1;
}
