/*
 * Builds short-lived copies of a player character and fades them out by lowering the alpha in
 * their colour word. The shared constructor takes the looks once; afterwards the source is only
 * looked up by serial, for its size flag. Each OnProcess returns false when less than one fade
 * step of colour is left. The kinds differ in when they fade and in how they draw their layers.
 */
#include "actor/CHalluPC.h"

#include "gamestate/AccountLists.h"
#include "gamestate/GameStateHost.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <vector>

CPcCopy::CPcCopy(CPc& s) {
    source = s.serial;
    visible = 1;
    drawShadow = 0;
    motionStartTime = ActorNow();
    SetSex(s.sex);
    SetJob(s.GetRenderJob());
    SetCostumeFlag(s.costumeFlag);
    CopyViewOf(s);
    headPalette = s.headPalette;
    optionBits = s.optionBits;
    headPaletteName = s.headPaletteName;
    std::vector<std::string> names;
    s.GetLayerActNames(names);
    SetLayerActNames(names);
    s.GetLayerSprNames(names);
    SetLayerSprNames(names);
    imfName = s.imfName;
    emblemId = s.GetEmblemId();
    SetGid(s.gid);
    paletteId = s.paletteId;
    paletteName = s.paletteName;
    fadeStep = 0x10000000u;
    // The copies show no headgear or robe.
    robeId = 0;
    // Cleared after CopyViewOf, so that headgear taken over with the view does not stay.
    headBottom = headTop = headMid = 0;
}

// The source may be gone, in which case nothing changes. Once taken over, the flag stays on the
// copy even if the source loses it.
void CPcCopy::FollowSourceSize() {
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = mode ? mode->GetWorld() : nullptr;
    auto* from = dynamic_cast<CRenderObject*>(world ? world->FindBySerial(source) : nullptr);
    if (from && (from->fxFlags & 0x10u)) {
        fxFlags = 0x10u;
        sizeKind = 45;
    }
}

bool CPcCopy::Fade() {
    const uint32_t colour = GetColorWord();
    // The step has bits only in the alpha byte, so the red, green and blue bits survive. From
    // alpha 180 with step 8, 22 calls succeed and leave 4; the 23rd returns false.
    if (colour < fadeStep) return false;
    SetColorWord(colour - fadeStep);
    return true;
}

int64_t CPcCopy::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    switch (msg) {
        case 0:
            SetColor(180, static_cast<int>(p1), static_cast<int>(p2), static_cast<int>(p3));
            fadeStep = 0x08000000u;
            return 0;
        case 1:
            colorA = static_cast<uint8_t>(colorA & static_cast<uint8_t>(p1));
            // p2 is in alpha units per step; 0 would keep Fade returning true for good.
            fadeStep = static_cast<uint32_t>(p2) << 24;
            return 0;
        case 2:
            return 0;
        case 3:
            motionFrozen = 1;
            return 0;
        default:
            return CPc::SendMsg(sender, msg, p1, p2, p3, p4);
    }
}

void CPcCopy::DrawCopy(const Matrix& view, int mode) {
    if (optionBits & (0x2u | 0x4u | 0x40u)) return;
    if (!visible) return;
    tal::WorldHost* host = tal::GetWorldHost();
    CWorld* world = host ? host->GetWorld() : nullptr;
    const CGameObject* player = world ? world->player : nullptr;
    // On service type 4, copies of admin accounts are hidden except from the player they were made
    // from.
    const bool isPlayersCopy = player && player->serial == source;
    if (tal::GetGameStateHost().GetServiceType() == 4 && tal::GetGameStateHost().IsAdminAccount(gid) &&
        !isPlayersCopy)
        return;
    if (state != kDead && state != kSit) DrawShadow(view, zoom);
    if (!shown) {
        UpdateScreenPos(view);
        return;
    }
    if (tal::IsBuiltInOperatorAccount(gid))
        DrawOperatorSprite(view);
    else if (singleSprite)
        DrawSprite(view, false);
    else
        DrawLayers(view, 1, mode);
}

bool CBlurPC::OnProcess() {
    FollowSourceSize();
    return Fade();
}

CHalluPC::CHalluPC(CPc& s) : CPcCopy(s) {
    noPickRecord = 1;
    SetCostumeId(s.costumeId, 1);
    tickCount = 0;
}

bool CHalluPC::OnProcess() {
    FollowSourceSize();
    ++tickCount;
    if (GetColorWord() < fadeStep) return false;
    if (tickCount == 110) LaunchEffect(793);
    // The first step falls on tick 108, then one every fourth tick. From alpha 255 with step 16,
    // the 15th step is on tick 164 and tick 165 ends the copy.
    if (tickCount >= 106 && tickCount % 4 == 0) SetColorWord(GetColorWord() - fadeStep);
    return true;
}

bool CHalluPC2::OnProcess() {
    FollowSourceSize();
    ++tickCount;
    return Fade();
}

int64_t CHalluPC2::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    // The sender's colour is replaced by a fixed one; the shared handler still sets the slower
    // fade.
    if (msg == 0) return CPcCopy::SendMsg(sender, 0, 255, 55, 55);
    return CPcCopy::SendMsg(sender, msg, p1, p2, p3, p4);
}

void CHalluPC2::Render(const Matrix& view) {
    if (optionBits & (0x2u | 0x4u | 0x40u)) return;
    if (visible && shown)
        DrawLayers(view, 1, 1);
    else
        UpdateScreenPos(view);
}
