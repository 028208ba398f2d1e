/*
 * Builds the cash shop's picture paths, buttons and message boxes, so that its windows agree on
 * folder, size and caption. The functions keep no state: buttons go straight to the given parent,
 * and the yes/no box turns the window manager's answer into a bool.
 */
#include "ui/windows/items/cashshop/CashShopParts.h"

#include "script/MsgStr.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"

#include <algorithm>

namespace tal::cashshop {
namespace {

constexpr int kBoxWidth = 280, kBoxHeight = 120;
constexpr int kBoxOk = 0, kBoxYesNo = 2, kAnswerYes = 172;

}  // namespace

std::string ShopPicture(const std::string& name) { return TAL_UI_FOLDER "cashshop\\" + name; }

std::string GoodsPicture(const ItemInfo& item) {
    // Goods missing from the item table have no picture.
    const char* resource = item.GetResourceName();
    // An empty name would otherwise give the path of a file called just ".bmp"; callers have to
    // expect an empty string.
    if (!resource || !*resource) return {};
    return std::string(TAL_UI_FOLDER "collection\\") + resource + ".bmp";
}

UIBitmapButton* MakeButton(UIWindow& parent, int id, int bx, int by, const char* normal, const char* hover,
                           const char* pressed) {
    return AddBitmapButton(parent, id, bx, by, {ShopPicture(normal), ShopPicture(hover), ShopPicture(pressed)},
                           kPressableSize);
}

UIBmpTextButton* MakeTextButton(UIWindow& parent, int id, int bx, int by, const char* normal, const char* pressed,
                                const std::string& caption) {
    // Three pictures are wanted but the caller gives two, so the pressed one serves for hover as
    // well.
    auto* button = AddBitmapButton<UIBmpTextButton>(
        parent, id, bx, by, {ShopPicture(normal), ShopPicture(pressed), ShopPicture(pressed)}, kPressableSize);
    button->SetCaption(caption);
    return button;
}

void OkBox(const std::string& text) {
    UIWindowMgr::GetInstance().MessageBox(text, kBoxOk, 0, 0, 0, kMessageBoxCaption, kBoxWidth, kBoxHeight);
}

// Any answer other than kAnswerYes counts as no.
bool YesNoBox(const std::string& text) {
    return UIWindowMgr::GetInstance().MessageBox(text, kBoxYesNo, 0, 0, 0, kMessageBoxCaption, kBoxWidth, kBoxHeight) ==
           kAnswerYes;
}

void ShowGoodsInfo(const ItemInfo& item) {
    // The item is passed by address, so it has to stay alive until SendMsg returns. If no window
    // is made, nothing happens.
    if (UIWindow* info = UIWindowMgr::GetInstance().MakeWindow(kItemInfoWindowId))
        info->SendMsg(nullptr, kMsgItemInfo, reinterpret_cast<intptr_t>(&item));
}

}  // namespace tal::cashshop
