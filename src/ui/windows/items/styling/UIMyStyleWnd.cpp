/*
 * Keeps up to three favourite looks, each in its own slot window, loading them when the page is
 * created and saving them in the destructor. A null entry in slots means a free place, and the
 * delete and turn buttons at the same index are enabled only while it is filled. MakeSlot and
 * RemoveSlot keep that array and the child windows in step. Clicks come in through SendMsg, where
 * a horizontal position or the sending button tells which slot is meant, and a double click hands
 * the selected look to the shop.
 */
#include "ui/windows/items/styling/UIMyStyleWnd.h"

#include "gamestate/CGameState.h"
#include "script/ItemDesc.h"
#include "script/ItemTables.h"
#include "script/MsgStr.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/FavouriteLooks.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/StylingPaths.h"
#include "ui/windows/items/styling/UIAccessoryShowCase.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UISlotForSelectWnd.h"
#include "ui/windows/items/styling/UISlotOfMyStyleWnd.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include <algorithm>
#include <vector>

namespace my_style {

// The goods of the shop's accessory table whose view the head wears.
int32_t GoodsOfView(int position, int32_t view) {
    // Tries the positions from 1 upwards and returns the first match, so of several goods sharing
    // a view the earliest in the table wins; 0 means none was found. LoadFavourites passes this
    // function to the loader as its lookup.
    StylingCatalogue& catalogue = GetStylingCatalogue();
    const char* table = UIAccessoryShowCase::TableOfKind(position);
    const int size = catalogue.SizeInTable(table);
    for (int p = 1; p <= size; ++p) {
        const int32_t goods = catalogue.GoodsAt(table, p, 0);
        const ITEM_DESC* desc = goods > 0 ? GetItemTableEntry(goods) : nullptr;
        if (desc && desc->classNum == view) return goods;
    }
    return 0;
}

std::string CharName() {
    const char* name = GetGameState().GetCharName();
    // A std::string must not be built from a null pointer, so a missing name becomes an empty one.
    return name ? name : "";
}

}  // namespace my_style

using namespace my_style;

// This body runs before the base class is destroyed, so SaveFavourites can still search the list
// of children.
UIMyStyleWnd::~UIMyStyleWnd() { SaveFavourites(); }

void UIMyStyleWnd::OnCreate(int w, int h) {
    // The buttons do not exist yet at this point; SetSlotButtons skips null ones, and the last
    // loop below sets their state. MakeSlot measures by width and height, so the page must have
    // its size before this call.
    LoadFavourites();
    selectionArea = new UISlotForSelectWnd;
    selectionArea->Create(w, h);
    selectionArea->Move(0, 0);
    AddChild(selectionArea);
    for (int i = 0; i < kSlots; ++i)
        deleteButtons[i] = AddBitmapButton(*this, kDeleteControl, static_cast<int>((w * 0.33 - 1) * i + 7), 4,
                                           OutOverPressPictures(StyleshopPath("btn_delete")));
    for (int i = 0; i < kSlots; ++i) {
        // With w = 300 the second slot's pair sits at x = 139 and x = 160.
        rotateLeftButtons[i] = AddBitmapButton(*this, kTurnLeftControl, i * (w / 3 - 1) + 40, 111,
                                               OutOverPressPictures(StyleshopPath("btn_rotatearrow_l")));
        rotateRightButtons[i] = AddBitmapButton(*this, kTurnRightControl, i * (w / 3 - 1) + 61, 111,
                                                OutOverPressPictures(StyleshopPath("btn_rotatearrow_r")));
    }
    for (int i = 0; i < kSlots; ++i) SetSlotButtons(i, slots[i] != nullptr);
}

void UIMyStyleWnd::LoadFavourites() {
    for (const FavouriteLook& record : tal::ui::LoadFavouriteLooks(CharName(), GoodsOfView)) {
        // A later record of the same slot replaces the earlier one.
        if (slots[record.slot]) RemoveSlot(record.slot);
        MakeSlot(record.slot, StylingLookOf(record));
    }
}

