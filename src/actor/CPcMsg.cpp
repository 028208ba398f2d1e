// The player character's messages: appearing with its looks (the older and
// the newer record forms), the gauge under the character, the looks
// refresh, the head-direction frame and two stored values. Every other
// message goes to the actor's handler.
#include "actor/CPc.h"

#include "actor/ActorHelpers.h"
#include "gamestate/CGameState.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindowMgr.h"
#include "3dlib/renderer/CRenderer.h"

// Carries out the messages a player character handles itself and passes the rest to CGameActor.
// SendMsg picks the record type by message number, and OnPcStand and OnPcWalk unpack its words
// into looks, state words, emblem and movement. In both, the job word is first turned into the
// mounted job, because the looks calls after it read that word. The remaining cases manage the
// gauge window, a head frame and a rebuild of the current looks.
void CPc::OnPcStand(const StandRecord& r, int64_t msg, int64_t style) {
    auto w = r.words;
    const bool newer = msg == 124 || msg == 121;
    const bool isNew = msg == 4 || msg == 121;
    if (newer) costumeId = w[30];
    // Messages 3 and 124 leave the gid and the move speed as they were; 4 and 121 set both.
    if (isNew) SetGid(static_cast<uint32_t>(w[0]));
    PlaceStanding(r);
    headDir = w[23];
    if (isNew) moveSpeed = w[6];
    w[1] = GetMountedJob(w[1], static_cast<uint32_t>(w[16]));
    if (newer) {
        SetLooks2(w[1], w[2], w[9], w[10], w[11], w[12], w[19], w[20], w[21], w[22], w[16]);
        SetRobe(w[28], 0);
    } else {
        // The older form passes w[18] among the looks, where the newer form passes w[16] at the
        // end instead.
        SetLooks(w[1], w[2], w[9], w[10], w[11], w[12], w[19], w[20], w[18], w[21], w[22]);
    }
    SetStateWords(w[14], w[16], w[15], 0);
    spawnWordD = w[17];
    SetEmblem(w[24], w[25]);
    SetExtraLook(w[26], w[27]);
    if (newer) entryExtra = w[29];
    // 1 means dead and 2 sitting; any other value counts as standing.
    SetState(w[13] == 1 ? kDead : w[13] == 2 ? kSit : kStand, 1);
    if (!isNew) return;
    if (style == 2 && !(w[16] & 0x40)) LaunchEffect(344);
    ShowPartyMarker(static_cast<uint32_t>(w[0]));
}

void CPc::OnPcWalk(const WalkRecord& r, int64_t msg) {
    auto w = r.words;
    const bool newer = msg == 122 || msg == 123;
    const bool isNew = msg == 6 || msg == 122;
    // Message 6 is the one walk form whose w[30] and w[31] are not read.
    if (newer || msg == 5) costumeId = w[31];
    SetGid(static_cast<uint32_t>(w[0]));
    moveSpeed = w[10];
    pathStartTime = static_cast<uint32_t>(w[3]);
    headDir = 0;
    w[1] = GetMountedJob(w[1], static_cast<uint32_t>(w[17]));
    if (newer) {
        SetLooks2(w[1], w[2], w[11], w[12], w[13], w[14], w[20], w[21], w[22], w[23], w[17]);
        SetRobe(w[29], 0);
    } else {
        SetLooks(w[1], w[2], w[11], w[12], w[13], w[14], w[20], w[21], w[19], w[22], w[23]);
    }
    SetStateWords(w[15], w[17], w[16], 0);
    spawnWordD = w[18];
    SetEmblem(w[25], w[26]);
    SetExtraLook(w[27], w[28]);
    WalkAlongRecord(r, isNew);
    ShowPartyMarker(static_cast<uint32_t>(w[0]));
    if (msg != 6) entryExtra = w[30];
    // Stored again after the looks and the walk, so w[31] is the final value whatever the calls in
    // between do.
    if (msg == 123) costumeId = w[31];
}

int64_t CPc::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    if (msg < 3 || msg > 136) return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
    switch (msg) {
        case 3:
        case 4:
        case 121:
        case 124:
            // When no record comes back the message is dropped, yet still counts as handled.
            if (const auto* record = RecordOf<StandRecord>(p1)) OnPcStand(*record, msg, p2);
            return 0;
        case 5:
        case 6:
        case 122:
        case 123:
            if (const auto* record = RecordOf<WalkRecord>(p1)) OnPcWalk(*record, msg);
            return 0;
        case 34: {
            // The window is created on the first gauge message and reused until message 35 removes
            // it.
            if (!pcGaugeWnd) {
                pcGaugeWnd = new UIPcGage;
                pcGaugeWnd->Create(60, 5);
                UIWindowMgr::GetInstance().AddWorldWindow(pcGaugeWnd);
            }
            pcGaugeWnd->SetValue(static_cast<int>(p1), static_cast<int>(p2));
            pcGaugeWnd->SetValue2(0, 0);
            // 30 is half the gauge's width of 60, which centres it on screenX.
            pcGaugeWnd->Move(screenX - 30, screenY + tal::ScaleToScreenHeight(12));
            return 0;
        }
        case 35:
            if (pcGaugeWnd) {
                UIWindowMgr::GetInstance().RemoveWindow(pcGaugeWnd);
                // Cleared so that the next gauge message creates a new window instead of using the
                // removed one.
                pcGaugeWnd = nullptr;
            }
            return 0;
        case 77:
            return 0;
        case 100:
            // Just in these two states does the value go into curMotion; in the others it would
            // disturb the running animation.
            if (state == kStand || state == kSit) curMotion = static_cast<int32_t>(p1);
            return 0;
        case 105:
        case 106:
        case 136: {
            SetBodyJob(GetRenderJob());
            UpdateImf();
            const uint64_t pair = static_cast<uint64_t>(GetWeaponPair());
            // One unsigned comparison tests for 1 to 104. A pair of 0 wraps to a huge number when
            // 1 is subtracted, and so takes the SetWeapon branch, as negative values do.
            if (pair - 1 <= 103)
                SetWeaponView(weaponId, leftHandId);
            else
                SetWeapon(weaponId, leftHandId);
            SetShield(shieldId);
            UpdateHeadPalette();
            UpdateBodyPalette();
            return 0;
        }
        case 114:
            // The order is crossed: p1 goes to param114B and p2 to param114A.
            param114B = static_cast<int32_t>(p1);
            param114A = static_cast<int32_t>(p2);
            return 0;
        default:
            return CGameActor::SendMsg(sender, msg, p1, p2, p3, p4);
    }
}
