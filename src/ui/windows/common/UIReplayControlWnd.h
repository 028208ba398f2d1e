#pragma once
// Window 187: the playback controls while a replay plays: play and pause,
// stop, end, faster and slower, the progress gauge, the elapsed and total
// time, the speed and where the recorded character stands.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class UIBarGraph4;
class UIBitmapButton;
class UIReplayButton;
class UIStaticText;

class UIReplayControlWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 187;
    static constexpr int kPlayId = 386;
    static constexpr int kPauseId = 387;
    static constexpr int kStopId = 388;
    static constexpr int kEndId = 389;
    static constexpr int kFasterId = 390;
    static constexpr int kSlowerId = 391;
    static constexpr int kMsgSwapPlayPause = 35;
    static constexpr int kMsgRefresh = 60;
    static constexpr int kMsgIgnored = 236;
    // Game-mode messages of the controls.
    static constexpr int kModePlay = 276;
    static constexpr int kModePause = 277;
    static constexpr int kModeStop = 278;
    static constexpr int kModeFaster = 279;
    static constexpr int kModeSlower = 280;
    static constexpr int kModeEnd = 281;

    bool WantsRefresh() override { return true; }
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnMouseHover(int, int) override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void RefreshTexts();
    // The speed line's message for a speed index (1-7; anything else 1963).
    static int SpeedMessage(int speedIndex);
    // The location line: "Location: %s ( %d , %d )" with the map name less
    // its last four characters; empty without a map.
    static std::string LocationText(const std::string& mapName, int cellX, int cellY);

    // The current map with extension and the recorded character's cell,
    // installed by the game mode; false (or unset) outside it.
    static std::function<bool(std::string& map, int& cellX, int& cellY)> location;

    UIReplayButton* playButton = nullptr;
    UIReplayButton* pauseButton = nullptr;
    uint8_t playing = 0;  // 0 while the play button is shown
    UIBitmapButton* stopButton = nullptr;
    UIBitmapButton* endButton = nullptr;
    UIBitmapButton* fasterButton = nullptr;
    UIBitmapButton* slowerButton = nullptr;
    UIBarGraph4* gauge = nullptr;
    std::array<UIStaticText*, 4> lines{};

private:
    // The gauge reads these; RefreshTexts copies the manager's clock in.
    int32_t clock_ = 0;
    int32_t total_ = 0;
};