void UIMyStyleWnd::SaveFavourites() {
    const std::string name = CharName();
    // A name the file cannot hold has no favourites there to replace.
    if (!tal::ui::IsFavouriteName(name)) return;
    // Each record is made with its slot index, so a look returns to the same place after loading.
    // The list is handed over even when it is empty.
    std::vector<FavouriteLook> looks;
    // Only slots still among the children: a tree torn down from the
    // bottom has deleted them already.
    for (int i = 0; i < kSlots; ++i)
        if (slots[i] && std::find(children.begin(), children.end(), slots[i]) != children.end())
            looks.push_back(slots[i]->RecordLook(i));
    tal::ui::SaveFavouriteLooks(name, looks);
}

UISlotOfMyStyleWnd* UIMyStyleWnd::MakeSlot(int index, const StylingLook& look) {
    auto* slot = new UISlotOfMyStyleWnd;
    slot->Create(static_cast<int>(width * 0.31), height);
    slot->Move(static_cast<int>(width * 0.33 * index + 4), 0);
    // The look may carry the slot number of wherever it came from, so a copy gets this place's
    // index before the preview takes it over. The place must be free, since the old pointer in
    // slots is simply overwritten.
    StylingLook copy = look;
    copy.slotNum = index;
    slot->preview->CopyLook(copy);
    // Below the selection area and the buttons, as the slots read from the
    // file: a slot stored while the shop is open can be selected, turned and
    // deleted at once.
    AddChildAtFront(slot);
    slots[index] = slot;
    return slot;
}

bool UIMyStyleWnd::AddSlot(const StylingLook& look) {
    for (int i = 0; i < kSlots; ++i) {
        if (slots[i]) continue;
        MakeSlot(i, look);
        SetSlotButtons(i, true);
        Invalidate();
        return true;
    }
    return false;
}

bool UIMyStyleWnd::AddFavourite(const UIDisplayCharacter& source) { return AddSlot(source.look); }

void UIMyStyleWnd::RemoveSlot(int index) {
    // A bad index or an empty slot is ignored. The pointer is cleared before the child is removed,
    // so the array never leads to a removed window. selectedSlot may go on naming the emptied
    // place, which is why its users test the slot as well.
    if (index < 0 || index >= kSlots || !slots[index]) return;
    UISlotOfMyStyleWnd* slot = slots[index];
    slots[index] = nullptr;
    RemoveChild(slot, 1);
    SetSlotButtons(index, false);
}

void UIMyStyleWnd::SetSlotButtons(int index, bool active) {
    for (UIBitmapButton* button : {deleteButtons[index], rotateLeftButtons[index], rotateRightButtons[index]})
        if (button) button->SetEnabled(active);
}

void UIMyStyleWnd::BuySelectedSlot() {
    if (selectedSlot < 0 || selectedSlot >= kSlots) return;
    UISlotOfMyStyleWnd* slot = slots[selectedSlot];
    if (!slot || !slot->panel) return;
    // The favourite leaves the page only when Buy reports success; otherwise the slot stays.
    if (slot->Buy()) RemoveSlot(selectedSlot);
}

bool UIMyStyleWnd::IsSelectedBuyable() const {
    if (selectedSlot < 0 || selectedSlot >= kSlots || !slots[selectedSlot]) return false;
    return slots[selectedSlot]->IsBuyable();
}

bool UIMyStyleWnd::HasLook(const StylingLook& look) const {
    return std::any_of(slots.begin(), slots.end(), [&](const UISlotOfMyStyleWnd* s) { return s && s->IsSameLook(look); });
}

bool UIMyStyleWnd::IsFull() const { return FavouriteCount() == kSlots; }

int UIMyStyleWnd::FavouriteCount() const {
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const UISlotOfMyStyleWnd* s) { return s; }));
}

