#pragma once
// What the chat-room title and the shop sign over an actor share: the title
// label, the pointing cursor while the pointer is over them, and the actor's
// way of filling them (message 34 with the title, 28 with the owner).
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <string>

class UIStaticText;

class UIActorTitle : public UIWindow {
public:
    static constexpr int kMsgTitle = 34;
    static constexpr int kMsgOwner = 28;

    void OnCreate(int w, int h) override;
    void OnMouseShape(int px, int py) override;
    using UIWindow::SendMsg;
    // The actor's call: message and two values.
    void SendMsg(int msg, intptr_t p1, int64_t p2) { SendMsg(nullptr, msg, p1, static_cast<intptr_t>(p2)); }

    UIStaticText* label = nullptr;
    int32_t fontKind = 0;

protected:
    // The title as shown: cut at its first carriage return and masked when
    // it holds a forbidden word, clipped to the label in the face of the font kind.
    void ShowTitle(std::string text);
};
