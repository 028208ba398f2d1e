/*
 * Fills a scroll window with one icon button per accessory goods and puts the clicked goods on the
 * page's preview figure. The constructor loads the three tables from the catalogue into one
 * continuous grid, each button with a shadow picture behind its place. Buttons report back through
 * SendMsg: a left click goes to Choose and on to ApplyGoods, a right click to Describe. Shadows
 * and buttons are added in pairs, and the highlight relies on that shared order.
 */
#include "ui/windows/items/styling/UIAccessoryShowCase.h"

#include "gamestate/CGameState.h"
#include "script/ItemDesc.h"
#include "script/ItemTables.h"
#include "script/ItemInfo.h"
#include "ui/controls/UIStaticText.h"
#include "ui/framework/ItemInfoPopup.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/StylingPaths.h"
#include "ui/windows/items/styling/UIAccBitmapButton.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"
#include "ui/windows/items/styling/UIStylingshopTabParentWnd.h"

#include <algorithm>

namespace accessory_showcase {

constexpr const char* kTables[UIAccessoryShowCase::kAccessoryKinds] = {"TopAccessory", "MidAccessory",
                                                                        "BottomAccessory"};
constexpr const char* kShadowOff = "shadow_item_off.bmp";
constexpr const char* kShadowOn = "shadow_item_on.bmp";

bool FelynCharacter() { return CGameState::IsJob4217To4221(GetGameState().GetDisplayJob()); }

// Goods without an item table entry or an identified name get an empty name, so callers need no
// null check.
const char* DisplayName(int32_t goods) {
    const ITEM_DESC* desc = GetItemTableEntry(goods);
    return desc && desc->identifiedName ? desc->identifiedName : "";
}

// The preview wears view ids, not item ids; goods missing from the item table give view 0.
int32_t ViewOf(int32_t goods) {
    const ITEM_DESC* desc = GetItemTableEntry(goods);
    return desc ? desc->classNum : 0;
}

}  // namespace accessory_showcase

using namespace accessory_showcase;

// Kinds outside 0..2 give an empty name instead of reading past the array.
const char* UIAccessoryShowCase::TableOfKind(int kind) {
    return kind >= 0 && kind < kAccessoryKinds ? kTables[kind] : "";
}

UIAccessoryShowCase::UIAccessoryShowCase(int w, int h) : UIScrollWnd(w, h) {
    // The content is copied into the showcase's own canvas, cut to it.
    Create(w, h);
    // AddGoods computes the grid from width and height, so the window must have its size by now.
    LoadGoods();
}

void UIAccessoryShowCase::LoadGoods() {
    StylingCatalogue& catalogue = GetStylingCatalogue();
    // A missing or refused table has size 0 and adds no cells; the next table carries on in the
    // same grid.
    for (int kind = 0; kind < kAccessoryKinds; ++kind) AddGoods(kTables[kind], catalogue.SizeInTable(kTables[kind]), kind);
}

void UIAccessoryShowCase::AddGoods(const std::string& table, int size, int kind) {
    StylingCatalogue& catalogue = GetStylingCatalogue();
    // Read once for the whole table, since the job decides for each goods whether the Felyn check
    // applies.
    const bool felyn = FelynCharacter();
    for (int position = 1; position <= size; ++position) {
        const int32_t goods = catalogue.GoodsAt(table, position, 0);
        // A position the table does not answer sells nothing.
        if (goods <= 0 || (felyn && !catalogue.IsFelynGoods(table, goods))) {
            // Skipped goods do not advance placed, so they leave no hole in the grid.
            ++skipped;
            continue;
        }
        std::string icon;
        CGameState::GetItemBmpPath(std::to_string(goods), icon, true);
        // Made before its place is known: the cells are as large as the icon.
        auto* button = NewBitmapButton<UIAccBitmapButton>(UIAccBitmapButton::kControlId, SamePictures(icon),
                                                          {kIconSide, kIconSide});
        const int bw = button->width, bh = button->height;
        // A showcase too narrow for two cells still shows one column.
        const int columns = std::max(1, width / (bw + kCellGap) - 1);
        // Cells fill row by row. If a cell with its gap takes 30 pixels and the showcase is 180
        // wide, columns is 180 / 30 - 1 = 5, so the eighth goods (placed 7) lands in row 1, column
        // 2, with left at 2 * 30 + 5.4 = 65.4.
        const int row = placed / columns, column = placed % columns;
        const double left = column * (bw + kCellGap) + width * 0.03;
        const double top = row * (bh + kCellGap) + height * 0.03;

        auto* shadow = new UIStaticBitmap;
        shadow->SetBitmap(StyleshopPath(kShadowOff));
        shadow->Create(shadow->width, shadow->height);
        shadow->Move(static_cast<int>(left), static_cast<int>(top + 10));
        AddChild(shadow);
        shadows.push_back(shadow);

        button->Move(static_cast<int>(left + 2.5), static_cast<int>(top));
        // Counts from 1 over all three tables and equals the index of the button's shadow plus 1,
        // which Choose depends on. Goods must therefore not be added to one list without the
        // other.
        button->value = placed + 1;
        button->SetToolTip(DisplayName(goods));
        button->goodsId = goods;
        button->accessoryKind = kind;
        AddChild(button);
        goodsButtons.push_back(button);
        ++placed;
    }
}