void UIMyStyleWnd::SelectAt(int px) {
    const int column = width / 3;
    // Nothing is selected while the page is not shown, and a page under 3 pixels wide would mean
    // dividing by zero. The clamp catches the remainder of the division: at width 301 a column is
    // 100, so px = 300 gives 3 and becomes 2.
    if (shown != 1 || column <= 0) return;
    selectedSlot = std::clamp(px / column, 0, kSlots - 1);
}

void UIMyStyleWnd::ShowSelection() {
    // Goes through all the slots, not just the new choice, so that the one selected before loses
    // its lit shadow.
    for (int i = 0; i < kSlots; ++i) {
        if (!slots[i]) continue;
        slots[i]->SetSelected(i == selectedSlot ? 1 : 0);
        slots[i]->InvalidateTree();
    }
}

void UIMyStyleWnd::Turn(int index, int control) {
    UIDisplayCharacter* preview = slots[index] ? slots[index]->preview : nullptr;
    if (!preview) return;
    // The slot's preview has no buttons of its own, so the page turns it.
    int32_t& direction = preview->look.direction;
    // Counts in the same sense as UIDisplayCharacter: left goes up and wraps from 7 to 0, right
    // goes down and wraps from 0 to 7.
    if (control == kTurnLeftControl)
        direction = direction >= 7 ? 0 : direction + 1;
    else
        direction = direction <= 0 ? 7 : direction - 1;
    preview->Invalidate();
}

// The three buttons of a kind share one control id, so only the sender's pointer tells the slots
// apart; -1 stands for no match or a null sender.
int UIMyStyleWnd::SlotOfButton(const UIWindow* sender) const {
    for (int i = 0; i < kSlots; ++i)
        if (sender && (sender == deleteButtons[i] || sender == rotateLeftButtons[i] || sender == rotateRightButtons[i]))
            return i;
    return -1;
}

int UIMyStyleWnd::AskDelete() {
    return UIWindowMgr::GetInstance().MessageBox(MsgStr(kDeleteQuestionMsg), 2, 0, 0, 0, kMessageBoxCaption, 280, 120);
}

int UIMyStyleWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == 6) {
        switch (a) {
        case kDeleteControl: {
            const int index = SlotOfButton(sender);
            if (index < 0 || !slots[index]) break;
            // Only the explicit no keeps the slot; with another answer the deletion goes ahead.
            if (AskDelete() == kAnswerNo) break;
            RemoveSlot(index);
            break;
        }
        case UISlotForSelectWnd::kControlId:
            // For this control b carries the horizontal position, which SelectAt turns into a slot
            // index.
            SelectAt(static_cast<int>(b));
            ShowSelection();
            break;
        case kTurnLeftControl:
        case kTurnRightControl: {
            const int index = SlotOfButton(sender);
            if (index >= 0) Turn(index, static_cast<int>(a));
            break;
        }
        default: break;
        }
    } else if (msg == UISlotForSelectWnd::kMsgDoubleClick) {
        // The double click's own position is not used: it acts on the slot selected earlier, and
        // does nothing if that place is empty.
        UISlotOfMyStyleWnd* slot = selectedSlot >= 0 && selectedSlot < kSlots ? slots[selectedSlot] : nullptr;
        if (slot && slot->preview)
            if (UIStylingShopWnd* shop = UIStylingShopWnd::Find()) {
                shop->ApplyFavourite(slot->preview->look);
                shop->Invalidate();
            }
    } else {
        return UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    // Handled messages end here with a redraw of the page, even when nothing was changed.
    Invalidate();
    return 0;
}

void UIMyStyleWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    CBitmapRes* line = tal::ui::GetUiBitmap(StyleshopPath("line_dotted_2px.bmp"));
    if (!line) return;
    // Starts at 1 because the lines stand between the slots: a width of 300 puts them at x = 99
    // and x = 198.
    for (int k = 1; k < kSlots; ++k) DrawBitmap(static_cast<int>(width * 0.33 * k), 0, line, true);
}
