#pragma once
// The party recruiting window (164), open while the player's advertisement
// stands: the level range, an animated picture, the time since registration,
// the withdrawal and the job list.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UIStaticText;
struct UIWndInfo;

class UISeekPartyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 164;
    static constexpr int kRewriteId = 269;
    static constexpr int kMinimisedHeight = 44;
    static constexpr uint32_t kStepPeriodMs = 1000;
    static constexpr int kPictureSets = 5;

    UISeekPartyWnd();

    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The set's last frame: 5, 5, 17, 11, 11.
    static int LastFrame(int set);
    // The picture of a set's frame under the UI folder.
    static std::string PictureName(int set, int frame);
    // "%s - %d~%d": message 1754, the booking level, its top.
    static std::string TitleText();
    // "%02d:%02d:%02d" of the elapsed milliseconds (hours modulo 60).
    static std::string ElapsedText(uint32_t elapsedMs);

    UIStaticText* title = nullptr;
    UIBitmapButton* cancelButton = nullptr;
    UIBitmapButton* rewriteButton = nullptr;
    int frame = 1;
    int pictureSet = 0;
    uint32_t stepPeriod = kStepPeriodMs;
    uint32_t elapsed = 0;
    uint32_t lastInterval = 0;
    uint32_t lastStep = 0;
    int fullHeight = 0;
    bool minimised = false;
    UIWndInfo* savedInfo = nullptr;
};
