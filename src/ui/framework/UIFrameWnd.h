#pragma once
// The draggable framed window, base of almost every game window: a press
// anywhere on it starts a drag that fades it to half opacity, every placement
// snaps it to the screen's and other windows' edges, and the default and
// cancel messages press two configurable controls.
#include "ui/framework/UIWindow.h"

#include <cstdint>

class UIFrameWnd : public UIWindow {
public:
    static constexpr uint32_t kDragAlpha = 128;

    explicit UIFrameWnd(uint8_t drawMode = 0) : UIWindow(drawMode) {}
    ~UIFrameWnd() override = default;

    bool RaiseOnClick() override { return true; }
    void Move(int newX, int newY) override;
    void SaveDragOrigin() override;
    void MoveDelta(int dx, int dy) override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseHover(int, int) override {}
    void OnLBtnUp(int px, int py) override;
    void AdjustPosition() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    std::vector<uint8_t> GetStateData() override { return {}; }
    int GetWindowKind() override { return 1; }

    // Kind 900 into a replay being recorded; 0 when nothing is written.
    int RecordWindowEvent(int32_t a, int32_t b, int32_t c, int32_t d);

    // A filled triangle (winding fill) in a GDI colour.
    void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour);
    // The amount's text in the colours of its band, face 0, size 12.
    void DrawMoney(int32_t amount, const char* text, int tx, int ty);
    // second is -1 (as unsigned) for a band without a second colour.
    static void GetMoneyColor(int64_t amount, uint32_t& main, uint32_t& second);
    // The text itself when it fits, else whole characters and "..." in a
    // buffer that the next call overwrites; the text itself when not even
    // one character fits.
    static const char* EllipsizeText(const char* text, int maxWidth, int face, int size, int style);

    int32_t pressX = 0;
    int32_t pressY = 0;
    int32_t dragOriginX = 0;
    int32_t dragOriginY = 0;
    int32_t defaultControlId = kNoId;
    int32_t cancelControlId = kNoId;
};
