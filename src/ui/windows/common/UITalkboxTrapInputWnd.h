#pragma once
// Window 84: the text a trap placed on a cell will carry. OK (or Enter)
// hands the cell record and the typed text to the game mode; both buttons
// close it.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
class UIEditCtrl;

class UITalkboxTrapInputWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 84;
    static constexpr int kMsgCellRecord = 68;
    static constexpr int kModeMsgTrapText = 131;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;
    static constexpr int kMaxChars = 78;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // skill id, cell x, cell y, skill level (0: the game mode looks it up).
    int32_t record[4] = {};
    UIEditCtrl* textEdit = nullptr;
};