void UIAccessoryShowCase::OnDraw() { ClearDC(0xFFFFFFFF); }

UIDisplayCharacter* UIAccessoryShowCase::PagePreview() const {
    // The showcase lives on the accessory page; a page of the open shop
    // stands in for one made on its own.
    if (auto* page = dynamic_cast<UIStylingshopTabParentWnd*>(parent); page && page->preview) return page->preview;
    if (UIStylingShopWnd* shop = UIStylingShopWnd::Find())
        if (UIStylingshopTabParentWnd* page = shop->GetAccessoryPage()) return page->preview;
    // Reached when neither the parent nor an open shop offers a page; ApplyGoods then leaves
    // everything as it is.
    return nullptr;
}

void UIAccessoryShowCase::ApplyGoods(int32_t goods, int kind) {
    UIDisplayCharacter* preview = PagePreview();
    if (!preview) return;
    // View and goods id go to the preview together: the figure is drawn by the view, while
    // StylingLookValue reads the goods id for the accessories.
    const int32_t view = ViewOf(goods);
    switch (kind) {
    case 0: preview->ToggleTopAccessory(view, goods); break;
    case 1: preview->ToggleMidAccessory(view, goods); break;
    case 2: preview->ToggleBottomAccessory(view, goods); break;
    default: return;
    }
    // Redraws from the parent down, as the preview and the panel are siblings of the showcase and
    // not its children.
    if (parent) parent->InvalidateTree();
}

void UIAccessoryShowCase::Choose(const UIAccBitmapButton& button) {
    // Every shadow is set again, so the former highlight goes out without being remembered: a
    // button with value 3 lights shadows[2] and turns the others off.
    for (size_t k = 0; k < shadows.size(); ++k)
        shadows[k]->SetBitmap(StyleshopPath(static_cast<int>(k) + 1 == button.value ? kShadowOn : kShadowOff));
    // The job is read anew here, because the list was filtered with the job at construction time.
    // The highlight above has moved even when this check stops the goods from being applied.
    if (FelynCharacter() && !GetStylingCatalogue().IsFelynGoods(TableOfKind(button.accessoryKind), button.goodsId))
        return;
    ApplyGoods(button.goodsId, button.accessoryKind);
}

// Shop goods are not an inventory item, so a temporary one is made from the goods id, marked
// identified so that it counts as a known item.
void UIAccessoryShowCase::Describe(const UIAccBitmapButton& button) {
    ItemInfo item;
    item.SetItemId(button.goodsId);
    item.extraText = DisplayName(button.goodsId);
    item.identified = 1;
    // The description window puts the worn item of the same place beside it
    // when the player compares with the equipment.
    ShowItemInfoPopup(&item, 0);
}

int UIAccessoryShowCase::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // Null for any other sender, so both branches below test it before they use the button.
    auto* button = dynamic_cast<UIAccBitmapButton*>(sender);
    if (msg == UIAccBitmapButton::kMsgDescribe && button) {
        Describe(*button);
        return 0;
    }
    if (msg == 6 && a == UIAccBitmapButton::kControlId && button) {
        Choose(*button);
        return 0;
    }
    // Messages that are not about a goods button redraw the whole shop, if it is open, before the
    // scroll window handles them.
    if (UIWindow* shop = UIWindowMgr::GetInstance().GetWindow(UIStylingShopWnd::kWindowId)) {
        shop->Invalidate();
        shop->InvalidateTree();
    }
    return UIScrollWnd::SendMsg(sender, msg, a, b, c, d);
}
