#pragma once
// The chat window (id 1): a strip at the bottom of the screen with the chat
// history in tabs above one input line. Each tab filters the 23 line kinds
// through its definition in the game state's tab list; tabs can be added,
// renamed, deleted, torn off into chat sub-windows and docked back. A typed
// line becomes a whisper (request 11) or a chat command (request 42, normal
// chat being command 0).
#include "ui/framework/ChatWindowAccess.h"
#include "ui/framework/UIFrameWnd.h"

#include <string>
#include <vector>

class UIBitmapButton;
struct ButtonPictures;
class UIChatEditCtrl;
class UIChatHisBox;
class UIResizer;
class UISubChatHisWnd;
class UITabControl;
class UIWhisperEditCtrl;
struct ChatTabLists;

class UINewChatWnd : public UIFrameWnd, public tal::ui::ChatWindowAccess {
public:
    static constexpr int kWindowId = 1;
    static constexpr int kMsgSizeStep = 2;
    static constexpr int kMsgPageUp = 3;
    static constexpr int kMsgPageDown = 4;
    static constexpr int kMsgGrip = 14;
    static constexpr int kMsgSetInput = 15;  // the size level, from the manager
    static constexpr int kMsgShowAtLeast = 16;
    static constexpr int kMsgTabChosen = 22;
    static constexpr int kMsgRestore = 34;
    static constexpr int kMsgChatLine = 37;
    static constexpr int kMsgListChoice = 39;
    static constexpr int kMsgFocusEdit = 54;
    static constexpr int kMsgForgetWhisperName = 70;
    static constexpr int kMsgSecondLine = 115;
    static constexpr int kMsgCaption = 116;
    static constexpr int kMsgTearOff = 117;
    static constexpr int kMsgDock = 118;
    static constexpr int kMsgMakerName = 154;
    // Requests to the game mode.
    static constexpr int kMsgWhisper = 11;
    static constexpr int kMsgChatCommand = 42;

    // Control ids.
    static constexpr int kIdSend = 169;
    static constexpr int kIdFilter = 178;
    static constexpr int kIdDeleteTab = 187;
    static constexpr int kIdSizeStep = 197;
    static constexpr int kIdWhisperList = 210;
    static constexpr int kIdGroupList = 223;
    static constexpr int kIdWhisperTarget = 332;
    static constexpr int kIdFirstTab = 342;
    static constexpr int kIdTearOff = 343;
    static constexpr int kIdAddTab = 359;
    static constexpr int kIdChatEdit = 478;

    static constexpr int kMaxLevel = 15;
    static constexpr int kTabBarHeight = 16;
    static constexpr int kInputHeight = 24;
    static constexpr int kMaxTabsAndWindows = 10;
    static constexpr size_t kMaxLine = 255;  // a sent line, in a 256-byte field
    static constexpr size_t kMaxName = 24;   // a line's name, in a 25-byte field
    static constexpr int kParked = -100;

    UINewChatWnd() = default;
    ~UINewChatWnd() override;

    void Resize(int w, int h) override;
    void Move(int newX, int newY) override;
    void StoreInfo() override;
    void SetShow(int flag) override;
    void OnCreate(int w, int h) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;
    bool HasBackdrop(UIShadeBox& box) override;
    void DrawBackdrop() override;

    // Enter: closes an empty open line while Enter steers the line, else
    // opens it (emptied, focused).
    void ToggleInput() override;
    // The input line in place while it is open, out of sight while closed.
    void LayoutInput() override { LayoutInputLine(); }
    void ClearInput() override;
    void AddWhisperName(const std::string& name) override;
    // Every tab's history, then every sub-window's, to the chat log files.
    void SaveChatLogs() override;
    void SetWhisperTarget(const std::string& name) override;
    // The display form of a chat text: its first navigation link shown, then
    // the item links through each tab's history box in tab order.
    std::string ConvertChatText(const std::string& text) const;

