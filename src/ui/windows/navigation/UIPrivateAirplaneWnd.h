#pragma once
// The airship trip window: one button per item that pays for a direct trip
// to the selected target's map, the checks that may forbid the trip (shown
// as a notice, the buttons then disabled), and the trip request. Modal,
// without a window id; every opening makes a new one.
#include "ui/framework/UIFrameWnd.h"

#include <string>
#include <vector>

class CPrivateAirplaneMgr;
class NaviWindowSource;
class UIBasicButton;

class UIPrivateAirplaneWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 208;
    static constexpr int kHeight = 110;
    static constexpr int kPayId = 485;
    static constexpr int kMsgNotice = 154;
    static constexpr int kMsgDisable = 35;
    // The request's map field: 16 bytes with the terminator.
    static constexpr size_t kMaxMapName = 15;

    UIPrivateAirplaneWnd();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnProcess() override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Makes, places, lists and checks a new window; the caller runs it.
    // airplane: the trip table (the run's when null).
    static UIPrivateAirplaneWnd* Prepare(NaviWindowSource& source, int screenW, int screenH,
                                         const CPrivateAirplaneMgr* airplane = nullptr);
    // Prepare, then the modal run until it is closed.
    static void Open(NaviWindowSource& source);
    // The trip's ".gat" name of a map name as the game mode keeps it ("x.rsw").
    static std::string TripMapName(const std::string& mapName);

    std::string notice;
    std::vector<UIBasicButton*> payButtons;
    NaviWindowSource* source = nullptr;            // not owned
    const CPrivateAirplaneMgr* airplane = nullptr;  // not owned

private:
    void RequestTrip(int itemId);
};
