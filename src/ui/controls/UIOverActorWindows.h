#pragma once
// The windows kept over and under an actor: the chat balloon (UIBalloonText.h),
// the chat-room and shop titles and the gauges (UIPcGage.h). The titles are
// still the least seam: the text, colours, title record and owner the actor
// hands them and the size the actor places them by.
#include "ui/controls/UIBalloonText.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UIWindow.h"

#include <algorithm>
#include <cstdint>
#include <string>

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
