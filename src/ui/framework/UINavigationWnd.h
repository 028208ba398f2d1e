#pragma once
// The world map's navigation drawing (the player's place, the route's points
// and the map labels) and the small source of navigation data the navigation
// windows are given.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CBitmapRes;

// The looks of the navigation target; an accessory or robe of 0 is not drawn.
struct NaviTargetLooks {
    int32_t job = 0, sex = 0, bodyPalette = 0, head = 0, headPalette = 0;
    int32_t topAccessory = 0, midAccessory = 0, bottomAccessory = 0, robe = 0;
};

struct NaviLabel {
    int32_t pageKey = 0;
    int32_t x = 0, y = 0;
    std::string text;
    uint32_t shadowColour = 0, textColour = 0;  // GDI colours
};

class NavigationSource {
public:
    virtual ~NavigationSource() = default;
    // null without a target.
    virtual const NaviTargetLooks* CurrentTarget() = 0;
    // false outside the game mode.
    virtual bool PlayerCell(int& cx, int& cy) = 0;
    // A cell of the current map as map pixels at the zoom.
    virtual void CellToMapPixel(int cx, int cy, int scale, int& px, int& py) = 0;
    // Map pixels at zoom 128.
    virtual std::vector<std::pair<int32_t, int32_t>> RoutePoints() = 0;
    virtual std::vector<NaviLabel> Labels() = 0;
};

class UINavigationWnd : public UIFrameWnd {
public:
    bool DrawPlayerMarker(int mapX, int mapY, int scale);
    void DrawRoutePoints(int mapX, int mapY, int scale);
    void DrawLabels(int pageKey);

    NavigationSource* navi = nullptr;  // not owned
};
