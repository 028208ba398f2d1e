// The game mode's input step: the windows take the mouse first; a left press
// they leave goes to the object under the pointer through the pick tree, and
// otherwise to the ground cell under it, as orders to the local player.
#include "3dlib/renderer/CRenderer.h"
#include "actor/CGameActor.h"
#include "actor/CPlayer.h"
#include "app/CMouse.h"
#include "gamestate/CGameState.h"
#include "gamestate/CharacterQueries.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CActorPickNode.h"
#include "world/CQuadTreeNode.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <cmath>
#include <cstdint>

namespace {

// The pick record's object word: what registered it.
constexpr int32_t kPickedItem = 1;
constexpr int32_t kPickedSkillUnit = 2;

// Ticks the ground marker stays after a click.
constexpr int kGroundCursorTicks = 60;

// The direction component below which the scene query takes a ray as
// parallel to an axis.
constexpr float kAxisTilt = 0.00001f;

}  // namespace

void CGameMode::ProcessInput() {
    if (!world) return;
    // Windows first; what they leave goes to the objects, then the ground.
    const int overWindow = UIWindowMgr::GetInstance().ProcessInput();
    pointerOverWindow_ = overWindow == 1;
    CMouse& mouse = GetMouse();
    const int left = mouse.GetLBtn();
    CPlayer* player = world->GetPlayer();
    if (left == CMouse::kReleased) {
        ReleaseDrag(mouse.GetXPos(), mouse.GetYPos());
        // Only a press the world took holds an attack; a button's release is the window's.
        if (worldPress != kNoPress && player) player->SendMsg(nullptr, 15);
        worldPress = kNoPress;
    }
    if (overWindow == 1) return;
    if (mouse.GetRBtn() == CMouse::kPressed) {
        // A right press lets an aimed skill go before anything else.
        // Else another player's figure offers its menu.
        if (skillTargeting != 0)
            CancelSkillAim();
        else if (!OpenPlayerMenuAt(mouse.GetXPos(), mouse.GetYPos()))
            UseShortcutByMouse();
    }
    ProcessZoomInput(mouse.GetWheel());
    if (!player) return;
    const int x = mouse.GetXPos(), y = mouse.GetYPos();
    int cellX = 0, cellY = 0;
    if (left == CMouse::kHeld && worldPress == kGroundPress) {
        // Holding the button walks on toward the pointer; the player's
        // request gate keeps the pace, and the cell it already walks to is
        // not asked for again.
        if (PickCell(x, y, cellX, cellY) && (cellX != player->cellX || cellY != player->cellY))
            player->SendMsg(nullptr, 17, cellX, cellY);
        return;
    }
    if (left != CMouse::kPressed && left != CMouse::kDoubleClick) return;
    worldPress = kNoPress;
    if (left == CMouse::kPressed && PlaceShopByClick(x, y)) return;
    if (AimSkillAt(*player, x, y)) return;
    if (ReportByClick(x, y)) return;
    if (const PickEntry* picked = GetActorPickRoot().FindAt(static_cast<float>(x), static_cast<float>(y));
        picked && OrderOnPicked(*player, *picked))
        return;
    if (!PickCell(x, y, cellX, cellY)) return;
    worldPress = kGroundPress;
    player->SendMsg(nullptr, 17, cellX, cellY);
    UIWindowMgr::GetInstance().AutoMinimizeNavigation();
    float at[2] = {};
    if (CellToWorld(cellX, cellY, at[0], at[1])) {
        ShowGroundCursor(at[0], at[1], false);
        HideGroundCursor(kGroundCursorTicks);
    }
}

void CGameMode::UseShortcutByMouse() {
    constexpr int kSlotColumn = 8, kSlotRow = 0, kSkill2036 = 2036, kVarSkill2036Count = 4;
    CGameState& state = GetGameState();
    if (state.m_mouseUsesShortcut != 1) return;
    UIWindow* bar = UIWindowMgr::GetInstance().GetWindow(36);
    const int record = state.GetShortcutSlotIndex(kSlotColumn, state.GetKeyedOption(10));
    const ShortcutSlot slot = state.GetShortcutSlot(state.GetKeyedOption(10), record);
    if (slot.kind != 0 && slot.id == kSkill2036)
        state.SetKeyedOption(kVarSkill2036Count, state.GetKeyedOption(kVarSkill2036Count) + 1, 0);
    else
        state.FlushInstantVar1();
    if (bar) bar->SendMsg(nullptr, 41, kSlotColumn, kSlotRow);
}

bool CGameMode::OrderOnPicked(CPlayer& player, const PickEntry& picked) {
    // A press holds an attack until its release (message 15).
    constexpr int64_t kHold = 1;
    switch (picked.flags[0]) {
        case kPickedItem:
            player.SendMsg(nullptr, 18, picked.gid);
            worldPress = kObjectPress;
            return true;
        case kPickedSkillUnit: {
            // Cursor mode, skill id, a word, level: all 0, a plain attack.
            static const int32_t kPlainAttack[4] = {};
            player.SendMsg(nullptr, 103, picked.gid, reinterpret_cast<intptr_t>(kPlainAttack), kHold);
            worldPress = kObjectPress;
            return true;
        }
        case 0:
            // The player's own figure stands on the ground it covers.
            if (picked.gid == GetGameState().m_identity.accountId) return false;
            if (!IsMonsterJob(picked.kind)) {
                // A gate is an unseen townsman that works when walked onto:
                // its own cell is where the click goes.
                if (CGameState::IsNpcClass(picked.kind) && !tal::IsVisibleNpcJob(picked.kind)) {
                    if (const CGameActor* gate = world ? world->GetActorByAID(picked.gid) : nullptr) {
                        player.SendMsg(nullptr, 17, gate->cellX, gate->cellY);
                        worldPress = kObjectPress;
                    }
                    return true;
                }
                // Townsfolk talk when clicked; other players only take the click.
                if (CGameState::IsNpcClass(picked.kind)) TalkToNpc(picked.gid);
                return true;
            }
            player.SendMsg(nullptr, 10, picked.gid, kHold);
            worldPress = kObjectPress;
            return true;
        default:
            // Companions, like townsfolk and other players, take the click
            // without an order, so that the player does not walk onto them.
            return true;
    }
}

bool CGameMode::PickCell(int screenX, int screenY, int& cellX, int& cellY) {
    if (!world || !g_renderer || !view || !world->sceneRoot.children[0]) return false;
    const Vector3 eye = view->invViewMatrix.TransformPoint({0.0f, 0.0f, 0.0f});
    const float origin[3] = {eye.x, eye.y, eye.z};
    Ray ray;
    g_renderer->ScreenToRay(screenX, screenY, origin, view->invViewMatrix, &ray);
    // The query takes a ray along an axis as passing through only the middle
    // of each box's slab, which would lose the screen's column through the
    // camera (and the row of a level camera); a tilt too small to see keeps
    // every box's full slab.
    for (float* component : {&ray.direction.x, &ray.direction.y, &ray.direction.z})
        if (std::fabs(*component) <= kAxisTilt) *component = std::copysign(2.0f * kAxisTilt, *component);
    SceneRayQuery query;
    query.Run(ray, world->sceneRoot);
    return query.FindAttrCell(cellX, cellY);
}
