#pragma once
// The command list (window 112): two tabs of chat commands in two columns,
// the on/off toggles the scripts set and the plain command list. A click runs
// the command through the current mode; hovering shows its help balloon.
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIScrollBar;
class UITab;

class UICommandListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 112;
    static constexpr int kModeMsgRunCommand = 42;
    static constexpr int kOnOffTab = 0;
    static constexpr int kCommandTab = 1;
    static constexpr int kRowHeight = 20;
    // The command whose help text is told its current on/off value.
    static constexpr int kValueHelpCommand = 106;

    // One cell of a tab: value is null outside the on/off tab.
    struct Entry {
        std::string text;
        int id = 0;
        const int32_t* value = nullptr;
    };

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    virtual void UpdateScroll();

    // The entry index of the current tab under a window point, -1 for none.
    int EntryAt(int px, int py) const;
    int CurrentTab() const;
    // The current tab's entries, read afresh from the game state.
    std::vector<Entry> Entries() const;

    int hovered = -1;
    int columns = 2;
    int visibleRows = 8;
    bool scrollable = false;
    int firstRow = 0;
    UITab* tab = nullptr;
    UIScrollBar* scrollBar = nullptr;

private:
    int ScrollTo(int row);
    void RunEntry(int index);
    void ShowHelp(const Entry& entry, int px, int py);
};
