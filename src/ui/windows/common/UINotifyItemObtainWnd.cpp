/*
 * Messages fill the notice, OnProcess ends it. Message 34 gives the item that OnDraw names, 36 the
 * count and the id text for the icon, and 76 the identified flag. Message 76 has to come before
 * 36, because SetNotice uses the flag when it composes the name. The composed text is used here to
 * size the window, while the drawn name comes from the item.
 */
#include "ui/windows/common/UINotifyItemObtainWnd.h"

#include "foundation/MessageFormat.h"
#include "platform/Clock.h"
#include "script/MsgStr.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace {

constexpr int kObtainLineMsg = 153;
constexpr int kObtainTextRoom = 54;
constexpr int kObtainWidthStep = 28;
constexpr int kObtainMinWidth = 34;

}  // namespace

// Adds 54 pixels around the text and rounds up to a multiple of 28: a text of 100 pixels needs 154
// and gets 168.
int UINotifyItemObtainWnd::WidthForText(int textWidth) {
    const int w = textWidth + kObtainTextRoom;
    return std::max((w + kObtainWidthStep - 1) / kObtainWidthStep * kObtainWidthStep, kObtainMinWidth);
}

void UINotifyItemObtainWnd::SetNotice(int count, const char* idText) {
    iconIdText = idText ? idText : "";
    ItemInfo named;
    named.itemId = iconIdText;
    named.identified = identified;
    noticeText = tal::FormatMessageText(MsgStr(kObtainLineMsg), {named.GetDisplayName(), count});
    const int w = WidthForText(GetTextWidth(noticeText.c_str(), static_cast<int>(noticeText.size()), 0, 12, false, false));
    if (w != width) Resize(w, height);
    Invalidate();
    // Restarts the lifetime, so a new notice in an open window gets its full time.
    noticeTime = tal::platform::TimeGetTime();
}

void UINotifyItemObtainWnd::OnProcess() {
    if (tal::platform::TimeGetTime() - noticeTime > kLifetimeMs) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
}

void UINotifyItemObtainWnd::OnDraw() {
    ClearToColorKey();
    DrawSysBox(0, 0, width, height);
    if (!iconIdText.empty()) DrawItemIconOfName(13, 5, iconIdText, identified != 0);
    DrawItemNameWithCount(41, 10, width - 49, item, 0, 0);
}

int UINotifyItemObtainWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 34:
            // The item is copied into the window; a null pointer keeps the previous one and only
            // redraws.
            if (const auto* given = reinterpret_cast<const ItemInfo*>(a)) item = *given;
            Invalidate();
            return 0;
        case 36:
            SetNotice(static_cast<int>(b), reinterpret_cast<const char*>(c));
            return 0;
        case 76:
            identified = a != 0 ? 1 : 0;
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
