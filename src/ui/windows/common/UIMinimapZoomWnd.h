#pragma once
// Window 14: the transparent button panel over the corner minimap: position
// markers, zoom in and out, the map and the world map, the player's cell, and
// one marker button per town facility that starts navigation to it.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class UIBitmapButton;

class UIMinimapZoomWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 14;
    static constexpr int kMarkersId = 437;
    static constexpr int kZoomInId = 201;
    static constexpr int kZoomOutId = 202;
    static constexpr int kMapId = 174;
    static constexpr int kWorldMapId = 439;
    static constexpr int kShowMarkerId = 438;
    static constexpr int kHideMarkerId = 440;
    static constexpr int kPanelButtonsId = 487;
    static constexpr int kFirstFacilityId = 1000;
    static constexpr float kMinZoom = 1.0f;
    static constexpr float kMaxZoom = 4.0f;

    bool IsInputTransparent() override { return true; }
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    // The player's cell is drawn on the panel: a step to another cell redraws it.
    void OnProcess() override;
    // The panel stays where it is.
    void OnLBtnDown(int, int) override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    static float ZoomIn(float zoom);
    static float ZoomOut(float zoom);

    // The marker display flag lives as long as the process, past the window.
    static uint8_t markersShown;
    // The player's cell, installed by the game mode; without it the panel shows 0 0.
    static std::function<bool(int& cellX, int& cellY)> playerCell;

    std::map<int, UIBitmapButton*> markers;
    std::vector<UIWindow*> buttons;

private:
    void StartFacilityNavi(int facility);
    static void CurrentCell(int& cellX, int& cellY);

    int drawnCellX_ = 0, drawnCellY_ = 0;
};
