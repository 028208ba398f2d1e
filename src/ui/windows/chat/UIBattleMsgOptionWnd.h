#pragma once
// The battle message options (id 132): which line kinds one chat tab or one
// chat sub-window shows. A row click switches its kind at once in the
// definition itself, so the next chat line follows the new filter.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <string>

class UICheckBox;
class UIScrollBar;

// Where the edited filters live: the tab list and the sub-window list of the
// game state. Kind k is shown while options[k] is 1.
class ChatFilterStore {
public:
    using Options = std::array<uint8_t, 22>;
    virtual ~ChatFilterStore() = default;
    // Definition `index` of the tab list (tab) or the sub-window list; false
    // when that list does not hold it.
    virtual bool Read(bool tab, int index, std::string& caption, Options& options) = 0;
    // Nothing for a definition the list does not hold.
    virtual void Write(bool tab, int index, const Options& options) = 0;
};

// The game state's lists; a test or another owner may put its own in place
// (null gives the game state's back).
ChatFilterStore& GetChatFilterStore();
void SetChatFilterStore(ChatFilterStore* store);

class UIBattleMsgOptionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 132;
    static constexpr int kKinds = 22;
    // Party member search has a caption but no row.
    static constexpr int kHiddenKind = 14;
    static constexpr int kFilterButton = 178;
    static constexpr int kAllOnBox = 198;
    static constexpr int kRowHeight = 20;
    static constexpr int kFirstRowY = 17;
    // Who sends the filter message, and why: a press on the filter button,
    // a removal, a selection or rename.
    enum ChooseMode { kModeButton = 0, kModeRemoved = 1, kModeSelected = 2 };

    UIBattleMsgOptionWnd();
    ~UIBattleMsgOptionWnd() override = default;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnMouseHover(int px, int py) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void UpdateScrollBar();
    // The kind of the row under a window point, -1 for none.
    int KindAt(int px, int py) const;

    UIScrollBar* scrollBar = nullptr;
    int hoveredRow = -1;  // a kind
    int visibleRows = 0;
    bool scrollable = false;
    int scrollPos = 0;  // counts captions, the hidden one included
    std::array<std::string, kKinds> captions;
    std::string title;
    ChatFilterStore::Options options{};
    int editIndex = -1;
    bool editIsTab = true;
    bool allOn = false;
    UICheckBox* allOnBox = nullptr;

private:
    void Choose(int index, bool tab, int mode);
    void SetKind(int kind, bool on);
    void SetAll(bool on);
    int Scroll(int newPos);
};

// Registers the window class with the window factory.
void RegisterBattleMsgOptionWindow();
