#pragma once
// The accessory page's showcase: every goods of the top, middle and bottom
// accessory tables as an item icon in one run of cells, each on a shadow
// that lights up when it is clicked. A click puts the accessory on the
// page's preview or takes it off again; a right button release describes it.
#include "ui/controls/UIScrollWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIAccBitmapButton;
class UIDisplayCharacter;
class UIStaticBitmap;

class UIAccessoryShowCase : public UIScrollWnd {
public:
    static constexpr int kAccessoryKinds = 3;
    // Icons without a bitmap keep the cell of an ordinary item icon.
    static constexpr int kIconSide = 24;
    static constexpr int kCellGap = 7;

    // Fills the showcase from the tables at once.
    UIAccessoryShowCase(int w, int h);

    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void LoadGoods();
    void AddGoods(const std::string& table, int size, int kind);
    // The goods on (or off) the page's preview, as a click does, without the job test.
    void ApplyGoods(int32_t goods, int kind);

    // The table of a kind (0 top, 1 middle, 2 bottom); empty for others.
    static const char* TableOfKind(int kind);

    std::vector<UIStaticBitmap*> shadows;  // cell order
    std::vector<UIAccBitmapButton*> goodsButtons;  // cell order
    int placed = 0;
    int skipped = 0;

private:
    UIDisplayCharacter* PagePreview() const;
    void Describe(const UIAccBitmapButton& button);
    void Choose(const UIAccBitmapButton& button);
};
