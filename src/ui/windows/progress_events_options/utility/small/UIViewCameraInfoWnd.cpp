/*
 * Draws three camera readings as text lines and keeps one on/off flag for the whole program. The
 * flag lives outside the window, so it outlasts any single window object. Toggle changes the flag
 * and the window's visibility together, while SetOn changes the flag alone. OnDraw fetches the
 * host, world and view afresh on each call and keeps no pointer to them.
 */
#include "ui/windows/progress_events_options/utility/small/UIViewCameraInfoWnd.h"

#include "ui/framework/UIWindowMgr.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <cstdio>

namespace {

constexpr uint32_t kCameraTextColour = 255;
constexpr int kCameraFontSize = 12;

bool g_cameraInfoOn = false;

}  // namespace

bool UIViewCameraInfoWnd::IsOn() { return g_cameraInfoOn; }
void UIViewCameraInfoWnd::SetOn(bool on) { g_cameraInfoOn = on; }

void UIViewCameraInfoWnd::Toggle() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* window = windows.GetWindow(kWindowId);
    // MakeWindow's result is tested again below: the flag flips and the notice goes out even when
    // there is no window to show.
    if (!window) window = windows.MakeWindow(kWindowId);
    g_cameraInfoOn = !g_cameraInfoOn;
    windows.SendMsg(3);
    windows.SendMsg(1, g_cameraInfoOn ? "Camera Info On" : "Camera Info Off", kNoticeColour);
    if (window) window->SetShow(g_cameraInfoOn ? 1 : 0);
}

void UIViewCameraInfoWnd::OnDraw() {
    // Clearing comes before the early returns, so old readings do not stay when there is no player
    // or view.
    ClearDC(kColourKey);
    // The game mode installs the world host while it runs: none outside it.
    tal::WorldHost* host = tal::GetWorldHost();
    if (!host) return;
    CWorld* world = host->GetWorld();
    const CView* view = host->GetView();
    if (!world || !world->GetPlayer() || !view) return;
    const struct {
        const char* format;
        float value;
        int y;
    } lines[] = {{"range : %4.3f", view->distance, 10},
                 {"rotation : %4.3f", view->longitude, 25},
                 {"latitude : %4.3f", view->latitude, 40}};
    for (const auto& line : lines) {
        char text[64];
        // Three decimals are printed, so 7.5 becomes "7.500"; the size argument cuts a longer line
        // to fit the buffer.
        std::snprintf(text, sizeof text, line.format, static_cast<double>(line.value));
        TextOut(10, line.y, text, 0, 0, kCameraFontSize, kCameraTextColour, true, false);
    }
}

int UIViewCameraInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}
