// The navigation window's drawing: small form, guide, share and search views.
#include "ui/windows/navigation/UINavigationV4Wnd.h"

#include "3dlib/CDCBitmap.h"
#include "3dlib/CTexture.h"
#include "resource/CBitmapRes.h"
#include "app/CMouse.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/controls/text/TextSplit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/navigation/NaviWindowSource.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kNaviDrawWhite = 0xFFFFFF;
constexpr uint32_t kNaviDrawBlack = 0x000000;
constexpr uint32_t kNaviDrawLine = 0xCCCCCC;
constexpr uint32_t kNaviDrawDot = 0xF0F00A;
constexpr uint32_t kNaviDrawCross = 0xFFAA2200;
// This is 266 / 128, so a route coordinate of 64 lands 133 pixels into the 266 pixel preview and
// 128 lands on its far edge.
constexpr float kNaviDrawDotScale = 2.078125f;
constexpr int kNaviDrawPreview = 266;
#define NAVI_DRAW3 TAL_UI_FOLDER "navigation_interface3\\"

CBitmapRes* NaviDrawBitmap(const char* name) { return tal::ui::GetUiBitmap(name); }

}  // namespace

// Stretches the used part of the preview texture over a square, each axis with its own scale. With
// 200 by 100 used pixels and a size of 266 the scales are 1.33 and 2.66.
void UINavigationV4Wnd::DrawNaviPreview(int px, int py, int size) {
    CTexture* texture = source ? source->GetPreviewTexture() : nullptr;
    // The zero checks also protect the divisions below, because the full width and height stand in
    // when no used size is set.
    if (!texture || !canvas || texture->width == 0 || texture->height == 0) return;
    FillBox(px, py, size, size, kNaviDrawBlack);
    const int tw = texture->usedWidth ? static_cast<int>(texture->usedWidth) : static_cast<int>(texture->width);
    const int th = texture->usedHeight ? static_cast<int>(texture->usedHeight) : static_cast<int>(texture->height);
    canvas->DrawTextureScaled(0, 0, width, height, texture, tw, th, static_cast<float>(size) / static_cast<float>(tw),
                              static_cast<float>(size) / static_cast<float>(th), 0xFFFFFFFF, false, px, py, 0, 0);
}

// The simple mode replaces the whole picture, so its branch must return before the frame and title
// bar are drawn. For the full form the body comes first and the chosen view is painted over it.
void UINavigationV4Wnd::OnDraw() {
    ClearDC(kColourKey);
    if (!source) return;
    if (source->GetSimpleMode() == 1) {
        DrawSmallForm();
        return;
    }
    DrawBody(17, 0, nullptr);
    DrawTitleBar(false, MsgStr(2221).c_str());
    DrawButtonBar(0, 0, 1);
    FillBox(0, 43, kFullWidth, 1, kNaviDrawLine);
    DrawBitmap(0, height - 24, NaviDrawBitmap(NAVI_DRAW3 "bg_down.bmp"), true);
    const int view = source->GetWindowView();
    // The guide view needs running guidance as well. Without it a window still set to the guide
    // view is drawn as the search view.
    if (view == kViewGuide && source->GetGuidanceState() == 2) DrawGuideView();
    else if (view == kViewShare) DrawShareView();
    else DrawSearchView();
}

// When the source has no step text, the title and the empty frame are all that is shown.
void UINavigationV4Wnd::DrawSmallForm() {
    DrawRoundBox(0, 0, kSmallWidth, kSmallHeight, kNaviDrawWhite);
    DrawRoundBox(1, 17, 132, 43, kNaviDrawBlack);
    TextOut(3, 3, MsgStr(2221).c_str(), 0, 0, 12, kNaviDrawBlack, false, false);
    const std::string step = source->GetShortStepText();
    if (step.empty()) return;
    DrawBitmap(2, 18, NaviDrawBitmap(NAVI_DRAW3 "ico_destination.bmp"), true);
    TextOut(5, 21, step.c_str(), 0, 0, 12, kNaviDrawWhite, false, false);
    TextOut(5, 40, source->GetShortDestinationText().c_str(), 0, 0, 12, kNaviDrawWhite, false, false);
}

// Layers the route over the preview, so the order counts: map picture, texts, dots, goal icon,
// then the player's icon on top.
void UINavigationV4Wnd::DrawGuideView() {
    FillBox(1, 44, 270, 270, kNaviDrawLine);
    DrawNaviPreview(3, 46, kNaviDrawPreview);
    TextOut(10, 48, source->GetStepMapText().c_str(), 0, 0, 12, kNaviDrawWhite, false, false);
    TextOut(10, 68, source->GetStepText().c_str(), 0, 0, 12, kNaviDrawWhite, false, false);
    const auto dots = source->RoutePoints();
    // The offsets 3 and 46 are the preview's corner. A point at 64, 64 becomes a 2 by 2 dot at
    // 136, 179.
    for (const auto& [dx, dy] : dots)
        FillBox(static_cast<int>(dx * kNaviDrawDotScale + 3), static_cast<int>(dy * kNaviDrawDotScale + 46), 2, 2,
                kNaviDrawDot);
    if (!dots.empty()) {
        // The last route point also gets the destination icon, shifted so that the point lies 8
        // pixels across and 21 down inside the picture. An empty route has no last point, hence
        // the check.
        const int lx = static_cast<int>(dots.back().first * kNaviDrawDotScale + 3);
        const int ly = static_cast<int>(dots.back().second * kNaviDrawDotScale + 46);
        DrawBitmap(lx - 8, ly - 21, NaviDrawBitmap(NAVI_DRAW3 "ico_destination.bmp"), true);
    }
    int cx = 0, cy = 0;
    if (source->PlayerCell(cx, cy)) {
        // Without a goal map the selected map's name is used to place the player's cell.
        CNavi_Map* goal = source->GetGoalMap();
        const std::pair<int, int> at = source->MapCellToSquare(
            goal ? goal->GetName() : source->GetSelectedMapName(), cx, cy, static_cast<float>(kNaviDrawPreview));
        // The shifts join the preview corner with the icon offset that DrawLocationIcon uses: 3 -
        // 9 = -6 and 46 - 17 = 29.
        DrawBitmap(at.first - 6, at.second + 29, NaviDrawBitmap(NAVI_DRAW3 "ico_location.bmp"), true);
    }
    TextOut(10, height - 42, source->GetDestinationText().c_str(), 0, 0, 12, kNaviDrawWhite, false, false);
}

