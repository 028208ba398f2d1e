#pragma once
// The password box of a private chat room (id 29), opened by a double click
// on the room's sign: OK asks the game mode to enter the room with it.
#include "ui/framework/UIFrameWnd.h"

class UIEditCtrl;
class UIStaticText;

class UIPasswordWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 29;
    static constexpr int kOkId = 169;
    static constexpr int kMsgRoomId = 47;
    static constexpr int kJoinRoom = 45;
    static constexpr int kMaxChars = 8;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIEditCtrl* passwordEdit = nullptr;
    UIStaticText* prompt = nullptr;
    int32_t roomId = 0;
};