    void SetSizeLevel(int level);
    void SelectTab(bool show);
    void LayoutTopButtons();
    void LayoutInputLine();
    // The size a grip drag asks for (message 14, kind 2): the level of a height.
    static int LevelForHeight(int height, int current);
    // One press of the size button (a = 0) or a shrink (a != 0) from a level.
    static int NextSizeLevel(int level, bool grow);
    static int HeightOfLevel(int level) { return level == 0 ? kInputHeight : 14 * (level + 3) + 16 + kInputHeight; }

    int GetSizeLevel() const { return sizeLevel_; }
    int GetCurTab() const { return curTab_; }
    int GetAverageTabWidth() const { return averageTabWidth_; }
    const std::vector<UIChatHisBox*>& Boxes() const { return boxes_; }

    // The current tab's box; null without tabs. Kept for the callers that
    // show one history.
    UIChatHisBox* history = nullptr;
    UIChatEditCtrl* edit = nullptr;
    UIWhisperEditCtrl* whisperEdit = nullptr;
    UITabControl* tabs = nullptr;
    // The whisper-target list; a selection equal to the count is the blank entry.
    std::vector<std::string> whisperNames;
    size_t whisperSelected = 0;

private:
    friend class UISubChatHisWnd;
    static ChatTabLists& Lists();
    // Adding a line (message 37).
    void AddChatLine(const char* text, uint32_t colour, int kind, const char* name);
    static void AddToBox(UIChatHisBox* box, const std::string& text, uint32_t colour, const std::string& name,
                         const std::vector<std::string>& pieces, const std::vector<int>& widths, bool linked);
    // The send path (control 169).
    void SendTypedLine();
    void Refuse(int message, uint32_t colour);
    // The tabs.
    UIChatHisBox* MakeBox(int w, int h);
    void AddTab();
    void DeleteTab();
    void TearOff(UIWindow* sender, int tab);
    void Dock(UIWindow* sender);
    void RenameTab(const char* caption, int stripWidth);
    void RecomputeTabWidth();
    void ClearStrip(int right);
    void TellOptionWindow(int tab, int window, int what);
    // The pop-up lists.
    void OpenWhisperList();
    void OpenGroupList();
    void ChooseFromList(UIWindow* sender, int index);
    void ForgetWhisperName(const char* name);
    void ShowWhisperName(size_t index);
    void SizeStep(bool grow);
    void ApplyRestore();
    UIBitmapButton* MakeTopButton(const std::string& base, int id);
    UIBitmapButton* MakeLineButton(const ButtonPictures& pictures, int id, int tipMessage);
    void RefreshBackdrop();
    int InputTop() const { return height - 20; }

    std::vector<UIChatHisBox*> boxes_;
    UIWindow* focusEdit_ = nullptr;
    UIResizer* lowerGrip_ = nullptr;
    UIResizer* upperGrip_ = nullptr;
    UIBitmapButton* whisperListButton_ = nullptr;
    UIBitmapButton* sizeButton_ = nullptr;
    UIBitmapButton* groupButton_ = nullptr;
    UIBitmapButton* addTabButton_ = nullptr;
    UIBitmapButton* deleteTabButton_ = nullptr;
    UIBitmapButton* tearOffButton_ = nullptr;
    UIBitmapButton* filterButton_ = nullptr;
    UIShadeBox backdrop_{0, 0, 0, 0, 0x66000000};
    int listMode_ = 0;  // 0 whisper names, 1 receiving groups
    int lockIconX_ = 0;
    int chatModeIconX_ = 0;
    int curTab_ = 0;
    int averageTabWidth_ = 0;
    int sizeLevel_ = 0;
    bool focusPending_ = true;
    // The line was opened only because no basic window offered its key.
    bool openForWantOfKey_ = false;
};

// Registers the chat window, its sub-windows and window 133 with the window
// factory.
void RegisterChatWindows();
