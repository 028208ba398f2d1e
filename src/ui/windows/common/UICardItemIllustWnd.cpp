/*
 * Shows a card's picture under a title bar that carries the card's name. Message 62 brings the
 * item id as text to ShowCard, which stores the id and the picture's path for OnDraw to use on the
 * next repaint.
 */
#include "ui/windows/common/UICardItemIllustWnd.h"

#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

namespace {

constexpr int kCardIllustNoneMsg = 527;

}  // namespace

// Holds a message text until the first card arrives, so no real id matches it and the first
// request is not taken for a repeat.
UICardItemIllustWnd::UICardItemIllustWnd() : idText(MsgStr(kCardIllustNoneMsg)) {}

void UICardItemIllustWnd::OnCreate(int, int) { MakeCloseButton(nullptr); }

void UICardItemIllustWnd::ShowCard(const char* text, int identifiedFlag) {
    identified = identifiedFlag != 0 ? 1 : 0;
    const std::string given = text ? text : "";
    ItemInfo card;
    card.itemId = given;
    const int32_t id = card.GetItemId();
    // Works as a toggle: the card already on show closes the window, and so does an item that is
    // no card.
    if (!IsCardItem(id) || given == idText) {
        UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
        return;
    }
    idText = given;
    const char* name = GetCardNameEntry(id)->illustName;
    illustPath = std::string(TAL_UI_FOLDER "cardBmp\\") + (name ? name : "") + ".bmp";
    Invalidate();
    UIWindowMgr::GetInstance().BringToTop(this);
}

void UICardItemIllustWnd::OnDraw() {
    ClearToColorKey();
    // The bar is drawn with an empty title because the item name is drawn over it at the end.
    DrawTitleBar(false, "");
    // If the bitmap cannot be had, the name still appears without a picture.
    if (!illustPath.empty())
        if (CBitmapRes* picture = tal::ui::GetUiBitmap(illustPath)) DrawBitmap(0, 17, picture, true);
    ItemInfo card;
    card.itemId = idText;
    card.identified = identified;
    DrawItemNameParts(10, 3, card, 0, 0);
}

int UICardItemIllustWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
        case 6:
            if (a == kCloseId) UIWindowMgr::GetInstance().DeleteWindow(kWindowId);
            return 0;
        case 62:
            ShowCard(reinterpret_cast<const char*>(a), static_cast<int>(b));
            return 0;
        default:
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}
