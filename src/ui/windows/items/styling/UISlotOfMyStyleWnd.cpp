/*
 * Joins a preview and a purchase panel into one favourite slot and converts between the file's
 * record and the preview's look. The panel holds a pointer to the preview, so a new look there
 * reaches the prices at the panel's next draw without being copied.
 */
#include "ui/windows/items/styling/UISlotOfMyStyleWnd.h"

#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIShowInfoWnd.h"

// Accessory entries 0, 1 and 2 are top, mid and bottom, the same order as in RecordLook.
StylingLook StylingLookOf(const FavouriteLook& record) {
    StylingLook look;
    look.slotNum = record.slot;
    look.robe = record.robe;
    look.headStyle = record.headStyle;
    look.bodyStyle = record.bodyStyle;
    look.headPaletteNum = record.headPalette;
    look.bodyPaletteNum = record.bodyPalette;
    look.topAccNum = record.accessoryView[0];
    look.midAccNum = record.accessoryView[1];
    look.bottomAccNum = record.accessoryView[2];
    look.topAccGoods = record.accessoryItem[0];
    look.midAccGoods = record.accessoryItem[1];
    look.bottomAccGoods = record.accessoryItem[2];
    return look;
}

void UISlotOfMyStyleWnd::OnCreate(int w, int h) {
    preview = new UIDisplayCharacter(true);
    preview->Create(w, static_cast<int>(h * 0.6));
    preview->Move(0, 5);
    preview->shadowX = 30;
    preview->shadowY = 76;
    AddChild(preview);

    panel = new UIShowInfoWnd;
    // Setup follows Create because it places the line boxes by the panel's height. For h = 200 the
    // preview is 120 high from y 5 and the panel 80 high from y 125.
    panel->Create(w, static_cast<int>(h * 0.4));
    panel->Move(0, static_cast<int>(h * 0.6 + 5));
    panel->Setup(kTabId);
    panel->preview = preview;
    AddChild(panel);
}

int UISlotOfMyStyleWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg != 6) return UIWindow::SendMsg(sender, msg, a, b, c, d);
    Invalidate();
    return 0;
}

void UISlotOfMyStyleWnd::SetSelected(int flag) {
    if (preview) preview->SetSelected(flag);
}

// The flag dates from the panel's last draw and is false before the first one.
bool UISlotOfMyStyleWnd::IsBuyable() const { return panel && panel->allPayable; }

bool UISlotOfMyStyleWnd::IsSameLook(const StylingLook& look) const { return preview && SameLook(preview->look, look); }

bool UISlotOfMyStyleWnd::Buy() { return panel && panel->SendPurchase(); }

// The slot comes from the caller, not from the look, and the accessory item ids are not filled in.
// Without a preview only the slot is set.
FavouriteLook UISlotOfMyStyleWnd::RecordLook(int slot) const {
    FavouriteLook record;
    record.slot = slot;
    if (!preview) return record;
    const StylingLook& look = preview->look;
    record.headPalette = look.headPaletteNum;
    record.headStyle = look.headStyle;
    record.bodyStyle = look.bodyStyle;
    record.bodyPalette = look.bodyPaletteNum;
    record.accessoryView[0] = look.topAccNum;
    record.accessoryView[1] = look.midAccNum;
    record.accessoryView[2] = look.bottomAccNum;
    record.robe = look.robe;
    return record;
}

std::string UISlotOfMyStyleWnd::FormatRecord(const std::string& charName) const {
    return tal::ui::FormatFavouriteRecord(charName, RecordLook(preview ? preview->look.slotNum : 0));
}
