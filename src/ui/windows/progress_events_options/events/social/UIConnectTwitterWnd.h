#pragma once
// The social posting window (282): a capture of the whole screen or of a
// dragged area as its preview, the post's text of at most 140 characters,
// the link box that opens the network's link page, and the send button.
#include "resource/CBitmapRes.h"
#include "ui/windows/progress_events_options/events/social/UIConnectSnsWnd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UITwitterEditCtrl3;

class UIConnectTwitterWnd : public UIConnectSnsWnd {
public:
    static constexpr int kWindowId = 282;
    static constexpr int kWholeScreenId = 174;
    static constexpr int kAreaId = 175;
    static constexpr int kSendId = 330;
    static constexpr int kLinkBoxId = 198;
    static constexpr int kMsgTitle = 2845;
    static constexpr int kMsgNotice = 3039;
    static constexpr int kMsgNoPicture = 2961;
    static constexpr int kMsgTag = 3038;
    static constexpr int kMsgPrompt = 2901;
    static constexpr int kEditHeight = 82;
    static constexpr int kNoticeLineHeight = 13;
    static constexpr int kNoticeIndent = 10;
    static constexpr uint32_t kSavedColour = 0x00FF00;

    UIConnectTwitterWnd() = default;
    ~UIConnectTwitterWnd() override;

    void OnCreate(int w, int h) override;
    // Lays the window out around a preview of w x h (fitted and clamped).
    void Resize(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    void Send() override;
    void FitPreviewSize(int& w, int& h) override;
    void ClampPreviewSize(int& w, int& h) override;

    // The link box as the link page reported it (1 linked, 0 not).
    void SetLinked(int state);
    // Saves the stored area as the next picture under "ScreenShot" and shows it.
    void CaptureScreen();

    UITwitterEditCtrl3* edit = nullptr;
    UIBitmapButton* wholeScreenButton = nullptr;
    UIBitmapButton* areaButton = nullptr;
    UIBitmapButton* sendButton = nullptr;
    UIWindow* closeButton = nullptr;
    UICheckBox* linkBox = nullptr;
    int32_t margin = 9;
    int32_t buttonBarHeight = 29;
    int32_t editBorder = 2;
    uint8_t firstDraw = 1;

private:
    void StartCapture(int mode);
    int NoticeLines(int wrapWidth, std::vector<std::string>* lines = nullptr);
    CBitmapRes* Preview();
    uint32_t EditBackground() const;

    std::unique_ptr<CBitmapRes> preview_;
    std::string previewPath_;
    bool placed_ = false;
};
