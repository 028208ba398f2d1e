#pragma once
// The chat window (id 1): the history of received lines above one input
// line. Enter in the input line sends its text as normal chat through the
// game mode; the window manager hands it the lines that waited for it.
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/UIFrameWnd.h"

#include <string>
#include <vector>

class UIChatHisBox;
class UIChatEditCtrl;

class UINewChatWnd : public UIFrameWnd, public tal::ui::ChatWindowAccess {
public:
    static constexpr int kWindowId = 1;
    static constexpr int kEditHeight = 18;
    static constexpr int kMsgSetInput = 15;
    static constexpr int kMsgChatLine = 37;
    static constexpr int kMsgSecondLine = 115;
    static constexpr int kMsgMakerName = 154;
    static constexpr int kMsgNormalChat = 6;  // the game mode's request
    static constexpr int kMaxInput = 70;

    UINewChatWnd() = default;
    ~UINewChatWnd() override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Opens or closes the input line (the manager's chat-mode byte).
    void ToggleInput() override;
    // The input line in place while the chat mode is on, out of sight (-100, -100) while off.
    void LayoutInput() override;
    void ClearInput() override;
    void AddWhisperName(const std::string& name) override;
    // The display form of a chat text: its navigation link shown, then the
    // item links of each history box, in tab order, as captions.
    std::string ConvertChatText(const std::string& text) const;

    UIChatHisBox* history = nullptr;
    UIChatEditCtrl* edit = nullptr;
    // The whisper partners; a selection equal to the count is the blank entry.
    std::vector<std::string> whisperNames;
    size_t whisperSelected = 0;

private:
    void AddHistoryLine(const char* text, uint32_t colour);
    bool SendInput();
    void RefuseInput();
    bool focusPending_ = true;
};

// Registers the chat window class with the window factory.
void RegisterChatWindows();
