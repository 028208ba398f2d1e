/*
 * Turns a ground-item record into a sprite on the map and keeps it moving, drawn and clickable.
 * Message 4 places it, names its sprite files and starts its clock. From then on each step reads
 * the blink and the drop from the time since that start, not from the step before, so uneven steps
 * do not change the path. Height grows downward, so the ground is the largest y the fall may
 * reach.
 */
#include "actor/CItem.h"

#include "3dlib/renderer/CRenderer.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "script/CItemInfoMgr.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "world/CActorPickNode.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Grades count from 1, so grade 1 launches 1187 and grade 5 launches 1191.
constexpr int kFirstGradeEffect = 1186;

}  // namespace

CItem::CItem() {
    drawShadow = 1;
    pickable = 1;
    zoom = 1.0f;
    overrideColor = 0xFFFFFF00u;
}

int64_t CItem::SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) {
    if (msg == 4) {
        if (const auto* record = reinterpret_cast<const GroundItemRecord*>(static_cast<intptr_t>(p1))) Appear(*record);
        return 0;
    }
    return CAbleToMakeEffect::SendMsg(sender, msg, p1, p2, p3, p4);
}

void CItem::Appear(const GroundItemRecord& r) {
    // The text may fill all 32 characters without a closing zero, so its length is bounded by the
    // array.
    const std::string idText(r.idText.data(), strnlen(r.idText.data(), r.idText.size()));
    itemGid = r.groundId;
    itemName = idText;
    tal::WorldHost* mode = tal::GetWorldHost();
    CWorld* world = tal::CurrentWorld();
    if (mode) mode->CellSubToWorld(r.cellX, r.cellY, r.subX, r.subY, pos[0], pos[2]);
    const float ground = world ? world->GetHeight(pos[0], pos[2]) : 0.0f;
    pos[1] = ground;
    falling = r.fall ? 1 : 0;
    if (falling) {
        fallSpeed = -0.6f;
        pos[1] -= 15.0f;
    }
    fallStartY = pos[1];

    const std::string path = CGameState::GetItemSprPath(idText, r.identified != 0);
    SetSprName(path + ".spr");
    SetActName(path + ".act");

    itemId = static_cast<int32_t>(std::strtol(idText.c_str(), nullptr, 10));
    itemExtra = static_cast<int16_t>(r.extra);
    // Keeps the low 16 bits: an id of 70000 becomes 4464 here, while itemId holds it whole.
    itemIdShort = static_cast<uint16_t>(itemId);
    identified = r.identified;

    ItemInfo info;
    info.itemId = idText;
    info.identified = r.identified;
    itemName = tal::FormatMessageText(MsgStr(183), {info.GetDisplayName(), r.amount});
    motionStartTime = ActorNow();

    if (!r.dropEffects) return;
    // Effects sit on the ground even while the item is still 15 units up.
    const float at[3] = {pos[0], ground, pos[2]};
    std::vector<int> ids;
    const CItemInfoMgr* table = CItemInfoMgr::GetInstance();
    if (const int drop = table ? table->GetEffectId(itemId) : -1; drop >= 0) ids.push_back(drop);
    if (r.grade >= 1 && r.grade <= 5) ids.push_back(kFirstGradeEffect + r.grade);
    tal::EffectHost& host = tal::GetEffectHost();
    for (int id : ids) {
        // The host gets each effect first; only if it declines does the item launch it itself and
        // have it placed.
        if (host.LaunchEffect(r.groundId, id, at, 0, -1, false)) continue;
        if (CGameObject* effect = LaunchEffect(id)) host.SetTalEffectPosition(effect, at);
    }
}

bool CItem::OnProcess() {
    const double t = static_cast<double>(ActorNow() - motionStartTime) / kFrameMs;
    // On for the last 2 of every 92 frames, counted from the item's appearance.
    useOverrideColor = static_cast<int64_t>(t) % 92 >= 90 ? 1 : 0;
    if (falling) {
        const float frames = static_cast<float>(t);
        // Rises about one unit until frame 3.6, then drops; from 15 units up it lands after about
        // 17.5 frames.
        pos[1] = (0.083f * frames + fallSpeed) * frames + fallStartY;
        CWorld* world = tal::CurrentWorld();
        const float ground = world ? world->GetHeight(pos[0], pos[2]) : 0.0f;
        if (pos[1] > ground) {
            pos[1] = ground;
            falling = 0;
        }
    }
    return true;
}

void CItem::Render(const Matrix& view) {
    if (!visible) return;
    DrawShadow(view, zoom * 0.4f);
    DrawSprite(view, false);
}

void CItem::AddToPickTree(const ScreenBox& box, float x, float y) {
    if (!pickable) return;
    // Worked out at the first call and kept: a width ratio of 1.5 then gives 51.
    static const int minimum = static_cast<int>((g_renderer ? g_renderer->GetWidthRatio() : 1.0f) * 34.0f);
    PickEntry entry;
    entry.x1 = std::min(box.left, box.right);
    entry.y1 = box.top;
    entry.x2 = std::max(box.left, box.right);
    entry.y2 = box.bottom;
    entry.nearDepth = entry.farDepth = box.depth + 300.0f;
    entry.gid = itemGid;
    entry.kind = kPickKind;
    entry.flags[0] = 1;
    entry.flags[1] = 0;
    entry.GrowToMinimum(minimum);
    GetActorPickRoot().AddObject(entry);
    SetScreenPos(x, y);
}
