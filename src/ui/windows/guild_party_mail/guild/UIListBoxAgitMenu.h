#pragma once
// The castle menu beside a castle row: the first entry asks to confirm the
// castle's costs, the second sends its request at once.
#include "ui/controls/UIListBox.h"

#include <cstdint>

class UIListBoxAgit;

class UIListBoxAgitMenu : public UIListBox {
public:
    static constexpr int kFirstEntryMsg = 3629;
    static constexpr int kSecondEntryMsg = 3630;
    static constexpr int kCostTextMsg = 3631;
    static constexpr int kRefusedHereMsg = 3633;
    static constexpr int kMsgChoose = 48;
    // Mode message: the castle's second request (castle id).
    static constexpr int kSecondRequest = 316;
    static constexpr int kBoxWidth = 310;
    static constexpr int kBoxHeight = 130;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    // 48: a = the chosen entry.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The castle list whose row the menu acts on; the owner sets it.
    UIListBoxAgit* castles = nullptr;
    // The castle list's row; -1 none.
    int32_t castleIndex = -1;
    int32_t hoveredRow = -1;

private:
    int32_t CastleId() const;
};
