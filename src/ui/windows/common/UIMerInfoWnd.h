#pragma once
// The mercenary's information window (125): title, name, level, status values,
// gauges, contract, loyalty and counts as the game state knows them, its skill
// list and its dismissal.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBarGraphPlayer;
struct UIWndInfo;

class UIMerInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 125;
    static constexpr int kSkillWindowId = 126;
    static constexpr int kRenameId = 169;
    static constexpr int kSkillsId = 334;
    static constexpr int kDismissId = 335;
    static constexpr int kActionRequest = 186;  // 2 dismiss

    // The contract's end in local time, formatted by the message's pattern;
    // empty when the pattern or the time cannot be used.
    static std::string ContractText(const std::string& pattern, int32_t endTime);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIWindow* lastButton = nullptr;
    UIBarGraphPlayer* hpGauge = nullptr;
    UIBarGraphPlayer* spGauge = nullptr;
    UIWndInfo* record = nullptr;

private:
    void AskDismiss();
};