// Shows the map that OnLBtnUp turns clicks on into cells. The preview's corner and size here must
// stay in step with ShareClickToCell, or the shared cell would not be the one under the cross.
void UINavigationV4Wnd::DrawShareView() {
    FillBox(1, 44, 270, 270, kNaviDrawLine);
    DrawNaviPreview(3, 46, kNaviDrawPreview);
    const NaviTarget target = source->GetSelectedTarget();
    if (target.entry) {
        const CNavi_Map* map = source->FindMap(source->GetSelectedMapName());
        const std::string display = map ? map->GetDisplayName() : std::string();
        const std::string name = map ? map->GetName() : std::string();
        DrawTextOutlined(9, 50, display.c_str(), 0, kNaviDrawWhite, kNaviDrawBlack, 0, 11, false, false);
        DrawTextOutlined(9, 65, name.c_str(), 0, kNaviDrawWhite, kNaviDrawBlack, 0, 11, false, false);
    }
    // ShareTarget sets the end time when it opens this view, so the hint shows for kShareHintMs
    // from then on.
    if (tal::platform::TimeGetTime() < shareHintEnd) {
        if (CBitmapRes* back = NaviDrawBitmap(NAVI_DRAW3 "back.bmp"); back && canvas && !back->pixels.empty()) {
            // Stretched and tinted at 0x66: the picture's pixels blended over the map.
            std::vector<uint32_t> tinted(back->pixels);
            // The loop changes a copy, because the bitmap comes from the shared cache and other
            // drawing would otherwise see the new alpha. 0x66 is 102 of 255, or 40 percent.
            for (uint32_t& p : tinted) p = (p & 0x00FFFFFF) | 0x66000000;
            canvas->PutPixelsScaled(12, 272, back->width, back->height, 248, 30, tinted.data(), 0);
        }
        DrawBitmap(18, 277, NaviDrawBitmap(NAVI_DRAW3 "icon_mouse.bmp"), true);
        std::vector<std::string> lines;
        tal::SplitTextToLines(MsgStr(3215).c_str(), lines, 38);
        // Centres the lines on y = 287, the middle of the 30 pixel strip that begins at 272. At 14
        // pixels a line, one line starts at 280 and two start at 273.
        const int top = 287 - 7 * static_cast<int>(lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            DrawTextOutlined(42, top + 14 * static_cast<int>(i), lines[i].c_str(), 0, kNaviDrawWhite, kNaviDrawBlack,
                             0, 11, false, false);
    }
    // The mouse position is in screen coordinates, so the window's own origin is subtracted before
    // it is compared with the preview.
    int mx = GetMouse().GetXPos(), my = GetMouse().GetYPos();
    int ox = 0, oy = 0;
    ToScreen(ox, oy);
    mx -= ox;
    my -= oy;
    // Each line of the cross is tested on its own axis, so a pointer beside the map can still show
    // one of them. The mask drops the high byte, which the other colours here leave at zero.
    if (mx > 3 && mx < 269) FillBox(mx, 46, 2, kNaviDrawPreview, kNaviDrawCross & 0xFFFFFF);
    if (my > 46 && my < 312) FillBox(3, my, kNaviDrawPreview, 2, kNaviDrawCross & 0xFFFFFF);
}

// Kinds 2 and 3 show a figure with a small map in its corner, while other kinds show a larger map
// alone. The small map is drawn after the figure so that it stays on top.
void UINavigationV4Wnd::DrawSearchView() {
    FillBox(138, 44, 1, 270, kNaviDrawLine);
    FillBox(139, 242, 132, 1, kNaviDrawLine);
    DrawBitmap(5, 46, NaviDrawBitmap(NAVI_DRAW3 "bg_dot.bmp"), true);
    const int kind = source->GetSelectedKind();
    CBitmapRes* backdrop = NaviDrawBitmap(TAL_UI_FOLDER "Anibackground.bmp");
    if (kind == 2) {
        DrawTargetFigure(147, 45, 116, 116, backdrop);
        DrawNaviPreview(227, 120, 40);
    } else if (kind == 3) {
        DrawSpriteFrame(source->GetPreviewSprite(), source->GetPreviewAction(), 147, 45, 116, 116, 1500, true,
                        backdrop);
        DrawNaviPreview(227, 120, 40);
    } else {
        DrawNaviPreview(155, 60, 100);
    }
    // The preview mode is the page key, so only labels made for that page appear. They come last
    // and lie over the pictures.
    DrawLabels(source->GetPreviewMode());
}
