#pragma once
// The conversion cart (window 161): the player's items picked from the
// convertible list (160). Exchange asks first, then sends the picks with the
// list kind the server's list gave; cancel tells the server the conversion
// is off. Neither ends the NPC deal.
#include "ui/windows/items/npcshop/UIItemSellWnd.h"

class UIItemSellWnd2 : public UIItemSellWnd {
public:
    static constexpr int kWindowId = 161;
    static constexpr int kConvertTitleMsg = 1569;
    static constexpr int kConfirmMsg = 1584;
    static constexpr uint16_t kBeginTag = 20800;
    static constexpr uint16_t kEndTag = 20801;
    static constexpr uint16_t kListKindTag = 20802;

    std::vector<uint8_t> GetStateData() override;
    std::string BalloonText(const ItemInfo& item) const override;

    uint32_t listKind = 0;

protected:
    int ListId() const override { return 160; }
    int CountMode() const override { return 16; }
    int TitleMsg() const override { return kConvertTitleMsg; }
    const char* ConfirmButton() const override { return "btn_exchange"; }
    bool ShowsTotal() const override { return false; }
    bool RecordsEvents() const override { return false; }
    void OnButton(int id) override;
    void Rebuild(intptr_t listKind) override;
    void Restore(intptr_t buffer, intptr_t length) override;
    void DrawRow(const ItemInfo& item, int row) override;
};
