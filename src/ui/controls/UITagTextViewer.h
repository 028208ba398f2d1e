#pragma once
// A scrolling panel of tagged text: every text added is laid out into text
// windows and link buttons stacked below the content so far; the scroll bar
// shows only while the content is taller than the panel.
#include "ui/controls/CCreateLineInfo.h"
#include "ui/framework/UIWindow.h"

#include <map>
#include <string>
#include <vector>

class UIScrollBar;

namespace TagTextViewer {

// Keeps its scrolled children's unscrolled positions and moves them by a
// vertical offset.
class UIScroll : public UIWindow {
public:
    static constexpr int kMsgScroll = 7;
    static constexpr int kMsgPageUp = 9;
    static constexpr int kMsgPageDown = 10;
    static constexpr int kMsgLineUp = 18;
    static constexpr int kMsgLineDown = 19;
    static constexpr int kWheelStep = 10;
    static constexpr int kBarWidth = 13;

    void OnCreate(int w, int h) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void UpdateScroll();
    // The largest unscrolled bottom of the scrolled children; 0 without any.
    int GetContentHeight() const;

    struct Spot {
        float x = 0, y = 0;
    };
    int32_t offset = 0;
    UIScrollBar* scrollBar = nullptr;
    std::map<UIWindow*, Spot> scrolled;

protected:
    // Messages 7, 9, 10, 18 and 19; false for the others.
    bool Scroll(int msg, intptr_t a, int& result);
};

}  // namespace TagTextViewer

class UITagTextViewer : public TagTextViewer::UIScroll {
public:
    static constexpr int kMsgAddText = 29;
    static constexpr int kMsgLink = 98;

    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    virtual void ClearText();  // 48

    void AddText(const char* text);

    uint32_t background = 0xFFFFFF;
    int32_t wrapWidth = 0;
    int32_t lineGap = 6;
    int32_t leftMargin = 3;
    int32_t topMargin = 4;
    TextStyle style;
    int32_t outline = 0;
    uint32_t outlineColour = 0xFFFFFF;
    std::vector<std::string> texts;
};
