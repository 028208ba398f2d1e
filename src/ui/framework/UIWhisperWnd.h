#pragma once
// A whisper window: one conversation with one partner. Least seam for the
// chat windows: the partner's name, the title, the first message kept until
// the window shows it, and the lines sent to it (message 37); the chat
// windows fill in its controls.
#include "ui/framework/UIPlaceholderWnd.h"

#include <string>

class UIWhisperWnd : public UIPlaceholderWnd {
public:
    UIWhisperWnd() : UIPlaceholderWnd("UIWhisperWnd") {}

    void OnDraw() override;
    // A translucent dark box with a light-blue title strip behind the window.
    bool HasBackdrop(UIShadeBox&) override { return true; }
    void DrawBackdrop() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::string partnerName;
    std::string title;
    std::string firstMessage;
    // Set by message 48: a new whisper from the partner arrived.
    int alerted = 0;
};
