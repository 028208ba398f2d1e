// The tip box drawn into its canvas: frame, picture, guide marks, panels.
#include "3dlib/CDCBitmap.h"
#include "resource/CActRes.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprImage.h"
#include "resource/CSprRes.h"
#include "script/CTipBoxMgr.h"
#include "script/MsgStr.h"
#include "ui/controls/UIListBoxKeyed.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/common/UITipboxWnd.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int kTipboxTitleMsg = 3238;
constexpr int kTipAreaX = 1, kTipAreaY = 17;

const std::string kTipDrawFolder = TAL_UI_FOLDER "tipbox\\";

void DrawTipUi(UIWindow& window, int bx, int by, const std::string& name) {
    window.DrawBitmap(bx, by, tal::ui::GetUiBitmap(name), true);
}

// A mark's position as a canvas pixel; false for one that went astray
// (a broken travel time leaves it at no number).
bool TipMarkPixel(float fx, float fy, int& px, int& py) {
    // Casting a float beyond the range of int is undefined in C++, so NaN, infinity and anything
    // beyond a million either way are refused before the casts below.
    if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e6f || std::fabs(fy) > 1e6f) return false;
    px = static_cast<int>(fx), py = static_cast<int>(fy);
    return true;
}

}  // namespace

// Chooses by m_imageKind between a bitmap, a still sprite frame and the "no image" placeholder. It
// uses tips without a null check, so a caller must test it first, as OnDraw does.
void UITipboxWnd::DrawTipImage() {
    const CTipBoxMgr& m = *tips;
    switch (m.m_imageKind) {
        case CTipBoxMgr::kImageBitmap: {
            // With this cell and scale the picture is drawn whole at the area's corner, with no
            // resampling. The name gets only ".bmp" added, not kTipDrawFolder as the box's own
            // bitmaps do.
            if (m.m_currentTip.imageCell == 5 && m.m_currentTip.imageScale == 100) {
                DrawTipUi(*this, kTipAreaX, kTipAreaY, m.m_currentTip.image + ".bmp");
                return;
            }
            CBitmapRes* bitmap = tal::ui::GetUiBitmap(m.m_imageResource);
            // Written as a negated comparison so that a NaN scale is refused along with zero and
            // negative ones; the scale is a divisor in the loops below.
            if (!bitmap || bitmap->pixels.empty() || !canvas || !(m.m_imageScale > 0.0f)) return;
            // Nearest pixels of the scaled picture from clip x, clip y on,
            // only where they land inside the canvas.
            const int left = static_cast<int>(m.m_imageX), top = static_cast<int>(m.m_imageY);
            // The output is the smaller of what the clip leaves of the picture and the room up to
            // the window's edge. For a picture 300 wide, clip 20, window 280 and left 1, it is
            // min(280, 279) = 279 columns.
            const double w = std::min<double>(m.m_imageWidth - m.m_clipX, width - left);
            const double h = std::min<double>(m.m_imageHeight - m.m_clipY, height - top);
            // A NaN size fails these comparisons too. A negative left or top draws nothing rather
            // than a cropped picture.
            if (!(w >= 1.0) || !(h >= 1.0) || left < 0 || top < 0) return;
            const int outW = static_cast<int>(w), outH = static_cast<int>(h);
            std::vector<uint32_t> out(static_cast<size_t>(outW) * static_cast<size_t>(outH));
            for (int j = 0; j < outH; ++j) {
                // Maps an output row back to its source row. With clip 10 and scale 0.5, rows 0
                // and 1 read source rows 20 and 22. The cap at the last row keeps rounding from
                // reading past the bitmap.
                const int sy = std::min(bitmap->height - 1, static_cast<int>((j + m.m_clipY) / m.m_imageScale));
                for (int i = 0; i < outW; ++i) {
                    const int sx = std::min(bitmap->width - 1, static_cast<int>((i + m.m_clipX) / m.m_imageScale));
                    out[static_cast<size_t>(j) * outW + i] =
                        bitmap->pixels[static_cast<size_t>(sy) * bitmap->width + static_cast<size_t>(sx)];
                }
            }
            canvas->PutPixels(left, top, outW, outH, out.data(), true);
            return;
        }
        case CTipBoxMgr::kImageSprite: {
            CResMgr& res = CResMgr::GetInstance();
            const std::string act = m.m_imageResource + ".act", spr = m.m_imageResource + ".spr";
            // Both files must exist, or the picture area keeps just the background.
            if (!res.ExistsByName(act) || !res.ExistsByName(spr)) return;
            const auto* actions = dynamic_cast<const CActRes*>(res.GetByName(act));
            const auto* sprite = dynamic_cast<const CSprRes*>(res.GetByName(spr));
            // Motion (0, 0) and its clip 0 are used on every draw, so the sprite stands still. A
            // resource of another type casts to null, and that null carries down this chain to the
            // check below.
            const CActMotion* motion = actions ? actions->GetMotion(0, 0) : nullptr;
            const CActClip* clip = motion ? motion->GetClip(0) : nullptr;
            if (!sprite || !clip || clip->spriteIndex < 0) return;
            const CSprImage* image = sprite->GetImage(clip->spriteType, clip->spriteIndex);
            int px = 0, py = 0;
            if (image && TipMarkPixel(m.m_imageX, m.m_imageY, px, py))
                DrawTextureQuad(px, py, actions, sprite, image, *clip, m.m_imageScale, 0.0f, 0xFFFFFFFF,
                                sprite->palette, 1.0f);
            return;
        }
        default:
            DrawTipUi(*this, kTipAreaX, kTipAreaY, kTipDrawFolder + "img_noImage.bmp");
            return;
    }
}

// The order of drawing is the stacking order: background, picture or search state, markers, lit
// dots, and last the two panels, which cover marks that run under them.
void UITipboxWnd::OnDraw() {
    ClearDC(kColourKey);
    DrawTitleBar(false, MsgStr(kTipboxTitleMsg).c_str());
    DrawTipUi(*this, 0, 17, kTipDrawFolder + "TipboxBG.bmp");
    // An open search list replaces the tip's picture. Without a manager it counts as having found
    // nothing.
    if (searchList && searchList->shown) {
        const bool found = tips && tips->HasFoundTips();
        DrawTipUi(*this, kTipAreaX, kTipAreaY, kTipDrawFolder + (found ? "img_loading.bmp" : "img_NoSearchResults.bmp"));
    } else if (tips) {
        DrawTipImage();
    }
    int px = 0, py = 0;
    // The marker's kind selects its bitmap, so kind 2 draws ico_effect2.bmp; the path dots below
    // share ico_effect6.bmp.
    for (const Marker& marker : markers)
        if (marker.visible && TipMarkPixel(marker.curX, marker.curY, px, py))
            DrawTipUi(*this, px, py, kTipDrawFolder + "ico_effect" + std::to_string(marker.kind) + ".bmp");
    for (const PathPoint& point : pathPoints)
        if (point.shown && TipMarkPixel(point.x, point.y, px, py)) DrawTipUi(*this, px, py, kTipDrawFolder + "ico_effect6.bmp");
    DrawTipUi(*this, 241, 17, kTipDrawFolder + "bg_tipbox.bmp");
    DrawTipUi(*this, 0, 337, kTipDrawFolder + "btnbar_bottom.bmp");
}
