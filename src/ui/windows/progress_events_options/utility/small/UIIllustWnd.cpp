/*
 * Shows one picture, looked up first in the illustration folder and then in the card folder, and
 * fits the window to it. The look and the picture arrive as separate messages and share the titled
 * and framed flags, which also decide mouse handling and which base class gets the remaining
 * messages. Only the path is kept; each draw fetches the bitmap again from the resource manager,
 * and destruction unloads it there.
 */
#include "ui/windows/progress_events_options/utility/small/UIIllustWnd.h"

#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "foundation/Log.h"
#include "platform/Fs.h"
#include "resource/CBitmapRes.h"
#include "resource/CResMgr.h"
#include "script/UiPath.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr const char* kIllustPicFolder = TAL_UI_FOLDER "Illust\\";
constexpr const char* kCardFolder = TAL_UI_FOLDER "cardbmp\\";
constexpr const char* kTitleLeft = TAL_UI_FOLDER "basic_interface\\titlebar_left.bmp";

// Returns null for an empty path, a file that does not exist, or a resource that is not a bitmap,
// so callers test only the pointer.
CBitmapRes* LoadPicture(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string resolved = ResolveUiPath(path);
    CResMgr& res = CResMgr::GetInstance();
    if (!res.ExistsByName(resolved)) return nullptr;
    return dynamic_cast<CBitmapRes*>(res.GetByName(resolved));
}

}  // namespace

bool UIIllustWnd::IsSafeName(const std::string& name) { return tal::platform::StaysInsideFolder(name); }

CBitmapRes* UIIllustWnd::Picture() const { return LoadPicture(path); }

void UIIllustWnd::SetPicture(const char* name) {
    const std::string given = name ? name : "";
    if (!IsSafeName(given)) {
        tal::Logf("illustration: refused the name \"%s\"", given.c_str());
        // With the path cleared, Picture() finds nothing and the draw leaves the window without a
        // picture; its size stays as it was.
        path.clear();
        Invalidate();
        return;
    }
    path = kIllustPicFolder + given;
    CBitmapRes* picture = LoadPicture(path);
    if (!picture) {
        // The path keeps the card folder even when this second lookup fails too; the window then
        // keeps its size and draws no picture.
        path = kCardFolder + given;
        picture = LoadPicture(path);
    }
    if (picture) {
        int h = picture->height;
        // The bar counts only if titled is already set, so the titled look must come before the
        // picture. With a 20 pixel bar, a 200 by 300 picture gives a 200 by 320 window.
        if (titled)
            if (CBitmapRes* bar = tal::ui::GetUiBitmap(kTitleLeft)) h += bar->height;
        if (picture->width != width || h != height) Resize(picture->width, h);
    }
    Invalidate();
}

void UIIllustWnd::OnDestroy() {
    if (path.empty()) return;
    CResMgr& res = CResMgr::GetInstance();
    const std::string resolved = ResolveUiPath(path);
    if (res.ExistsByName(resolved)) res.Unload(res.GetByName(resolved));
}

void UIIllustWnd::OnDraw() {
    ClearDC(kColourKey);
    int top = 0;
    if (titled) top = DrawTitleBar(false, "");
    if (CBitmapRes* picture = Picture()) DrawBitmap(0, top, picture, true);
}

void UIIllustWnd::OnMouseMove(int px, int py) {
    if (framed) UIFrameWnd::OnMouseMove(px, py);
}

int UIIllustWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case kMsgPicture:
            SetPicture(reinterpret_cast<const char*>(a));
            return 0;
        case kMsgLook:
            if (a == kBare) {
                titled = framed = false;
                DeleteAllChildren();
            } else if (a == kTitled) {
                titled = true;
            } else {
                // Any other value means framed; the close button is placed from the width at this
                // moment.
                MakeCloseButton("", width - 2);
                framed = true;
            }
            Invalidate();
            return 0;
        case 6:
            if (a != kCloseId) break;
            // The game mode forgets its picture, so that it is not made again next frame.
            if (CMode* mode = GetModeMgr().GetCurMode())
                mode->SendMsg(kModeImageMessage, reinterpret_cast<intptr_t>(""), -1, 0, 0);
            UIWindowMgr::GetInstance().ReleaseCapture();
            return 0;
        default:
            break;
    }
    return framed ? UIFrameWnd::SendMsg(sender, msg, a, b, c, d) : UIWindow::SendMsg(sender, msg, a, b, c, d);
}
