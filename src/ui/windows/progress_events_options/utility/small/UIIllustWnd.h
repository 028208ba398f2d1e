#pragma once
// The picture an NPC dialogue asks for, sized to the picture, in three looks:
// bare (the mouse passes through), under a title bar, or framed with a close
// button and draggable. The game mode makes it, sends the looks and the file
// name, and places it.
#include "ui/framework/UIFrameWnd.h"

#include <string>

class CBitmapRes;

class UIIllustWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 78;
    static constexpr int kMsgPicture = 78;
    static constexpr int kMsgLook = 34;
    static constexpr int kBare = -1;
    static constexpr int kTitled = -2;
    static constexpr int kModeImageMessage = 100;

    // The name comes from the server: a relative name that stays inside the
    // illustration folders. Refused: empty names, absolute paths (a leading
    // separator, a drive or any ':'), and ".." as any part of the path.
    static bool IsSafeName(const std::string& name);

    bool IsHitTestable() override { return titled || framed; }
    void OnCreate(int, int) override {}
    void OnDestroy() override;
    void OnDraw() override;
    void OnMouseMove(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    std::string path;
    bool titled = false;
    bool framed = false;

private:
    void SetPicture(const char* name);
    CBitmapRes* Picture() const;
};
