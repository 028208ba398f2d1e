#pragma once
// The entry offer (210): the queue offered, accept or decline, and a
// countdown that declines by itself 20 seconds after the window opened.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
class UIStaticText;
class UITextViewer;

class UIEntryQueueRequestWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 210;
    static constexpr int kAcceptId = 0;
    static constexpr int kDeclineId = 1;
    static constexpr uint32_t kTickMs = 1000;
    static constexpr int kAnswerSeconds = 20;

    // The countdown starts here, at the window's opening.
    UIEntryQueueRequestWnd();

    void InitControls();
    void OnDestroy() override {}
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Whole seconds counted since the opening.
    int CountedSeconds() const { return static_cast<int>(countedMs / kTickMs); }
    // What the countdown shows: 20 at the opening, 1 in the last second.
    int SecondsLeft() const { return kAnswerSeconds - CountedSeconds(); }

    uint32_t openedAt = 0;
    uint32_t countedMs = 0;
    bool answered = false;
    UITextViewer* view = nullptr;
    UIStaticText* countdown = nullptr;
    UIBitmapButton* acceptButton = nullptr;
    UIBitmapButton* declineButton = nullptr;

private:
    void ShowCountdown();
    void Answer(int control);
};
