#pragma once
// The log of what the player's own shop traded while the player was away
// (257 sales of the vending shop, 258 purchases of the buying store): the
// item, the other character, the price and the time of each trade. It
// lives in memory for as long as the window does.
#include "ui/windows/items/base/UIItemBaseWnd.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class UIMerchantItemLogWnd : public UIItemBaseWnd {
public:
    class lcData {
    public:
        virtual ~lcData() = default;
        std::string otherName;
        std::string itemName;
        uint32_t time = 0;
        int32_t characterId = 0;
    };

    // A name not arrived by then is asked for again.
    static constexpr uint32_t kNameRetryMs = 10000;
    static constexpr size_t kNameBytes = 25;

    explicit UIMerchantItemLogWnd(int windowId) : logKind(windowId == 258 ? 1 : 0) {}
    ~UIMerchantItemLogWnd() override;

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnMouseHover(int px, int py) override;
    void OnRBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void Append(const ItemInfo& item, int32_t characterId, uint32_t time);
    // The time as "MM/DD - hh:mm:ss" in local time.
    static std::string FormatTime(uint32_t time);

    std::vector<lcData> records;
    int32_t logKind = 0;
    UIWindow* closeButton = nullptr;

private:
    // The name of the id, asked of the name store at most once per retry
    // time; the placeholder while it has not come.
    std::string LookUpName(int32_t characterId, uint32_t now);
    std::unordered_map<int32_t, uint32_t> askedAt_;
};
