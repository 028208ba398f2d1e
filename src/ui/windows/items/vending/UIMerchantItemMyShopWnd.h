#pragma once
// The player's own open shop (45 vending, 176 buying store): what is on
// sale or wanted and the time the shop stays open. Closing it closes the
// shop on the server, unless the server closed it first, and leaves the
// sale log in its place.
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <string>

class UICheckBox;
class UIStaticText;
struct UIWndInfo;

class UIMerchantItemMyShopWnd : public UIItemBaseWnd {
public:
    explicit UIMerchantItemMyShopWnd(int kind) : kind(kind) {}

    void OnCreate(int w, int h) override;
    void OnProcess() override { Invalidate(); }
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override;

    // A shop with a closing time: the server may close it, and the player
    // closes it with the close-shop button.
    void AddCloseShopButton();
    // The server ended the shop of that id (its sign went): the window of a
    // timed shop gives way to the sale log.
    void OnShopEnded(uint32_t id);
    void SetRemainingTime(int64_t ms);
    // Milliseconds left at now; 0 without a closing time.
    int64_t RemainingMs(uint32_t now) const;
    void Rebuild();

    int64_t florinLimit = 0;
    std::string caption;
    UIWndInfo* savedInfo = nullptr;
    UIStaticText* statusText = nullptr;
    int32_t kind = 0;  // 0 vending, 1 buying store
    UICheckBox* soundBox = nullptr;
    int32_t serverClosed = 0;
    uint32_t shopId = 0;
    uint32_t openStart = 0;
    int64_t openDuration = 0;

protected:
    // The yes/no question of the close-shop button; tests answer it.
    virtual int Ask(const std::string& text);

private:
    void CloseShop();
    void AskCloseTimedShop();
    void GiveWayToLog();
    void ShowLogInPlace();
    void SetLimit(int64_t limit);
    void Restore(const uint8_t* data, size_t length);
};
