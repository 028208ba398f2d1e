/*
 * Shows an icon button that asks the server to open the roulette; the click sends a request and
 * does not make the board itself.
 */
#include "ui/windows/progress_events_options/roulette/UIOpenRoulletteWnd.h"

#include "network/CConnection.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/roulette/UIRoulletteWnd.h"

#include <algorithm>

void UIOpenRoulletteWnd::OnCreate(int, int) {
    AddBitmapButton(*this, kIconId, 0, 0, SamePictures(TAL_UI_FOLDER "basic_interface\\roullette\\RoulletteIcon.bmp"),
                    kPressableSize);
}

int UIOpenRoulletteWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6 && a == kIconId) {
        // The open reply opens the board; no second request while it is open.
        if (!UIWindowMgr::GetInstance().GetWindow(UIRoulletteWnd::kWindowId)) {
            // The request is just its two-byte number, written low byte first by hand so that the
            // host's byte order does not matter.
            const uint8_t packet[2] = {kOpenRequest & 0xFF, kOpenRequest >> 8};
            CTalConnection::GetInstance().Send(2, packet);
        }
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
