#pragma once
// The NPC's question for a line of text (window 100), which may link up to
// three of the player's items (shift-click in an item window while its edit
// has the focus).
#include "ui/windows/common/UINpcEditDialogWnd.h"

#include <memory>

struct ItemInfo;
class UIItemTagOnMegaPhone;

class UINpcTextEditDialogWnd : public UINpcEditDialogWnd {
public:
    static constexpr int kWindowId = 100;
    static constexpr int kEditId = 477;
    static constexpr int kTextMaxChars = 70;
    static constexpr int kTextRequest = 164;
    static constexpr uint32_t kTagColour = 0x12B8A4;

    UINpcTextEditDialogWnd();
    ~UINpcTextEditDialogWnd() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Links the item into the text when there is room; false when refused.
    bool AddMegaphoneItemTag(const ItemInfo& item);

    std::unique_ptr<UIItemTagOnMegaPhone> tagCtrl;

private:
    void OnButton(intptr_t a, intptr_t b, intptr_t c, intptr_t d);
    void RefuseLinks();
};
