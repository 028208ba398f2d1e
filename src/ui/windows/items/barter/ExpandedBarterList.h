#pragma once
// What the expanded barter market (341) and its cart (342) share: a list of
// offer copies in 64-pixel rows, the item in the upper half and one icon per
// material in the lower, scrolling, the grip's size rules, tool tips and
// the item information on a right click.
#include "script/BarterItem.h"
#include "ui/framework/UIFrameWnd.h"

#include <list>
#include <string>

class UIResizer;
class UIScrollBar;

namespace tal::barter_ui {

class ExpandedBarterList : public UIFrameWnd {
public:
    static constexpr int kRow = 64;
    static constexpr int kBottomSpace = 46;
    static constexpr int kMinSide = 366;
    static constexpr int kMaxHeight = 549;
    static constexpr int kMaxWidth = 439;

    explicit ExpandedBarterList(bool cart) : isCart(cart) {}

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // List position in the row under the point, -1 outside the list area or
    // past its end.
    int RowEntryAt(int x, int y) const;
    // The entry at a list position; null past the end.
    const ItemListEntry* EntryAt(int position) const;
    // One line per material: "+<refine> " when set, then message 3553 with
    // its name and the amount per unit times times.
    static std::string MaterialLines(const ItemListEntry& entry, int64_t times);
    void UpdateScrollBar();
    // The snapped size a grip asks for: height 320..512 in whole rows; the
    // market's width 366..439, the cart's kept.
    void SnapSize(int wantedW, int wantedH, int& w, int& h) const;

    const bool isCart;
    std::list<ItemListEntry> entries;
    UIResizer* resizer = nullptr;
    UIScrollBar* scrollBar = nullptr;
    int32_t firstRow = 0;
    int32_t rowCount = 0;
    int32_t selectedPosition = 0;
    uint8_t scrollable = 0;
    UIWindow* buyButton = nullptr;
    UIWindow* cancelButton = nullptr;

protected:
    void Rebuild();
    int Scroll(int delta);
    void ResizeBy(int wantedW, int wantedH);
    void SelectRow(int x, int y);
    virtual void Place() {}
};

}  // namespace tal::barter_ui
