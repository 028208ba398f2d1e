#pragma once
// A chat tab torn off into a window of its own: a caption drawn as one tab,
// one history box fed by the chat window with the kinds its definition
// selects, and buttons to dock it back, edit its filter and close it.
// Sub-window n shows definition n of the sub-window list and writes its
// place and size back into it.
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/UIFrameWnd.h"

#include <string>

class UIBitmapButton;
class UIChatHisBox;
class UIEditCtrl;
class UIResizer;
struct ChatWndInfo;

class UISubChatHisWnd : public UIFrameWnd, public tal::ui::SubChatWindowAccess {
public:
    static constexpr int kIdDock = 342;
    static constexpr int kIdFilter = 178;
    static constexpr int kIdClose = 187;
    static constexpr int kCaptionHeight = 16;
    static constexpr int kBottomMargin = 15;
    static constexpr int kMaxWidth = 512, kMinWidth = 280;
    static constexpr int kMaxHeight = 384, kMinHeight = 74;

    explicit UISubChatHisWnd(int number = 0);

    void Resize(int w, int h) override;
    void Move(int newX, int newY) override;
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    bool HasBackdrop(UIShadeBox& box) override;
    void DrawBackdrop() override;
    void SetSubChatNumber(int number) override { number_ = number; }

    void LayoutTopButtons();
    // The size a grip drag settles on: 280 + 32 n wide, 74 + 32 n high.
    static void SnapSize(int askedW, int askedH, int& w, int& h);
    // The caption's width for a caption text of that pixel width.
    static int CaptionWidthFor(int textWidth) { return textWidth < 15 ? 25 : textWidth + 10; }

    int GetNumber() const { return number_; }
    int GetCaptionWidth() const { return captionWidth_; }
    const std::string& GetCaption() const { return caption_; }

    UIChatHisBox* history = nullptr;

private:
    ChatWndInfo* Definition() const;
    void AddChatLine(const char* text, uint32_t colour, const char* name);
    void FinishRename();
    void Close();
    void TellOptionWindow(int what);
    void RecomputeCaptionWidth();

    UIResizer* grip_ = nullptr;
    UIBitmapButton* dockButton_ = nullptr;
    UIBitmapButton* filterButton_ = nullptr;
    UIBitmapButton* closeButton_ = nullptr;
    UIEditCtrl* captionEdit_ = nullptr;
    UIShadeBox backdrop_{0, 0, 0, 0, 0x66000000};
    int captionWidth_ = 71;
    int number_ = 0;
    std::string caption_;
};
