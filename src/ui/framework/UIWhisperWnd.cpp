/*
 * Paints a whisper window's title strip and backdrop around its placeholder base, and recolours
 * the strip once message 48 has arrived.
 */
#include "ui/framework/UIWhisperWnd.h"

#include "3dlib/ScreenQuads.h"

void UIWhisperWnd::OnDraw() {
    UIPlaceholderWnd::OnDraw();
    // The title over the class name the stand-in shows.
    FillBox(2, 1, width - 4, 16, alerted ? 0x3C8CD2 : 0x8A6A4C);
    TextOut(6, 2, title.c_str(), 0, 0, 12, 0xFFFFFF, true, false);
}

int UIWhisperWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Message 48 ends here and does not reach the base class.
    if (msg == 48) {
        alerted = 1;
        Invalidate();
        return 0;
    }
    return UIPlaceholderWnd::SendMsg(sender, msg, a, b, c, d);
}

void UIWhisperWnd::DrawBackdrop() {
    // ToScreen adds to what it is given, so both must start at 0.
    int sx = 0, sy = 0;
    ToScreen(sx, sy);
    DrawScreenBox(sx + 1, sy + 1, width - 2, height, 0x66000000);
    DrawScreenBox(sx + 1, sy + 1, width - 2, 17, 0x449EB6E4);
}
