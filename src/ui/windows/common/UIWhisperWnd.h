#pragma once
// Window 67: one whisper conversation, one window per partner. The window
// manager makes it (its message 14) and keeps it in its whisper map under the
// partner's name; the window sends what is typed as whispers to the partner,
// runs chat commands typed into it, shows the lines the manager routes to it
// and saves them to a log file.
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/WhisperWindowAccess.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UIChatEditCtrl;
class UIChatHisBox2;
class UIResizer;
struct UIWndInfo;

class UIWhisperWnd : public UIFrameWnd, public tal::ui::WhisperWindowAccess {
public:
    static constexpr int kWindowId = 67;
    static constexpr int kMinWidth = 280;
    static constexpr int kMinHeight = 120;
    static constexpr int kMaxWidth = 504;
    static constexpr int kMaxHeight = 376;
    static constexpr int kStep = 32;
    static constexpr int kEditId = 475;
    static constexpr int kHistoryId = 169;
    static constexpr int kCloseId = 186;
    static constexpr int kInputBytes = 70;
    static constexpr int kOwnLineKind = 0x7800;
    static constexpr uint32_t kOwnColour = 0x00FFFF;
    static constexpr uint32_t kPartnerColour = 0xE8DDB6;
    static constexpr int kSaveLogCommand = 11;
    static constexpr int kFriendCommand = 21;
    // The caption's buffer held 127 bytes and its end.
    static constexpr size_t kMaxCaption = 127;

    UIWhisperWnd();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnRBtnUp(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void StoreInfo() override;
    bool HasBackdrop(UIShadeBox&) override { return true; }
    void DrawBackdrop() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetPartner(const std::string& name, const std::string& title, const std::string& code) override;
    const std::string& PartnerName() const override { return partnerName; }

    // The conversation to "<working folder>\Whisper\<partner>.txt" (or the
    // next free numbered name); the path written, "" when nothing was.
    std::string SaveLog();
    // "With  <title>" or "With  <title> [<code>]", cut to kMaxCaption bytes.
    std::string Caption() const;
    // The size a grip drag of W x H gives: steps of 32 from 280 x 120 to 504 x 376.
    static std::pair<int, int> SnapSize(int w, int h);

    std::string partnerName;
    std::string title;
    std::string codeText;
    std::vector<std::pair<std::string, int>> menuEntries;
    UIWndInfo* layout = nullptr;
    UIResizer* grip = nullptr;
    UIChatEditCtrl* edit = nullptr;
    UIChatHisBox2* history = nullptr;
    UIWindow* closeButton = nullptr;

private:
    void SendTyped();
    // Enter on the empty input: the chat line takes the keys, opening when closed.
    void HandKeysToChatLine();
    void RunCommand(const std::string& text);
    void AddLine(const char* text, int colourKind);
    void ResizeTo(int w, int h);
    void AttachLayout(UIWndInfo* record);
    void OpenMenu();
    void CopyCodeText();
};
