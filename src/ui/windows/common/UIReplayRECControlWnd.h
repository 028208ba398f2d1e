#pragma once
// Window 198: the recording control of normal play: start and stop, the
// recording's running time, the name of the next file, and what a
// recording holds (the ten option boxes).
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIReplayButton;
class UIStaticBitmap;
class UIStaticText;
struct UIWndInfo;

class UIReplayRECControlWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 198;
    static constexpr int kCheckBoxId = 198;
    static constexpr int kStartId = 405;
    static constexpr int kStopId = 406;
    static constexpr int kNameAndStartId = 407;
    static constexpr int kOpenOptionsId = 408;
    static constexpr int kCloseOptionsId = 409;
    static constexpr int kEndId = 410;
    static constexpr int kMsgAttachRecord = 34;
    static constexpr int kMsgRefresh = 60;
    static constexpr int kMsgKeepPosition = 87;
    static constexpr int kMsgAnimate = 116;
    static constexpr int kModeStartRecording = 274;
    static constexpr int kModeStopRecording = 275;
    static constexpr int kWidth = 194;
    static constexpr int kHeight = 34;
    static constexpr int kOptionsHeight = 200;
    static constexpr int kDefaultX = 259;
    static constexpr int kDefaultY = 230;

    enum Mode : int32_t { kIdle = 0, kRecording = 1, kOptions = 2, kNameEntry = 3 };
    // The option boxes in the order of the replay's option bytes.
    enum Option : int { kBasicInfo = 0, kEquip, kItem, kSkill, kGuild, kParty, kChatting, kShortcut, kStatus, kAll };
    // The two file-name boxes.
    enum NameOption : int { kUserDefinedName = 0, kRepeatedFileCheck = 1 };

    explicit UIReplayRECControlWnd(int32_t startMode) : mode(startMode) {}
    ~UIReplayRECControlWnd() override;

    bool WantsRefresh() override { return true; }
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnMouseHover(int, int) override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void Layout();
    // The running frame and, at most every 201 ms, the elapsed time.
    void AnimateRecording();
    // "hhh:mm:ss" of a length in ms.
    static std::string FormatElapsed(uint32_t ms);

    int32_t mode = kIdle;
    UIReplayButton* startButton = nullptr;
    UIReplayButton* stopButton = nullptr;
    UIBitmapButton* nameAndStartButton = nullptr;
    UIBitmapButton* openOptionsButton = nullptr;
    UIBitmapButton* closeOptionsButton = nullptr;
    UIBitmapButton* endButton = nullptr;
    std::array<UIStaticBitmap*, 5> frames{};
    UIStaticText* timeText = nullptr;
    UIStaticText* optionsTitle = nullptr;
    uint32_t lastTimeUpdate = 0;
    std::array<UICheckBox*, 10> optionBoxes{};
    std::array<uint8_t, 10> optionBytes{};
    std::array<UICheckBox*, 2> nameBoxes{};
    std::array<uint8_t, 2> nameFlags{};
    UIEditCtrl* nameBox = nullptr;
    UIWndInfo* record = nullptr;

private:
    void OnCheckBox(UIWindow* sender, int checked);
    void NameAndStart();
    void HideAll();
};
