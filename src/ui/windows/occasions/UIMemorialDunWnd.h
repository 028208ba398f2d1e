#pragma once
// The memorial dungeon window (137): the party's instanced dungeon, waiting, open, running or gone.
// The state lives in the game state (the memorial packets write it); the window draws it and lets
// the party leader ask for the dungeon's destruction.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBasicButton;
class UIBitmapButton;

class UIMemorialDunWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 137;
    static constexpr int kOkId = 169;
    static constexpr int kDestroyId = 196;
    static constexpr int kMsgRefresh = 60;
    // The game mode's message that asks the server to destroy the dungeon.
    static constexpr int kModeDestroyMsg = 306;

    // One line of text as the window draws it: at (x, y), or centred
    // horizontally at y when centred; colour codes (^RRGGBB) inside.
    struct TextLine {
        int x = 0;
        int y = 0;
        bool centred = false;
        bool plain = false;  // drawn in black without codes or shadow
        std::string text;
    };

    // "%m", "%d", "%H" and "%M" of the local time, other text as it stands; at most 127 bytes.
    static std::string FormatLocalTime(const std::string& format, int64_t time);

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void Move(int newX, int newY) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The body's texts for the current state, in drawing order.
    std::vector<TextLine> TextLines();
    void Layout();

    UIBitmapButton* okButton = nullptr;
    UIBasicButton* destroyButton = nullptr;
};
