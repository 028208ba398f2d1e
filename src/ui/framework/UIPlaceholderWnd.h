#pragma once
// The one stand-in for every window class that is not built yet: a frame
// window of its id's size and place that shows the class's name, can be
// dragged and closed like the real one, and keeps the text lines sent to it
// (messages 37 and 115), so chat lines reach the screen before the chat
// window exists. The window pieces replace it class by class.
#include "ui/framework/UIFrameWnd.h"

#include <deque>
#include <string>

struct UIWndInfo;

class UIPlaceholderWnd : public UIFrameWnd {
public:
    static constexpr size_t kMaxLines = 64;

    explicit UIPlaceholderWnd(std::string className, uint8_t drawMode = 0)
        : UIFrameWnd(drawMode), className_(std::move(className)) {}

    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    // Where the player left the window, when the record holds a size.
    void ApplyLayout(const UIWndInfo& record);

    const std::string& ClassName() const { return className_; }
    const std::deque<std::string>& Lines() const { return lines_; }

private:
    std::string className_;
    std::deque<std::string> lines_;
    std::deque<uint32_t> colours_;
};
