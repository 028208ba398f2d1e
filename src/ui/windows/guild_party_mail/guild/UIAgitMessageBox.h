#pragma once
// The castle's costs, to be confirmed before its request goes out. Only its
// buttons act: Enter and Escape leave it open.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UITextViewer;

class UIAgitMessageBox : public UIFrameWnd {
public:
    static constexpr int kTitleMsg = 3640;
    // Mode message: the castle's first request (castle id).
    static constexpr int kFirstRequest = 315;

    // Creates the box at w x h with the text and its OK and Cancel buttons.
    void Setup(const std::string& text, int w, int h);
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int32_t castleId = 0;  // kept whole so that an id past one byte is refused, not cut
    UITextViewer* viewer = nullptr;
};
