// The notice window's face: the frame's title bar, side borders, body and button bar.
#include "ui/windows/common/UINoticeWnd.h"

#include "resource/CBitmapRes.h"
#include "script/ServiceText.h"
#include "ui/controls/GdiColour.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"

namespace {
constexpr const char* kNoticeLeftBorder = TAL_UI_FOLDER "basic_interface\\itemwin_left.bmp";
constexpr const char* kNoticeRightBorder = TAL_UI_FOLDER "basic_interface\\itemwin_right.bmp";
constexpr int kNoticeTileStep = 8;
}  // namespace

void UINoticeWnd::OnDraw() {
    ClearDC(kColourKey);
    // The notice file carries no heading of its own: the bar names the window.
    DrawTitleBar(false, ServiceText(ServiceTextId::kNoticeTitle));
    if (height != 17) {
        const int tiles = (height - 38 + kNoticeTileStep - 1) / kNoticeTileStep;
        CBitmapRes* left = tal::ui::GetUiBitmap(kNoticeLeftBorder);
        CBitmapRes* right = tal::ui::GetUiBitmap(kNoticeRightBorder);
        for (int k = 0; k < tiles; ++k) {
            const int ty = 17 + kNoticeTileStep * k;
            if (left) DrawBitmap(0, ty, left, false);
            if (right) DrawBitmap(width - right->width, ty, right, false);
        }
    }
    int r = 0, g = 0, b = 0;
    GetColorChipColor(2, 2, r, g, b);
    const uint32_t body = GdiColour(r, g, b);
    FillBox(20, 17, width - 40, height - 38, body);
    const int rest = (height - 38) % 32;
    if (rest > 0) FillBox(20, 17 + (height - 38) - rest, width - 24, rest, body);
    DrawButtonBar(0, 0, 1);
}
