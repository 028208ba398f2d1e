#pragma once
// The NPC sell cart (window 24): the player's items picked from the shop
// list in sell mode wait here until the sell button sends them. The list is
// a copy of the game state's sell list.
#include "ui/windows/items/npcshop/UINpcCartWnd.h"

#include <string>
#include <vector>

class UIStaticText;
struct UIDragRecord;

class UIItemSellWnd : public UINpcCartWnd {
public:
    static constexpr int kWindowId = 24;
    static constexpr int kTitleMsg = 168;
    static constexpr uint16_t kBeginTag = 20750;
    static constexpr uint16_t kEndTag = 20751;

    UIItemSellWnd();

    void DragAndDrop(int x, int y, void* dragRecord) override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // A modal question (kind 2: yes and no); the answer pressed.
    virtual int Ask(const std::string& text, int kind);
    virtual std::string BalloonText(const ItemInfo& item) const;

    UIStaticText* bottomText = nullptr;

protected:
    virtual int ListId() const { return 22; }
    virtual int CountMode() const { return 2; }
    virtual int TitleMsg() const { return kTitleMsg; }
    virtual const char* ConfirmButton() const { return "btn_sell"; }
    virtual bool ShowsTotal() const { return true; }
    virtual bool RecordsEvents() const { return true; }
    virtual void OnButton(int id);
    virtual void Rebuild(intptr_t listKind);
    virtual void Restore(intptr_t buffer, intptr_t length);
    virtual void DrawRow(const ItemInfo& item, int row);
    void AddDragged(const UIDragRecord& drag);
    void ApplySize(int wantedWidth, int wantedHeight);
};
