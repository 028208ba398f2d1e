#pragma once
// Window 103: the chat prohibitions the player gave to one account on this
// server, and the operator commands over them (impose, lift, shorten) in a
// small pop-up. The game mode opens it from a character's pop-up menu.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIProhibitListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 103;
    static constexpr int kCloseId = 186;
    static constexpr int kCommandId = 253;
    static constexpr int kImpose = 0;
    static constexpr int kLift = 1;
    static constexpr int kShorten = 2;
    static constexpr int kModeShorten = 151;
    static constexpr int kModeImpose = 152;
    static constexpr int kLiftAll = 30000;

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The lines drawn for the shown account: the two header lines, then one per record.
    std::vector<std::string> ShownLines() const;
    // Runs the pop-up's entry: false when the player lacks its right.
    bool RunCommand(int index);

    uint32_t shownCount = 0;
    uint32_t accountId = 0;

private:
    void OpenCommands();
};
