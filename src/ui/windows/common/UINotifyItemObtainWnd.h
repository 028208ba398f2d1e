#pragma once
// The short notice of an obtained item near the top of the screen (window
// 58); clicks pass through it and it closes itself 5 seconds after it was set.
#include "script/ItemInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UINotifyItemObtainWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 58;
    static constexpr uint32_t kLifetimeMs = 5000;

    bool IsHitTestable() override { return false; }
    void OnDraw() override;
    void OnProcess() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The width for a notice text of the given pixel width.
    static int WidthForText(int textWidth);
    void SetNotice(int count, const char* idText);

    std::string iconIdText;
    std::string noticeText;
    uint32_t noticeTime = 0;
    ItemInfo item;
    uint8_t identified = 0;
};
