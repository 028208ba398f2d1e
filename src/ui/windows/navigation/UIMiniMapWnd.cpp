/*
 * Runs the mini map window: it fits the map's cells into the picture area, builds the controls and
 * turns incoming messages into button places and stored points. ComputeScale sets the scale and
 * offsets that CellToPixel relies on, so it has to run before a cell is converted. SendMsg sorts
 * control clicks, saved settings and mark updates to their helpers. The position and check boxes
 * are restored from SavedInfo by AttachSavedInfo and written back by StoreInfo.
 */
#include "ui/windows/navigation/UIMiniMapWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UISpriteButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/MiniMapHost.h"
#include "ui/windows/navigation/NaviHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int MemoX = 0;
int MemoY = 0;

namespace tal::minimap {

namespace {
MiniMapHost* g_miniMapHost = nullptr;
}  // namespace

// The pointer may be null, so users test it before each use.
void SetMiniMapHost(MiniMapHost* host) { g_miniMapHost = host; }
MiniMapHost* GetMiniMapHost() { return g_miniMapHost; }

}  // namespace tal::minimap

namespace {

constexpr const char* kMiniMapRecord = "MINIMAPWNDINFO";
constexpr int kMiniMapCheckWidth = 100;
constexpr int kMiniMapCheckHeight = 12;

}  // namespace

UIMiniMapWnd::~UIMiniMapWnd() = default;

std::string UIMiniMapWnd::CurrentMapName() {
    NaviHost* host = CNaviMgr::GetInstance().GetHost();
    // Without a host the name is empty, and OnDraw then leaves out the picture.
    return host ? host->CurrentMapName() : std::string();
}

// Fits the longer side of the map into the area and centres the shorter one. For 128 x 256 cells
// Scale is 512 / 256 = 2 and d is 128 * 0.5 * 2 = 128, so OffsetX becomes 130 while OffsetY stays
// at 19 + 512 = 531.
void UIMiniMapWnd::ComputeScale() {
    int w = 0, h = 0;
    tal::minimap::MiniMapHost* host = tal::minimap::GetMiniMapHost();
    // An unknown or empty size counts as 512 x 512, which gives Scale 1 and rules out a division
    // by zero.
    if (!host || !host->MapCells(w, h) || w <= 0 || h <= 0) w = h = kAreaSide;
    Scale = static_cast<float>(kAreaSide) / static_cast<float>(std::max(w, h));
    OffsetX = kAreaX;
    // This is the bottom edge of the area, because cell rows are counted upwards from it.
    OffsetY = kAreaY + kAreaSide;
    const float d = static_cast<float>(std::abs(w - h)) * 0.5f * Scale;
    if (w < h) OffsetX = d + kAreaX;
    if (w > h) OffsetY = kAreaY + kAreaSide - d;
}

// Cell y grows upwards and pixel y downwards, hence the subtraction; k moves from the mark's
// centre to its top left corner. With Scale 2 and offsets 130 and 531, cell (50, 100) and k 13
// give x = 100 - 13 + 130 = 217 and y = 531 - (200 + 13) = 318.
std::pair<int, int> UIMiniMapWnd::CellToPixel(int cellX, int cellY, int k) const {
    const float px = static_cast<float>(cellX) * Scale - static_cast<float>(k) + OffsetX;
    const float py = OffsetY - (static_cast<float>(cellY) * Scale + static_cast<float>(k));
    // Cells from a packet may be absurd: keep the pixel in the int's range.
    auto clampPixel = [](float v) { return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)); };
    return {clampPixel(px), clampPixel(py)};
}

void UIMiniMapWnd::OnCreate(int, int) {
    // Comes first because the quest marks requested further down are given as cells.
    ComputeScale();
    QuestCheck = static_cast<UICheckBox*>(MakeDefaultCheckBox(kQuestCheckId, kMiniMapCheckWidth, kMiniMapCheckHeight,
                                                              MsgStr(2742).c_str(), 20, height - 19, true,
                                                              MsgStr(2743).c_str()));
    FacilityCheck = static_cast<UICheckBox*>(MakeDefaultCheckBox(kFacilityCheckId, kMiniMapCheckWidth,
                                                                 kMiniMapCheckHeight, MsgStr(2744).c_str(), 120,
                                                                 height - 19, true, MsgStr(2745).c_str()));
    MemberCheck = static_cast<UICheckBox*>(MakeDefaultCheckBox(kMemberCheckId, kMiniMapCheckWidth, kMiniMapCheckHeight,
                                                               MsgStr(2746).c_str(), 220, height - 19, true,
                                                               MsgStr(2747).c_str()));
    MakeCloseButton(MsgStr(2741).c_str());
    MakeBitmapButton(kMemoButtonId, width - 120, height - 23, "minimap\\memo_ready", MsgStr(2748).c_str(), true);
    MakeFacilityButtons();
    // Boss and player buttons start outside the window and wait there for a message with their
    // cell.
    BossButton = static_cast<UIBitmapButton*>(
        MakeBitmapButton(kBossId, kOffScreen, kOffScreen, "minimap\\boss", MsgStr(2749).c_str(), true));
    if (tal::minimap::MiniMapHost* host = tal::minimap::GetMiniMapHost()) host->SendQuestMarks(this);
    MakeMemoButtons();
    ReadMemos();
    auto* player = new UIHeadsprButton;
    // Set before UpdatePlayerSprite is called, which returns at once while this pointer is null.
    PlayerButton = player;
    player->Create(2, 2);
    UpdatePlayerSprite();
    player->Move(kOffScreen, kOffScreen);
    player->SetToolTip(MsgStr(2750).c_str());
    player->windowId = kPlayerId;
    AddChild(player);
}

