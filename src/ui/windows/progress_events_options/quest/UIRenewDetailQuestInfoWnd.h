#pragma once
// The quest detail window (322): one quest in full, through one of two
// scrolling contents (ongoing or recommended). Hunt counts are refreshed in
// place by message 23.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIOngoingQuestScrollWnd;
class UIRecommededQuestScrollWnd;
class UIBitmapButton;

class UIRenewDetailQuestInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 322;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetQuest(uint32_t id, bool isRecommended);

    UIOngoingQuestScrollWnd* ongoingContent = nullptr;
    UIRecommededQuestScrollWnd* recommendedContent = nullptr;
    UIBitmapButton* closeButton = nullptr;
    uint32_t questId = 0;
    std::string endText;
    std::string picturePath;
    uint8_t recommended = 0;
};
