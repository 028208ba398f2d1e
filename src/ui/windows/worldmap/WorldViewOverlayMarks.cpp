// The marks of the world view's overlay: the navigation's route, the party's
// places and the dungeon fields joined to their first maps.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenQuads.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/NaviTables.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "ui/windows/worldmap/UITaMapWnd.h"

#include <array>
#include <string>

namespace {

constexpr const char* kMarksRouteLine = TAL_UI_FOLDER "worldview_interface\\wv_Airf2.bmp";
constexpr const char* kMarksRouteEnd = TAL_UI_FOLDER "worldview_interface\\wv_End.bmp";
constexpr const char* kMarksFace = TAL_UI_FOLDER "worldview_interface\\wv_face.bmp";
constexpr const char* kMarksOwnFace = TAL_UI_FOLDER "worldview_interface\\wv_face1.bmp";
constexpr const char* kMarksDungeonField = TAL_UI_FOLDER "worldview_interface\\wv_dunPos.bmp";
constexpr const char* kMarksDungeonMap = TAL_UI_FOLDER "worldview_interface\\wv_dunSelect.bmp";
constexpr uint32_t kMarksRouteLineColour = 0x99FFFFFF;
constexpr uint32_t kMarksRouteEndColour = 0xCCFFFFFF;
constexpr uint32_t kMarksFaceColour = 0xEEFFFFFF;
constexpr float kMarksRouteHalfWidth = 5.0f;
constexpr float kMarksDungeonHalfWidth = 1.0f;

CTexture* MarksTexture(const char* name, uint8_t fullSize) {
    return CTexMgr::GetInstance().GetTexture(name, 0, fullSize);
}

struct MarksCentre {
    float x, y;
};

// Works from edges, not from a size, and halves in float, so left 10 and right 21 give an x of
// 15.5.
MarksCentre CentreOf(int left, int top, int right, int bottom) {
    return {static_cast<float>(left) + static_cast<float>(right - left) * 0.5f,
            static_cast<float>(top) + static_cast<float>(bottom - top) * 0.5f};
}

MarksCentre CentreOf(const std::array<int, 4>& r) { return CentreOf(r[0], r[1], r[2], r[3]); }

// The map the navigation's route ends on, "....rsw"; empty without a route.
std::string MarksGoalMapName() {
    // The suffix is added so that the result compares directly with a route mark's Name. Without a
    // goal the result is empty, and DrawRouteMarks turns down empty mark names before it compares.
    const CNavi_Map* goal = CNaviMgr::GetInstance().GetGoalMap();
    return goal ? goal->GetName() + ".rsw" : std::string();
}

}  // namespace

// Walks the marks in route order. Each mark issues its box and then the line back to its
// predecessor, so both boxes of a line are issued before the line itself, and the goal's flag
// comes last.
void UITaMapWnd::DrawRouteMarks() {
    const CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    const int n = view.GetRouteMarkCount();
    for (int i = 0; i < n; ++i) {
        const std::array<int, 4>* r = view.GetRouteMarkRect(i, true);
        // A mark without a rectangle leaves a gap in the route: the next mark looks up this same
        // index as its predecessor, finds nothing and draws no line, rather than joining up across
        // the gap.
        if (!r) continue;
        const auto [left, top, right, bottom] = *r;
        // Inset by one pixel on each side: left 10 and right 30 give a box that starts at 11 and
        // is 18 wide.
        DrawScreenBox(left + 1, top + 1, right - left - 2, bottom - top - 2, view.RouteColor);
        if (i > 0) {
            if (const std::array<int, 4>* p = view.GetRouteMarkRect(i - 1, true)) {
                const MarksCentre from = CentreOf(*p), to = CentreOf(*r);
                DrawScreenLine(from.x, from.y, to.x, to.y, kMarksRouteHalfWidth, MarksTexture(kMarksRouteLine, 0),
                               kMarksRouteLineColour);
            }
        }
        if (i != n - 1) continue;
        const CWorldViewMgr::lcMark* last = view.GetRouteMark(n - 1, true);
        // The flag belongs to the goal's map, not simply to the end of the list. A route whose
        // last mark has another name, or none, ends without a flag.
        if (!last || last->Name.empty() || last->Name != MarksGoalMapName()) continue;
        CTexture* flag = MarksTexture(kMarksRouteEnd, 0);
        const auto w = static_cast<float>(flag->usedWidth), h = static_cast<float>(flag->usedHeight);
        // The flag's lower right corner on the mark's centre.
        const int x = static_cast<int>(static_cast<float>(left + 1) + static_cast<float>(right - left - 2) * 0.5f - w);
        // With top 10, bottom 30 and a flag 16 high this is 11 + 9 - 16 = 4, so the flag's lower
        // edge falls on 20, the middle of the mark.
        const int y = static_cast<int>(static_cast<float>(top + 1) + static_cast<float>(bottom - top - 2) * 0.5f - h);
        DrawScreenTextureI(x, y, static_cast<int>(flag->usedWidth), static_cast<int>(flag->usedHeight),
                           kMarksRouteEndColour, flag);
    }
}

