#pragma once
// The selected achievement in full: title, stamp, description, objective
// lines with gauges, reward icons and the button that claims the reward.
#include "ui/framework/UIWindow.h"

#include <array>
#include <cstdint>
#include <vector>

struct AchieveInfo;
class UIAchTV;
class UIBitmapButton;
class UICustomGageBar;
class UIToolTipBitmapWnd;

class UIAchViewWnd : public UIWindow {
public:
    static constexpr int kReceiveId = 459;
    static constexpr uint16_t kRewardRequest = 0x0A25;
    static constexpr int kMaxLines = 10;

    // The claim of the achievement's reward, as sent.
    static std::vector<uint8_t> MakeRewardRequest(int32_t id);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    void SetAchievement(int32_t id, const AchieveInfo* newRecord);
    void Refresh();

    UIBitmapButton* receiveButton = nullptr;
    UIAchTV* description = nullptr;
    std::array<UIAchTV*, kMaxLines> lineViewers{};
    std::array<UICustomGageBar*, kMaxLines> lineGauges{};
    std::array<UIToolTipBitmapWnd*, 3> rewardIcons{};
    int32_t shownId = -1;
    const AchieveInfo* record = nullptr;

private:
    int ShownLines() const;
};
