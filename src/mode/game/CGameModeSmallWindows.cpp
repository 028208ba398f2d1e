// The game mode's side of the small windows: the NPC picture it keeps and
// places (window 78) and the camera information switch (window 289).
#include "foundation/Log.h"
#include "mode/game/CGameMode.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/utility/small/UIIllustWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIViewCameraInfoWnd.h"

#include <string>

namespace {

constexpr int kSmallCameraCommand = 54;  // "/camera"

}  // namespace

bool CGameMode::HandleIllustrationRequest(int64_t message, int64_t a, int64_t b, int64_t& answer) {
    if (message != UIIllustWnd::kModeImageMessage) return false;
    answer = 0;
    const char* given = reinterpret_cast<const char*>(static_cast<intptr_t>(a));
    std::string name = given ? given : "";
    int32_t kind = static_cast<int32_t>(b);
    if (!name.empty() && name.find(".bmp") == std::string::npos && name.find(".png") == std::string::npos)
        name += ".bmp";
    // The name comes from the server: one that would leave the picture folders shows nothing.
    if (!name.empty() && !UIIllustWnd::IsSafeName(name)) {
        tal::Logf("illustration: refused the name \"%s\"", name.c_str());
        name.clear();
        kind = -1;
    }
    illustName = name;
    illustKind = kind;
    illustApplied = false;
    UpdateIllustration();
    return true;
}

void CGameMode::UpdateIllustration() {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    if (illustKind == -1) {
        // Only an open picture is closed: a closing is a replay record.
        if (!illustApplied && windows.GetWindow(UIIllustWnd::kWindowId)) windows.DeleteWindow(UIIllustWnd::kWindowId);
        illustApplied = true;
        return;
    }
    UIWindow* open = windows.GetWindow(UIIllustWnd::kWindowId);
    if (open && illustApplied) return;
    // An open window is reset to the bare look as it is made again.
    UIWindow* window = windows.MakeWindow(UIIllustWnd::kWindowId);
    if (!window) return;
    if (!open) window->SendMsg(nullptr, UIIllustWnd::kMsgLook, UIIllustWnd::kBare);
    const intptr_t name = reinterpret_cast<intptr_t>(illustName.c_str());
    switch (illustKind) {
        case 0:
        case 1:
        case 2:
            window->SendMsg(nullptr, UIIllustWnd::kMsgPicture, name);
            break;
        case 3:
            window->SendMsg(nullptr, UIIllustWnd::kMsgLook, UIIllustWnd::kTitled);
            window->SendMsg(nullptr, UIIllustWnd::kMsgPicture, name);
            window->SendMsg(nullptr, UIIllustWnd::kMsgLook, 3);
            break;
        case 4:
            window->SendMsg(nullptr, UIIllustWnd::kMsgPicture, name);
            window->SendMsg(nullptr, UIIllustWnd::kMsgLook, 4);
            break;
        default:
            break;
    }
    const int W = windows.GetScreenWidth(), H = windows.GetScreenHeight();
    const int w = window->width, h = window->height;
    switch (illustKind) {
        case 0: window->Move(200 - w / 2, H - h); break;
        case 1: window->Move(W / 2 - w / 2, H - h); break;
        case 2: window->Move(W - 200 - w / 2, H - h); break;
        case 3:
        case 4: window->Move((W - w) / 2, (H - h) / 2); break;
        default: window->Move(160 - w / 2, 0); break;
    }
    illustApplied = true;
}

bool CGameMode::ProcessSmallWindowCommand(int command) {
    if (command != kSmallCameraCommand) return false;
    UIViewCameraInfoWnd::Toggle();
    return true;
}

void CGameMode::UpdateSmallWindows() {
    UpdateIllustration();
    // The camera eases every tick: its values are drawn afresh while shown.
    if (UIViewCameraInfoWnd::IsOn())
        if (UIWindow* camera = UIWindowMgr::GetInstance().GetWindow(UIViewCameraInfoWnd::kWindowId))
            camera->Invalidate();
}

void CGameMode::EnterWorldSmallWindows() {
    if (UIViewCameraInfoWnd::IsOn() && UIWindowMgr::HasWindowClass(UIViewCameraInfoWnd::kWindowId))
        UIWindowMgr::GetInstance().MakeWindow(UIViewCameraInfoWnd::kWindowId);
}
