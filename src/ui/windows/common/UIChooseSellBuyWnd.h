#pragma once
// The small 280 x 120 question box the accept boxes share: a text viewer, an
// id and the box picture. Itself the NPC shop's buy / sell / cancel box
// (window 25).
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UITextViewer;

class UIChooseSellBuyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 25;
    static constexpr int kBuyId = 209;
    static constexpr int kSellId = 208;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;
    static constexpr int kSetNpc = 28;
    static constexpr int kRestoreState = 123;
    static constexpr int kLineChars = 38;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // Replaces the viewer's text; the first text is kept as the box's text.
    void ShowText(const std::string& first);
    // Adds a further text of the given line width.
    void AddText(const std::string& more, int lineChars);
    // A button of the box by control id, or null.
    UIBitmapButton* Button(int controlId) const;

    uint32_t id = 0;  // the NPC id here; the requester's or the inviter's id in most boxes
    UITextViewer* viewer = nullptr;
    std::string text;  // the first text shown
    std::vector<UIBitmapButton*> buttons;

protected:
    UIBitmapButton* AddButton(int controlId, const char* name, int bx, int by);
    virtual void MakeButtons();
    void RestoreShop(intptr_t pointer, intptr_t length);
};
