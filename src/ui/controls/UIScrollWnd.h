#pragma once
// A container whose children sit on a content area larger than the window:
// the window shows part of it, scrolled by a bar at the bottom, a bar at the
// right and the wheel. Children keep a content position and are moved to it
// minus the scroll position on every draw, cut to the window.
#include "ui/framework/UIWindow.h"

#include <cstdint>
#include <map>
#include <utility>

class CTexture;
class UIScrollBar;

class UIScrollWnd : public UIWindow {
public:
    UIScrollWnd(int w, int h, uint8_t mode = 0);
    ~UIScrollWnd() override;

    // 48
    virtual void UpdateScrollBars();

    void Resize(int w, int h) override;
    void OnCreate(int w, int h) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    bool DoDraw(bool force) override;
    RPQuad* GetQuad() override;

    // Adds a content child at its current position; the bars stay on top.
    void AddChild(UIWindow* child);
    void SetChildPos(UIWindow* child, int cx, int cy);
    void RemoveChild(UIWindow* child, uint8_t deleteChild);
    // Deletes every child, the bars too: the window scrolls no more by itself.
    void ClearContent();
    // False for a window without a content position.
    bool ContentPos(const UIWindow* child, int& cx, int& cy) const;

    static RPQuad* MakeQuad(int qx, int qy, int u, int v, int w, int h, CTexture* texture, uint32_t colour);

    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    int32_t contentWidth = 0;
    int32_t contentHeight = 0;
    UIScrollBar* hBar = nullptr;
    UIScrollBar* vBar = nullptr;
    int32_t vBarWidth = 13;
    int32_t hBarHeight = 13;
    int32_t hPos = 0;
    int32_t vPos = 0;
    uint8_t hShown = 0;
    uint8_t vShown = 0;
    std::map<const UIWindow*, std::pair<int32_t, int32_t>> contentPos;

private:
    bool IsBar(const UIWindow* w) const;
    int ScrollBy(bool vertical, int delta);
    // Moves every content child to its content position less (dx, dy).
    void PlaceChildren(int dx, int dy);
    bool DrawClipped(UIWindow* child, bool force);
    bool DrawTextured(bool force);
};
