#pragma once
// The owner's form for the current room's settings (id 30): the creation
// form filled from the room, sending a change request instead.
#include "ui/windows/common/UIChatRoomMakeWnd.h"

class UIChatRoomChangeWnd : public UIChatRoomMakeWnd {
public:
    static constexpr int kWindowId = 30;

    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

protected:
    int FormId() const override { return kWindowId; }
    int RequestMessage() const override { return 44; }
};
