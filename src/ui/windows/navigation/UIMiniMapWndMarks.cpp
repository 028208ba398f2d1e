// The mini map's marks: facility and quest buttons, the member and portal
// points, the notifications of its controls and the navigations they start.
#include "ui/windows/navigation/UIMiniMapWnd.h"

#include "script/CTownInfoMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"

#include <cstdio>

namespace {

constexpr int kMarkWarpKind = 8;
constexpr int kMarkFacilityOffset = 6;
constexpr int kMarkQuestOffset = 6;
// Mini-map navigations: a map cell, by warp service and airship, the window kept hidden.
constexpr int kMarkNaviKind = 0;
constexpr int kMarkNaviOptions = 5;
constexpr int kMarkNaviHidden = 1;
constexpr int kMarkNaviClassId = 1002;

}  // namespace

void UIMiniMapWnd::PlaceAtCell(UIWindow* mark, int cellX, int cellY, int k) {
    if (!mark) return;
    const auto [px, py] = CellToPixel(cellX, cellY, k);
    mark->Move(px, py);
}

// Turns the current map's town entries into marks, reading them by index until one has no icon.
// Warp entries become plain points in MarkPoints, while the rest become buttons listed in
// FacilityButtons, which the facility check box later switches through ShowButtons.
void UIMiniMapWnd::MakeFacilityButtons() {
    const CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
    if (!towns) return;
    const std::string map = CurrentMapName();
    if (map.empty()) return;
    for (int i = 0; i <= kLastFacilityId - kFirstFacilityId; ++i) {
        const CTownInfoMgr::lcTownInfo info = towns->GetTownInfo(map, i);
        if (info.icon.empty()) break;
        if (info.type == kMarkWarpKind) {
            MarkPoints[kWarpKind].push_back(CellToPixel(info.x, info.y, kMarkFacilityOffset));
            continue;
        }
        // The id carries the table index, so a skipped warp leaves a gap instead of shifting later
        // ids. With a warp at index 1, the entry at index 2 still gets kFirstFacilityId + 2, and
        // NavigateToFacility gets 2 back.
        const int id = kFirstFacilityId + i;
        UIBitmapButton* button = AddBitmapButton(*this, id, 0, 0, SamePictures(info.icon), kPressableSize);
        button->SetToolTip(info.name.c_str());
        PlaceAtCell(button, info.x, info.y, kMarkFacilityOffset);
        FacilityButtons[id] = button;
    }
}

// Moves a point that already exists and ignores an unknown kind or index. It does not grow the
// list, so SetMarkCount has to make room first.
void UIMiniMapWnd::SetMarkPoint(int kind, int index, int cellX, int cellY) {
    if (kind < 0 || kind > kWarpKind) return;
    auto& points = MarkPoints[static_cast<size_t>(kind)];
    if (index < 0 || static_cast<size_t>(index) >= points.size()) return;
    points[static_cast<size_t>(index)] = CellToPixel(cellX, cellY, kind == kWarpKind ? 8 : 6);
    Invalidate();
}

void UIMiniMapWnd::SetMarkCount(int kind, int count) {
    if (kind < 0 || kind > kWarpKind || count < 0) return;
    auto& points = MarkPoints[static_cast<size_t>(kind)];
    // The party and the guild are small; a count beyond any of them is a bad message.
    constexpr int kMarkMaxPoints = 4096;
    if (count > kMarkMaxPoints || static_cast<size_t>(count) == points.size()) return;
    // Points below the new count keep their place. Added ones wait off the screen until
    // SetMarkPoint gives them a cell.
    points.resize(static_cast<size_t>(count), {kOffScreen, kOffScreen});
    Invalidate();
}

void UIMiniMapWnd::AddQuestButton(int iconA, int iconB, int cellX, int cellY) {
    // The number of buttons serves as the next free id: the first gets kFirstQuestId, the third
    // kFirstQuestId + 2. This stays unique because RemoveQuestButtons drops the whole set at once;
    // removing a single button would let an id repeat.
    const int id = kFirstQuestId + static_cast<int>(QuestButtons.size());
    char picture[128];
    std::snprintf(picture, sizeof picture, TAL_UI_FOLDER "minimap\\Quest_%d_%d.bmp", iconA, iconB);
    UIBitmapButton* button = AddBitmapButton(*this, id, 0, 0, SamePictures(picture), kPressableSize);
    button->SetToolTip(MsgStr(2752).c_str());
    PlaceAtCell(button, cellX, cellY, kMarkQuestOffset);
    QuestButtons[id] = button;
    QuestPositions[id] = {cellX, cellY};
    Invalidate();
}

void UIMiniMapWnd::RemoveQuestButtons() {
    // The maps hold plain pointers, so the children are removed while the pointers are still
    // listed. Clearing both maps afterwards also restarts the id numbering.
    for (auto& [id, button] : QuestButtons) RemoveChild(button, 1);
    QuestButtons.clear();
    QuestPositions.clear();
    Invalidate();
}

void UIMiniMapWnd::ShowButtons(const std::map<int, UIBitmapButton*>& buttons, bool on) {
    for (const auto& [id, button] : buttons) button->SetEnabled(on);
    Invalidate();
}

// Sorts a control's notification by its id. The quest test has no upper bound and so must stay
// last, or it would catch ids meant for a test after it.
void UIMiniMapWnd::OnControl(int id) {
    if (id == kFacilityCheckId) {
        ShowButtons(FacilityButtons, FacilityCheck && FacilityCheck->state != 0);
    } else if (id == kQuestCheckId) {
        ShowButtons(QuestButtons, QuestCheck && QuestCheck->state != 0);
    } else if (id == kMemberCheckId) {
        // The member box has no buttons to switch, so a redraw is enough.
        Invalidate();
    } else if (id == kCloseId) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
    } else if (id == kMemoButtonId) {
        // Nothing opens yet: ClickInMemoMode uses the mode up at the next click inside the map
        // area.
        MemoMode = true;
    } else if (id >= kFirstMemoId && id < kFirstMemoId + kMemoMarks) {
        AskDeleteMemo(id - kFirstMemoId);
    } else if (id >= kFirstFacilityId && id <= kLastFacilityId) {
        NavigateToFacility(id - kFirstFacilityId);
    } else if (id >= kFirstQuestId) {
        // The lookup drops ids in the open quest range that belong to no quest button.
        if (auto it = QuestPositions.find(id); it != QuestPositions.end())
            NavigateToCell(it->second.first, it->second.second);
    }
}

void UIMiniMapWnd::NavigateToFacility(int index) {
    const CTownInfoMgr* towns = CTownInfoMgr::GetInstance();
    if (!towns) return;
    // The entry is read again by the current map's name, not remembered from the button's
    // creation. An entry without a name starts nothing.
    const CTownInfoMgr::lcTownInfo info = towns->GetTownInfo(CurrentMapName(), index);
    if (info.name.empty()) return;
    NavigateToCell(info.x, info.y);
}

void UIMiniMapWnd::NavigateToCell(int cellX, int cellY) {
    const std::string map = CurrentMapName();
    if (map.empty()) return;
    NaviRequest request;
    request.mapName = map;
    request.kind = kMarkNaviKind;
    request.options = kMarkNaviOptions;
    request.hidden = kMarkNaviHidden;
    request.x = cellX;
    request.y = cellY;
    request.classId = kMarkNaviClassId;
    CNaviMgr::GetInstance().StartNavi(request);
}
