#pragma once
// The homunculus's information window (113): its name, level, status values,
// gauges, intimacy and hunger as the game state knows them, its renaming,
// feeding, auto-feeding switch, skill list and deletion.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBarGraph4;
class UIBarGraphHomun;
class UICheckBox;
class UIEditCtrl2;
struct UIWndInfo;

class UIHomunInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 113;
    static constexpr int kSkillWindowId = 114;
    static constexpr int kRenameId = 169;
    static constexpr int kAutoFeedId = 198;
    static constexpr int kSkillsId = 274;
    static constexpr int kFeedId = 275;
    static constexpr int kDeleteId = 276;
    static constexpr int kFeedAnswerId = 473;
    // Game-mode requests.
    static constexpr int kActionRequest = 184;  // 1 feed, 2 delete
    static constexpr int kNameRequest = 185;

    // The attack-delay value shown: (2000 - delay) / 10.
    static int AttackSpeedOf(int attackDelay) { return (2000 - attackDelay) / 10; }

    ~UIHomunInfoWnd() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The name box takes the game state's name.
    void ResetName();

    UIEditCtrl2* nameEdit = nullptr;
    UIWindow* lastButton = nullptr;
    UIBarGraphHomun* hpGauge = nullptr;
    UIBarGraphHomun* spGauge = nullptr;
    UIBarGraph4* expGauge = nullptr;
    UIBarGraph4* hungerGauge = nullptr;
    UIWndInfo* record = nullptr;
    UIWindowHandle feedBox;
    UICheckBox* autoFeedBox = nullptr;

private:
    void Rename();
    void AskDelete();
    void AskFeed();
    void OnFeedAnswer(int button);
};
