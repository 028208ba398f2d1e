/*
 * Keeps a UI window hanging over a point of the map. CreateSignWindow has to come first, since
 * SetImage and SetText do nothing without a window; Render then stores the projected position and
 * OnProcess moves the window by the one stored last. The window manager can drop the window at any
 * time, so later uses ask LiveWindow before touching the pointer.
 */
#include "actor/C3DCooRendering.h"

#include "3dlib/renderer/CRenderer.h"
#include "actor/CPlayer.h"
#include "actor/SignBoardWindows.h"
#include "resource/CBitmapRes.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <cmath>

C3DCooRendering::C3DCooRendering(int kind) : kind(kind) {}

// The sign of a map that was left would hang on the screen: the window
// manager drops it (at its next input pass).
C3DCooRendering::~C3DCooRendering() {
    if (UIWindow* live = LiveWindow()) UIWindowMgr::GetInstance().RemoveWindow(live);
}

UIWindow* C3DCooRendering::LiveWindow() const {
    // The window is found by its serial, without reading through the stored pointer, which may
    // already dangle; only when both agree is the pointer handed out.
    return window && FindLiveWindow(windowSerial) == window ? window : nullptr;
}

void C3DCooRendering::CreateSignWindow() {
    UIWindow* made = nullptr;
    if (kind == 1) {
        made = new CBmpObjWnd;
        made->Create(170, 170);
    } else if (kind == 3) {
        made = new CSignBoardWnd;
        made->Create(162, 36);
    }
    if (!made) return;
    window = made;
    windowSerial = made->serial;
    UIWindowMgr::GetInstance().AddWorldWindow(made);
}

void C3DCooRendering::SetImage(const std::string& name) {
    if (!LiveWindow()) return;
    if (kind == 1) {
        auto* picture = static_cast<CBmpObjWnd*>(window);
        picture->imageName = name;
        if (CBitmapRes* image = GetUIBitmap(name)) picture->Resize(image->width, image->height);
    } else if (kind == 3) {
        static_cast<CSignBoardWnd*>(window)->iconName = name;
    }
}

void C3DCooRendering::SetText(const std::string& text, const std::string& colour) {
    if (!LiveWindow() || kind != 3) return;
    auto* sign = static_cast<CSignBoardWnd*>(window);
    sign->text = text;
    sign->colourSpec = colour;
    sign->ParseTextColour();
    sign->SetShownText(text);
    sign->Invalidate();
}

void C3DCooRendering::Render(const Matrix& view) {
    if (!g_renderer) return;
    float x = 0, y = 0, rhw = 0;
    g_renderer->ProjectPoint(pos, view, &x, &y, &rhw);
    screenScale = g_renderer->ProjectSize(rhw) / 1.34f;
    SetScreenPos(x, y);
}

bool C3DCooRendering::OnProcess() {
    if (!LiveWindow()) return true;
    tal::WorldHost* host = tal::GetWorldHost();
    CWorld* world = host ? host->GetWorld() : nullptr;
    CPlayer* player = world ? world->GetPlayer() : nullptr;
    if (!player) return true;
    const int screenHeight = g_renderer ? g_renderer->height : 480;
    // The lift is 81 pixels on a 480-line screen and follows the player's scale, not this object's
    // own: 960 lines at scale 1 give 162.
    const float lift = static_cast<float>(screenHeight * 81 / 480) * player->screenScale;
    const float top = static_cast<float>(screenY) - static_cast<float>(window->height) / 2.0f - lift;
    // Centred on the projected point. A top that is infinite or not a number becomes 0, because
    // converting it to int would be undefined.
    window->Move(screenX - window->width / 2, std::isfinite(top) ? static_cast<int>(top) : 0);
    return true;
}