void UIMiniMapWnd::UpdatePlayerSprite() {
    if (!PlayerButton) return;
    CGameState& state = GetGameState();
    PlayerButton->SetSprite(state.GetOwnHeadSprName());
    PlayerButton->SetActName(state.GetOwnHeadActName());
    if (state.m_looks.own.hairPalette > 0) PlayerButton->SetPaletteName(state.GetOwnHeadPalName());
    const int w = PlayerButton->GetFrameWidth(0, 0), h = PlayerButton->GetFrameHeight(0, 0);
    // Without a sprite the mark still exists, as a dot the messages move.
    if (w > 0 && h > 0)
        PlayerButton->Resize(w, h);
    else
        PlayerButton->Resize(2, 2);
}

void UIMiniMapWnd::OnLBtnDown(int px, int py) {
    // Presses in the top strip, y 0 to 17, keep the frame's own handling. Lower ones go to the
    // memo code and do not reach the base class.
    if (py <= 17) {
        UIFrameWnd::OnLBtnDown(px, py);
        return;
    }
    ClickInMemoMode(px, py);
}

void UIMiniMapWnd::OnMouseShape(int, int) {
    if (CMode* mode = GetModeMgr().GetCurMode()) mode->SetCursorType(MemoMode ? 1 : 0);
}

// The record is kept by pointer, not copied, so it must stay alive while attached. Null detaches
// it, and StoreInfo then writes nothing.
void UIMiniMapWnd::AttachSavedInfo(UIWndInfo* info) {
    SavedInfo = info;
    if (!info) return;
    const UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Runs before Move, so that the position used is the one left after the check against the
    // screen size.
    info->Validate(kMiniMapRecord, windows.m_screenWidth, windows.m_screenHeight);
    Move(info->x, info->y);
    // Each change tells this window, which shows or hides the buttons.
    if (QuestCheck) QuestCheck->SetCheck(info->extra[0] ? 1 : 0);
    if (FacilityCheck) FacilityCheck->SetCheck(info->extra[1] ? 1 : 0);
    if (MemberCheck) MemberCheck->SetCheck(info->extra[2] ? 1 : 0);
}

void UIMiniMapWnd::StoreInfo() {
    if (!SavedInfo) return;
    SavedInfo->x = x;
    SavedInfo->y = y;
    // The position is stored twice; AttachSavedInfo reads back only x and y, not these two slots.
    SavedInfo->extra[3] = x;
    SavedInfo->extra[4] = y;
    SavedInfo->width = width;
    SavedInfo->height = height;
    // A check box that does not exist is stored as ticked.
    SavedInfo->extra[0] = QuestCheck ? QuestCheck->state : 1;
    SavedInfo->extra[1] = FacilityCheck ? FacilityCheck->state : 1;
    SavedInfo->extra[2] = MemberCheck ? MemberCheck->state : 1;
}

int UIMiniMapWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // The int copies suit ids, cells and counts. Message 34 carries a pointer and so uses the
    // uncut a.
    const auto ia = static_cast<int>(a), ib = static_cast<int>(b), ic = static_cast<int>(c), id = static_cast<int>(d);
    switch (msg) {
    case 6:
        OnControl(ia);
        return 0;
    case 34:
        AttachSavedInfo(reinterpret_cast<UIWndInfo*>(a));
        return 0;
    case kMsgPlayerCell:
        PlaceAtCell(PlayerButton, ia, ib, 13);
        Invalidate();
        return 0;
    case kMsgBossCell:
        PlaceAtCell(BossButton, ia, ib, 12);
        Invalidate();
        return 0;
    // The arguments are kind, index, cell x and cell y; the count message below takes kind and
    // count.
    case kMsgMarkPoint:
        SetMarkPoint(ia, ib, ic, id);
        return 0;
    case kMsgMarkCount:
        SetMarkCount(ia, ib);
        return 0;
    case kMsgAddQuest:
        AddQuestButton(ia, ib, ic, id);
        return 0;
    case kMsgClearQuests:
        RemoveQuestButtons();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
