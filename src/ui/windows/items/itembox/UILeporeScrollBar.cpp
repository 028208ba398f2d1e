/*
 * Paints the bar in one pass, back to front: cleared background, track, then a thumb whose length
 * and place come from the scroll fields of the base class. The state field picks the thumb's
 * bitmap set, and a state without a set leaves the bare track. A missing bitmap counts as height
 * 0, so the sizes are still computed without it.
 */
#include "ui/windows/items/itembox/UILeporeScrollBar.h"

#include "resource/CBitmapRes.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/items/itembox/LeporeBoxParts.h"

#include <algorithm>

namespace {

CBitmapRes* BarPiece(const char* name) { return tal::ui::GetUiBitmap(tal::itembox::BoxBitmap(name)); }

int HeightOf(const CBitmapRes* bitmap) { return bitmap ? bitmap->height : 0; }

}  // namespace

void UILeporeScrollBar::OnDraw() {
    ClearDC(kColourKey);
    // With nothing to scroll, or in another orientation, the surface stays filled with the colour
    // key.
    if (maximum == 0 || orientation != 1) return;
    CBitmapRes* top = BarPiece("scrollbar_bg_top.bmp");
    CBitmapRes* mid = BarPiece("scrollbar_bg_mid.bmp");
    CBitmapRes* bottom = BarPiece("scrollbar_bg_btm.bmp");
    const int topHeight = HeightOf(top), bottomHeight = HeightOf(bottom), midHeight = HeightOf(mid);
    DrawBitmap(0, 0, top, true);
    const int track = height - topHeight - bottomHeight;
    // The height test also keeps the loop finite, since a step of 0 would never reach the end. The
    // last tile may run past the track, so the bottom cap is drawn after it.
    if (midHeight > 0)
        for (int y = topHeight; y < topHeight + track; y += midHeight) DrawBitmap(0, y, mid, true);
    DrawBitmap(0, height - bottomHeight, bottom, true);

    const char* pieces[3] = {};
    if (state == 0) {
        pieces[0] = "scrollbar_thumb_out_top.bmp", pieces[1] = "scrollbar_thumb_out_mid.bmp";
        pieces[2] = "scrollbar_thumb_out_btm.bmp";
    } else if (state == 3) {
        pieces[0] = "scrollbar_thumb_over_top.bmp", pieces[1] = "scrollbar_thumb_over_mid.bmp";
        pieces[2] = "scrollbar_thumb_over_btm.bmp";
    } else if (state == 6) {
        pieces[0] = "scrollbar_thumb_press_top.bmp", pieces[1] = "scrollbar_thumb_press_mid.bmp";
        pieces[2] = "scrollbar_thumb_press_btm.bmp";
    }
    if (pieces[0] && totalAmount > 0 && track > 0) {
        // The thumb takes the visible share of the track: track 200, visibleAmount 100,
        // totalAmount 400 and position 100 give length 50 at offset 50. The product is formed in
        // 64 bits so that large amounts don't overflow.
        const int thumb = static_cast<int>(static_cast<int64_t>(track) * visibleAmount / totalAmount);
        const int offset = static_cast<int>(static_cast<int64_t>(track) * position / totalAmount);
        CBitmapRes* thumbTop = BarPiece(pieces[0]);
        CBitmapRes* thumbMid = BarPiece(pieces[1]);
        CBitmapRes* thumbBottom = BarPiece(pieces[2]);
        const int thumbMidHeight = HeightOf(thumbMid);
        const int midStart = topHeight + offset + HeightOf(thumbTop);
        const int midEnd = topHeight + offset + thumb - HeightOf(thumbBottom);
        if (thumbMidHeight > 0)
            for (int y = midStart; y < midEnd; y += thumbMidHeight) DrawBitmap(0, y, thumbMid, true);
        DrawBitmap(0, topHeight + offset, thumbTop, true);
        DrawBitmap(0, topHeight + offset + thumb - HeightOf(thumbBottom), thumbBottom, true);
    }
    // The list blits a redrawn child by itself; invalidating it from here
    // would repaint the list every frame.
    dirty = 0;
}
