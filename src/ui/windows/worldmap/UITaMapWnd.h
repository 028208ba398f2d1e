#pragma once
// The world map (window 140): the whole screen, the continent picture of the
// world view with the party's places, the map under the mouse, the
// navigation's marks, the warp-service arrows and the airship routes. The
// canvas holds only texts and frames over a transparent key colour; the
// picture under it is the overlay that the window manager's draw pass runs
// before the canvas quad.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "ui/windows/worldmap/WarpServiceRoutes.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CTexture;
class UIBitmapButton;
class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;

class UITaMapWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 140;

    UITaMapWnd();
    ~UITaMapWnd() override;

    // ---- the window ----
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void RebuildPartyMarks();
    bool FindPartyMarkMap(CWorldViewMgr::lcMark& mark);
    void ClearPartyMarks();
    void UpdateHoverMap(int x, int y);
    void PlaceSearchControls();
    void RefreshRouteMarks();
    void RefreshSelection();
    void RefreshSearchMarks();
    void DrawDungeonNames();
    void DrawMonsterInfo();
    void DrawPartyNames();
    void DrawHoverInfo();

    // ---- the overlay ----
    void DrawWorldView();
    void DrawRouteMarks();
    void DrawPartyMarks();
    void DrawDungeons();
    void StepAirshipRoute(CFlyingShipRouteInfo& route, float seconds);
    // A point of the overlay, in screen pixels.
    struct OverlayPoint {
        float x = 0, y = 0;
        friend OverlayPoint operator+(OverlayPoint a, OverlayPoint b) { return {a.x + b.x, a.y + b.y}; }
        friend OverlayPoint operator-(OverlayPoint a, OverlayPoint b) { return {a.x - b.x, a.y - b.y}; }
        friend OverlayPoint operator*(OverlayPoint a, float k) { return {a.x * k, a.y * k}; }
    };
    // A band of width body from start to end, clipped to the edges of both
    // rectangles, grown to phase (0..1) of its length; a head at its tip
    // while phase is below 1. Nothing when start and end coincide.
    void DrawWarpArrow(OverlayPoint start, OverlayPoint end, const RoutePoint& from, const RoutePoint& to,
                       float body, CTexture* bodyTexture, float head, CTexture* headTexture, float phase,
                       uint32_t colour);
    // The dashed trail from p0 towards p1 up to fraction of the way, fading
    // in over its last 100 pixels, and the airship at its end while fraction
    // is below 1. Nothing when the two points coincide.
    void DrawAirship(OverlayPoint p0, OverlayPoint p1, float step, float width, CTexture* trailTexture, float size,
                     CTexture* airshipTexture, float fraction, uint32_t colour, float offset);
    // The warp-service NPC standing on (x, y); its screen rectangle goes to
    // OverlayRect.
    void DrawWarpNpc(int x, int y);
    // A framed, shaded box over the map with its display name.
    void DrawMapLabel(const RoutePoint& point, bool skipHovered);

    std::list<CWorldViewMgr::lcMark> PartyMarks;
    CWorldViewMgr::lcMark* HoverPartyMark = nullptr;
    std::unique_ptr<CWorldViewMgr::lcMark> HoverMap;
    std::unique_ptr<std::array<int, 4>> NamesBox;    // x, y, width, height
    std::unique_ptr<std::array<int, 4>> PreviewBox;  // left, top, right, bottom
    CTexture* PreviewTexture = nullptr;              // owned by the texture cache
    bool ShowMonsters = false;
    uint32_t LastFrameTime = 0;
    bool RestartTiming = true;
    CVardaMoveMapServiceInfo WarpService;
    CFlyingShipRouteInfo AirshipRoute1{1};
    CFlyingShipRouteInfo AirshipRoute0{0};
    int LastMouseX = 0, LastMouseY = 0;
    int ComboHeight = 18;
    UIComboBoxDefWnd* WorldCombo = nullptr;  // children, owned by the window
    UICheckBox* MonsterCheck = nullptr;
    std::vector<std::string> DungeonLabels;
    int DungeonField = 0;
    UIBitmapButton* SearchButton = nullptr;
    UIBitmapButton* UndockButton = nullptr;
    UIEditCtrl* SearchEdit = nullptr;
    std::array<int, 4> OverlayRect{};

    // The control ids and the window's messages.
    static constexpr int kMonsterCheckId = 177;
    static constexpr int kUndockId = 185;
    static constexpr int kSearchId = 306;
    static constexpr int kMsgPartyChanged = 60;
    static constexpr int kDungeonListWindow = 26;
    static constexpr int kNavigationWindow = 203;
    // The frames of the party's places.
    static constexpr uint32_t kOwnMapFrame = 0x0023AEE8;
    static constexpr uint32_t kOtherMapFrame = 0x007EE2F7;
    // The game mode's current map ("x.rsw"); empty outside the game.
    static std::string ModeMapName();
    // A world file name without its ".rsw" for the navigation; a name of
    // four characters or fewer stays whole.
    static std::string NaviMapName(const std::string& worldFileName);
    // The preview beside a map rectangle on a screen of w x h.
    static std::array<int, 4> PreviewBoxFor(const std::array<int, 4>& mapRect, int w, int h);
    // Every navigation search this window starts: the small form left, the
    // results searched and shown, the first result selected.
    void SearchMapFromPicture(const std::string& worldFileName);
    void OnControl(int id);
    void OpenDungeonList(int x, int y);
    void ChooseDungeonMap(int row);
    void DrawCentredOn(const std::array<int, 4>& rect, int y, const std::string& text, int size, uint32_t colour,
                       uint32_t shadow, bool twoShadows);
};
