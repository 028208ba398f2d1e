#pragma once
// Window 285: the captcha put to a player suspected of unattended play: the
// picture, a countdown bar, the tries left and an answer edit. The server
// judges every answer; the window itself never acts when the time runs out.
#include "ui/windows/progress_events_options/events/UICaptchaImageWnd.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UIEditCtrl;

class UIMacroDetectorWnd : public UICaptchaImageWnd {
public:
    static constexpr int kWindowId = 285;
    static constexpr int kSendId = 330;
    static constexpr int kRetryMsg = 2875;
    static constexpr int kTriesMsg = 2886;
    static constexpr uint32_t kNoticeMs = 3000;

    UIMacroDetectorWnd();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int, int) override {}
    void OnLBtnUp(int, int) override {}
    void OnMouseMove(int, int) override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The question is put (again after a wrong answer): tries left and the
    // time limit in milliseconds; the first limit is the bar's whole length.
    // The question packet's SetInfo.
    void StartTimer(int tries, int32_t limitMs);
    // Milliseconds left at now, never below 0.
    int32_t TimeLeft(uint32_t now) const;
    // Sends the edit's answer unless it is empty or the one sent last.
    void SendAnswer();

    UIEditCtrl* answerEdit = nullptr;
    UIBitmapButton* sendButton = nullptr;
    int triesLeft = 0;
    int32_t totalTime = 0;
    int32_t currentLimit = 0;
    uint32_t startTime = 0;
    std::string lastAnswer;
    std::string notice;
    uint32_t noticeTime = 0;
    bool noticeSet = false;

private:
    int BarWidth(int32_t left) const;
    // What the countdown shows for the time left: the bar's width and the
    // clock's seconds; -1 when it shows none.
    int64_t CountdownLook(int32_t left) const;
    int64_t drawnCountdown = -1;
};
