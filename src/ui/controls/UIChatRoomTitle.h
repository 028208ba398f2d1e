#pragma once
// The sign over a chat room's owner: the room's title with its member count
// in a box with a pointer, the open or closed room icon; a double click asks
// to join (an open room) or opens the password window (a closed one).
#include "ui/controls/UIActorTitle.h"

#include <cstdint>
#include <string>

// What message 34 hands over (a: the record, b: the font kind).
struct ChatRoomTitleRecord {
    std::string title;
    std::string secondText;
    int32_t kind = 0;  // 0 closed, 3 without counts, else open
    int32_t members = 0;
    int32_t limit = 0;
    int32_t roomId = 0;
};

class UIChatRoomTitle : public UIActorTitle {
public:
    static constexpr int kPasswordWindow = 29;
    static constexpr int kMsgPasswordRoom = 47;
    static constexpr int kModeJoinRoom = 45;

    void OnDraw() override;
    void OnLBtnDblClk(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    using UIActorTitle::SendMsg;

    ChatRoomTitleRecord room;
};
