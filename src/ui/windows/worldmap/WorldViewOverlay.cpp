// The world view under the world map's canvas, queued as screen quads once
// a frame by the window manager's draw pass: the continent, the marks, the
// party's places, the dungeons, the hovered map with its preview, and the
// warp-service arrows and airship routes of the hovered map.
#include "3dlib/CTexMgr.h"
#include "3dlib/CTexture.h"
#include "3dlib/ScreenQuads.h"
#include "platform/Clock.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "ui/windows/worldmap/UITaMapWnd.h"
#include "ui/windows/worldmap/WarpServiceRoutes.h"

#include <cstdint>
#include <string>

namespace {

// The title strip above the picture.
constexpr int kOverlayStripHeight = 17;
// Must equal kHoverPreviewSide, as DrawWorldView takes only the corner from PreviewBox and the
// size from here.
constexpr int kOverlayPreviewSide = 130;
constexpr uint32_t kOverlayPreviewShade = 0x88000000;
constexpr uint32_t kOverlayNamesShade = 0x66000000;
constexpr uint32_t kOverlaySelectColour = 0xEEFFFFFF;
constexpr const char* kOverlaySelectBitmap = TAL_UI_FOLDER "worldview_interface\\wv_Select.bmp";

void OverlaySearchMarks(CWorldViewMgr& view) {
    const int n = view.GetSearchMarkCount();
    for (int i = 0; i < n; ++i) {
        int icon = 0;
        const std::array<int, 4>* r = view.GetSearchMarkRect(icon, i, true);
        if (!r || icon < 0 || icon >= static_cast<int>(view.SearchColor.size())) continue;
        const auto [left, top, right, bottom] = *r;
        // Inset by one pixel on each side, so a mark 20 wide is filled over 18. The colour goes
        // first and the icon's picture over it.
        DrawScreenBox(left + 1, top + 1, right - left - 2, bottom - top - 2, view.SearchColor[icon]);
        CTexture* texture = CTexMgr::GetInstance().GetTexture(view.SearchBitmap[icon].c_str(), 0, 0);
        DrawScreenTextureI(left + 1, top + 1, right - left - 2, bottom - top - 2, 0xFFFFFFFF, texture);
    }
}

void OverlaySelection(CWorldViewMgr& view) {
    const CWorldViewMgr::lcMark& s = view.Selection;
    // A selection in another world is kept but not drawn until that world is the current one.
    if (s.Name.empty() || s.World != view.CurrentWorld) return;
    const auto [left, top, right, bottom] = s.MapRect;
    DrawScreenTextureI(left, top, right - left, bottom - top, kOverlaySelectColour,
                       CTexMgr::GetInstance().GetTexture(kOverlaySelectBitmap, 0, 0));
}

}  // namespace

// Each step is queued over the one before, so the background has to come first and the warp arrows
// and airship routes last.
void UITaMapWnd::DrawWorldView() {
    CWorldViewMgr& view = CWorldViewMgr::GetInstance();
    view.DrawWorldBackground(ShowMonsters ? 1 : 0, 0, kOverlayStripHeight, width, height - kOverlayStripHeight);
    OverlaySearchMarks(view);
    DrawRouteMarks();
    OverlaySelection(view);
    DrawPartyMarks();
    DrawDungeons();

    // HoverMap is set by the mouse, PreviewBox only by DrawHoverInfo, so the box can still be
    // missing when a map has just been hovered.
    if (HoverMap && PreviewBox) {
        const auto [left, top, right, bottom] = HoverMap->MapRect;
        DrawScreenBox(left, top, right - left, bottom - top, view.SelectBoxColor);
        if (PreviewTexture) {
            const int boxLeft = (*PreviewBox)[0], boxTop = (*PreviewBox)[1];
            DrawScreenBox(boxLeft, boxTop, kOverlayPreviewSide, kOverlayPreviewSide, kOverlayPreviewShade);
            PreviewTexture->DrawStretched(boxLeft, boxTop, kOverlayPreviewSide, kOverlayPreviewSide);
        }
    }
    if (NamesBox) {
        const auto [x, y, w, h] = *NamesBox;
        DrawScreenBox(x, y, w, h, kOverlayNamesShade);
    }

    const uint32_t now = tal::platform::TimeGetTime();
    // After a restart the first step lasts 0 seconds; otherwise the whole time since the last
    // frame would count and the arrows would appear full grown.
    if (RestartTiming) {
        LastFrameTime = now;
        RestartTiming = false;
    }
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms.
    const float seconds = static_cast<float>(now - LastFrameTime) / 1000.0f;
    LastFrameTime = now;

    // Update goes first, so that Draw never shows the destinations of a map the mouse has already
    // left.
    WarpService.Update(this, seconds);
    WarpService.Draw(this);
    StepAirshipRoute(AirshipRoute1, seconds);
    StepAirshipRoute(AirshipRoute0, seconds);
}
