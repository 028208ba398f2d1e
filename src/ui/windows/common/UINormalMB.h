#pragma once
// A question or notice box that does not stop the game. A pressed button
// calls the function registered for it, or else tells the owner window
// (message 6, control 473, the button), and the box goes. The owner is
// looked up when the button is pressed: an owner closed meanwhile hears
// nothing.
#include "ui/framework/UIFrameWnd.h"

#include <map>
#include <string>

class UITextViewer;

class UINormalMB : public UIFrameWnd {
public:
    static constexpr int kAnswerId = 473;
    static constexpr int kOkOnly = 169;
    static constexpr int kCancelOnly = 170;
    static constexpr int kYes = 172;
    static constexpr int kNo = 173;
    // Button sets.
    static constexpr int kSetOk = 0;
    static constexpr int kSetOkCancel = 2;
    static constexpr int kSetCancel = 4;
    static constexpr int kMsgReplaceText = 57;
    static constexpr int kReplaceWrap = 38;

    struct SetupRecord {
        UIWindow* owner = nullptr;
        const char* text = nullptr;
        int buttonSet = kSetOkCancel;
        int okIsDefault = 1;  // only the low byte counts
        const char* title = nullptr;  // null: the standard caption
        int width = 280, height = 120;
        const char* picture = nullptr;  // shown left of the text
    };
    using ButtonCallback = void (*)();

    // Once, right after construction; the opener then hands the box to the
    // window manager.
    void Setup(SetupRecord setup);
    void SetButtonCallback(int id, ButtonCallback function);

    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    UIWindow* GetOwner() const { return owner.Get(); }
    const std::string& GetText() const { return text; }
    const std::string& GetTitle() const { return title; }
    UITextViewer* GetViewer() const { return viewer; }

private:
    void AddButton(int id, const char* stem, int bx, int by);

    UIWindowHandle owner;
    UITextViewer* viewer = nullptr;
    std::string text;
    std::string title;
    std::map<int, ButtonCallback> callbacks;
    bool answered = false;
};
