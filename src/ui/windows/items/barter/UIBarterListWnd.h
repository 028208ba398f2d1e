#pragma once
// What the barter market (334) and its cart (335) share: one-column rows
// of offers above a bottom strip, the grip and bar, the rebuild from the
// barter manager's list, and the place kept in the layout record.
#include "script/BarterItem.h"
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <vector>

struct UIWndInfo;

namespace tal::barter_ui {

class UIBarterListWnd : public UIItemBaseWnd {
public:
    void StoreInfo() override;
    // List position of the entry in the row under the point, -1 for none.
    int RowEntryAt(int x, int y) const;

    UIWndInfo* layout = nullptr;

protected:
    // The market's offers or the cart's chosen ones; null without a barter.
    virtual const std::vector<ItemCombineEntry>* Entries() const = 0;
    // The grip of that kind, the bar and the rows above bottomSpace.
    void MakeList(int gripKind, int h, int bottomSpace);
    void Rebuild();
};

}  // namespace tal::barter_ui
