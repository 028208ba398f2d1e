#pragma once
// A fixed item icon that names the item on hover and describes it on a right
// click, the same with the item's collection illustration, and the
// underlined line of the item description that opens the move-restriction
// tool tip while the pointer is on it.
#include "script/ItemInfo.h"
#include "ui/controls/UITextButton.h"
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class CBitmapRes;

class UIStaticItem : public UIWindow {
public:
    virtual void SetItem(const ItemInfo& record);
    void SetItemById(int32_t itemId, uint8_t identified);

    void OnDraw() override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;

    ItemInfo item;

protected:
    // The icon the control draws; null when neither it nor the fallback loads.
    virtual CBitmapRes* Picture() const;
};

class UIStaticItem_Illust : public UIStaticItem {
public:
    void OnMouseHover(int, int) override {}

protected:
    CBitmapRes* Picture() const override;
};

class UIItemMoveInfo : public UITextButton {
public:
    static constexpr int kTooltipWindowId = 276;
    static constexpr int kMsgShowItem = 147;

    void OnMouseHover(int px, int py) override;
    void OnMouseLeave() override;

    int32_t tipValue = 0;
    ItemInfo movedItem;
};
