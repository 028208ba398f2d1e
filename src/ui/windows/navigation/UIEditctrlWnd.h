#pragma once
// The memo edit window of the mini map (id 274): one line of at most 20
// bytes, saved as a note at the place the player clicked in memo mode.
#include "ui/framework/UIFrameWnd.h"

class UIEditCtrl4;

class UIEditctrlWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 274;
    static constexpr int kSaveId = 169;
    static constexpr int kMaxNoteBytes = 20;

    ~UIEditctrlWnd() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Appends the note to the current map's memo file; false (window kept) when it cannot be written.
    bool Save();

    UIEditCtrl4* NoteEdit = nullptr;
};
