#pragma once
// The windows kept over and under an actor: the chat balloon, the chat-room
// and shop titles and the gauges (UIPcGage.h). Least seam for the UI
// controls: the text, colours, title record and owner the actor hands them
// and the size the actor places them by; the controls fill in their drawing.
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindow.h"

#include <algorithm>
#include <cstdint>
#include <string>

class UITransBalloonText : public UIWindow {
public:
    // Lines of at most byteWidth bytes; the balloon takes their size.
    void SetText(const std::string& newText, int byteWidth) {
        text = newText;
        const int width = std::max(byteWidth, 1);
        const int bytes = static_cast<int>(text.size());
        const int lines = std::max(1, (bytes + width - 1) / width);
        Resize(std::min(bytes, width) * kCharWidth + 8, lines * kLineHeight + 6);
        Invalidate();
    }

    static constexpr int kCharWidth = 6;
    static constexpr int kLineHeight = 14;
    std::string text;
    int32_t textStyle = 0;
    uint64_t textColour = 0xFFFFFF;
    uint32_t secondColour = 0;
};

// A title over an actor: window message 34 hands the title record and the
// owner's text style, 28 the owner's actor id.
class UIActorTitle : public UIWindow {
public:
    void SendMsg(int msg, intptr_t p1, int64_t p2) {
        if (msg == 34) {
            record = p1;
            textStyle = static_cast<int32_t>(p2);
            Invalidate();
        } else if (msg == 28) {
            ownerId = static_cast<uint32_t>(p1);
        }
    }

    intptr_t record = 0;
    int32_t textStyle = 0;
    uint32_t ownerId = 0;
};

class UIChatRoomTitle : public UIActorTitle {};

class UIMerchantShopTitle : public UIActorTitle {
public:
    explicit UIMerchantShopTitle(int titleKind) : kind(titleKind) {}
    int kind = 0;
};