void UITaMapWnd::DrawPartyMarks() {
    const CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    const std::string here = ModeMapName();
    // Half the icon's side: screen class 0 gives 8 and an icon of 16 by 16, class 1 gives 10 and
    // an icon of 20 by 20.
    const int a = 2 * view.ScreenClass + 8;
    for (const CWorldViewMgr::lcMark& mark : PartyMarks) {
        if (mark.World != view.CurrentWorld) continue;
        const auto [left, top, right, bottom] = mark.MapRect;
        // The test for an empty name keeps a nameless mark from matching when there is no current
        // map name.
        CTexture* icon = MarksTexture(!here.empty() && mark.Name == here ? kMarksOwnFace : kMarksFace, 0);
        // Half the icon's side is taken off the middle of the rectangle. Left 40, right 60 and a =
        // 8 give 42, so the icon spans 42 to 58 around 50.
        const int x = static_cast<int>(static_cast<float>(left - a) + static_cast<float>(right - left) * 0.5f);
        const int y = static_cast<int>(static_cast<float>(top - a) + static_cast<float>(bottom - top) * 0.5f);
        DrawScreenTextureI(x, y, 2 * a, 2 * a, kMarksFaceColour, icon);
    }
}

void UITaMapWnd::DrawDungeons() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    const CWorldViewMgr::lcWorld* world = view.GetCurrentWorld();
    if (!world) return;
    CTexture* fieldIcon = MarksTexture(kMarksDungeonField, 1);
    CTexture* mapIcon = MarksTexture(kMarksDungeonMap, 1);
    // Keeps the select colour's red, green and blue but forces full alpha, so 0x80112233 becomes
    // 0xFF112233.
    const uint32_t lineHover = 0xFF000000u | (view.DungeonSelectColor & 0x00FFFFFFu);
    for (const auto& field : world->Fields) {
        if (!field || field->Id >= 100) continue;
        const std::array<int, 4> fieldRect{field->Left, field->Top, field->Right, field->Bottom};
        // A field without a first map has nothing to be joined to. It gets the map icon on its own
        // rectangle and no line, and its hover test uses the field's rectangle instead of a map's.
        if (field->Maps.empty() || !field->Maps.front()) {
            const bool hovered = HoverMap && HoverMap->MapRect == fieldRect;
            DrawScreenTextureI(field->Left, field->Top, field->Right - field->Left, field->Bottom - field->Top,
                               hovered ? 0xFFFFFFFF : view.DungeonIconColor, mapIcon);
            continue;
        }
        const CWorldViewMgr::lcMap& m = *field->Maps.front();
        const std::array<int, 4> mapRect{m.Left, m.Top, m.Right, m.Bottom};
        // Hovering is decided by equal rectangles, not by equal pointers. Only the map's rectangle
        // counts here, and the result lights up the line and both icons together.
        const bool hovered = HoverMap && HoverMap->MapRect == mapRect;
        const MarksCentre from = CentreOf(mapRect), to = CentreOf(fieldRect);
        DrawScreenLine(from.x, from.y, to.x, to.y + 1.0f, kMarksDungeonHalfWidth, &DefaultTexture,
                       hovered ? lineHover : view.DungeonLineColor);
        const uint32_t iconColour = hovered ? 0xFFFFFFFF : view.DungeonIconColor;
        DrawScreenTextureI(field->Left, field->Top, field->Right - field->Left, field->Bottom - field->Top, iconColour,
                           fieldIcon);
        DrawScreenTextureI(m.Left, m.Top, m.Right - m.Left, m.Bottom - m.Top, iconColour, mapIcon);
    }
}
