// The map under the mouse: its record, its frames, and the preview with its
// names beside it.
#include "ui/windows/worldmap/UITaMapWnd.h"

#include "3dlib/CTexMgr.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

// Mouse movement is turned into hover records here, and the records into frames, a title and a
// preview box. OnMouseMove picks the party mark under the mouse, then UpdateHoverMap rebuilds
// HoverMap from the current world's hit test. DrawHoverInfo later reads HoverMap and leaves
// PreviewBox and PreviewTexture behind. DrawPartyNames and DrawWorldView work from those two, so
// both depend on DrawHoverInfo having run for the hovered map.
constexpr int kHoverPreviewSide = 130;
// The room a preview needs beside its map: the side of 130 plus the gap of 10. Change the three
// together.
constexpr int kHoverPreviewReach = 140;
constexpr int kHoverPreviewGap = 10;
constexpr int kHoverTextSize = 12;
constexpr uint32_t kHoverNameColour = 0x00FFFFFF;
constexpr uint32_t kHoverNameOutline = 0x005C5C5C;
constexpr uint32_t kHoverTitleColour = 0x0000D2FF;
constexpr int kHoverDungeonIdLimit = 100;

// The comparison is strict on all four sides, so a point on an edge is outside and a rectangle one
// pixel wide, such as 10 to 11, contains nothing.
bool HoverInside(const std::array<int, 4>& r, int x, int y) {
    return r[0] < x && x < r[2] && r[1] < y && y < r[3];
}

}  // namespace

void UITaMapWnd::OnMouseMove(int x, int y) {
    // While this window holds the mouse capture, the hover records and the last position stay as
    // they were.
    if (UIWindowMgr::GetInstance().GetCapture() == this) return;
    if (x == LastMouseX && y == LastMouseY) return;
    LastMouseX = x;
    LastMouseY = y;
    const int current = CWorldViewMgr::GetInstance().CurrentWorld;
    // Points into an element of PartyMarks, so it must be dropped whenever that container is
    // emptied or rebuilt.
    HoverPartyMark = nullptr;
    for (CWorldViewMgr::lcMark& mark : PartyMarks) {
        if (mark.World == current && HoverInside(mark.MapRect, x, y)) {
            HoverPartyMark = &mark;
            break;
        }
    }
    Invalidate();
    UpdateHoverMap(x, y);
}

void UITaMapWnd::UpdateHoverMap(int x, int y) {
    // Dropped first, so that each early return below leaves no hovered map.
    HoverMap.reset();
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    const CWorldViewMgr::lcWorld* world = view.GetCurrentWorld();
    if (!world) return;
    int fieldIndex = -1;
    const CWorldViewMgr::lcMap* map = world->HitTestMap(x, y, fieldIndex);
    // The range is checked on the signed index, because -1 cast to size_t would become a huge one.
    if (!map || fieldIndex < 0 || fieldIndex >= static_cast<int>(world->Fields.size())) return;
    const CWorldViewMgr::lcField& field = *world->Fields[static_cast<size_t>(fieldIndex)];
    auto mark = std::make_unique<CWorldViewMgr::lcMark>();
    mark->World = view.CurrentWorld;
    mark->Field = field.Id;
    mark->FieldRect = {field.Left, field.Top, field.Right, field.Bottom};
    mark->Name = map->Name;
    mark->MapRect = {map->Left, map->Top, map->Right, map->Bottom};
    HoverMap = std::move(mark);
    Invalidate();
}

// In a window 800 by 600, a map at {600, 100, 640, 140} gets {650, 110, 780, 240}, since 640 + 140
// still fits. With a right edge of 700 the box goes to the left, ending 10 before the map. With a
// top of 500 it is moved up to 470, so that it ends on the window's lower edge.
std::array<int, 4> UITaMapWnd::PreviewBoxFor(const std::array<int, 4>& mapRect, int w, int h) {
    const int px = mapRect[2] + kHoverPreviewReach <= w ? mapRect[2] + kHoverPreviewGap : mapRect[0] - kHoverPreviewReach;
    const int py = mapRect[1] + kHoverPreviewReach <= h ? mapRect[1] + kHoverPreviewGap : h - kHoverPreviewSide;
    return {px, py, px + kHoverPreviewSide, py + kHoverPreviewSide};
}

void UITaMapWnd::DrawHoverInfo() {
    if (!HoverMap) return;
    const CWorldViewMgr::lcMark& hover = *HoverMap;
    const uint32_t frame = CWorldViewMgr::GetInstance().DungeonSelectTextColor & 0x00FFFFFF;
    const auto frameAround = [&](const std::array<int, 4>& r) {
        DrawRoundBoxFrame(r[0], r[1], r[2] - r[0], r[3] - r[1], frame);
    };
    // Fields with an id below the limit get a frame of their own around the map's frame.
    if (hover.Field < kHoverDungeonIdLimit) frameAround(hover.FieldRect);
    frameAround(hover.MapRect);

    const std::array<int, 4> box = PreviewBoxFor(hover.MapRect, width, height);
    // Kept after drawing: DrawPartyNames places its box beside it, and DrawWorldView puts the
    // picture there.
    PreviewBox = std::make_unique<std::array<int, 4>>(box);
    const int x = box[0], y = box[1];
    FillBox(x, y, kHoverPreviewSide, kHoverPreviewSide, kColourKey);

    // Cuts the four characters of the extension, so "skyhold.rsw" gives "skyhold". The length test
    // keeps the unsigned subtraction from wrapping on a shorter name.
    const std::string stem = hover.Name.size() >= 4 ? hover.Name.substr(0, hover.Name.size() - 4) : std::string();
    DrawTextOutlined(x + 3, y + 115, stem.c_str(), 0, kHoverNameColour, kHoverNameOutline, 0, kHoverTextSize, true,
                     false);
    const std::string picture = std::string(TAL_UI_FOLDER "map\\") + stem + ".bmp";
    PreviewTexture = CTexMgr::GetInstance().GetTexture(picture.c_str(), 0, 1);
    const std::string title = GetGameState().GetMapInfoByName(hover.Name);
    DrawTextOutlined(x + 3, y + 3, title.c_str(), 0, kHoverTitleColour, 0, 0, kHoverTextSize, true, false);
}
