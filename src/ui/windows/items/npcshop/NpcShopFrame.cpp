/*
 * Makes the resize grip and paints the shared background of the one-column carts. A cart asks for
 * the grip once in OnCreate and calls DrawCartFrame first in each OnDraw, so its rows land on top
 * of the empty cells.
 */
#include "ui/windows/items/npcshop/NpcShopFrame.h"

#include "resource/CBitmapRes.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIResizer.h"
#include "ui/framework/CSkinMgr.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <algorithm>
#include <string>

namespace tal::npcshop {

UIResizer* MakeGrip(UIItemBaseWnd& window, int kind) {
    auto* grip = new UIResizer;
    grip->Create(16, 16);
    grip->SetKind(kind);
    grip->SetBitmap(TAL_UI_FOLDER "btn_resize.bmp");
    grip->SetColors(0xFFFF00FF, 0xFFFF00FF);
    grip->Move(window.width - 15, window.height - 15);
    window.AddChild(grip);
    return grip;
}

void DrawCartFrame(UIItemBaseWnd& window, int rows) {
    window.DrawTitleBar(false, "");
    // At exactly this height there is no body under the title bar, and the carts' OnDraw stops at
    // the same test.
    if (window.height == UIItemBaseWnd::kGridTop) return;
    CBitmapRes* left = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\itemwin_left.bmp");
    CBitmapRes* right = tal::ui::GetUiBitmap(TAL_UI_FOLDER "basic_interface\\itemwin_right.bmp");
    const int body = window.height - UIItemBaseWnd::kChromeHeight;
    window.FillBox(0, UIItemBaseWnd::kGridTop, window.width, body, GetColorChipGdi(2, 2));
    // Edge pictures repeat in steps of 8 pixels, so a body of 20 gets them at offsets 0, 8 and 16.
    for (int k = 0; k * 8 < body; ++k) {
        window.DrawBitmap(0, UIItemBaseWnd::kGridTop + 8 * k, left, false);
        if (right) window.DrawBitmap(window.width - right->width, UIItemBaseWnd::kGridTop + 8 * k, right, false);
    }
    window.DrawButtonBar(2, window.width, 1);
    for (int r = 0; r < rows; ++r) window.DrawItemWinMid(UIItemBaseWnd::kGridLeft, UIItemBaseWnd::CellY(r));
}

}  // namespace tal::npcshop
