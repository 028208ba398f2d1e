#pragma once
// The account-limited item tool (window 340): look an item up by name, then
// add an entry for it with a count and two dates, or delete its entry. The
// server opens the window, answers every step (message 64) and decides
// whether any of it is allowed; the window only checks its own fields and
// writes every step into its log view.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/progress_events_options/utility/AccountToolForm.h"

#include <array>
#include <string>

class UIBitmapButton;
class UIEditCtrl;
class UIStaticText;
class UITextViewer;

class UIAccountLimitedToolWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 340;
    static constexpr int kSearchId = 306;
    static constexpr int kAddId = 546;
    static constexpr int kDeleteId = 196;
    static constexpr int kMsgAnswer = 64;
    static constexpr int kCloseModeMsg = 319;
    static constexpr int kLogWrap = 60;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The year the dates are read in; the current local year unless a test sets it.
    int FormYear() const;
    int yearOverride = 0;

    UIStaticText* itemIdText = nullptr;
    UITextViewer* logView = nullptr;
    std::array<UIEditCtrl*, 10> edits{};
    UIBitmapButton* searchButton = nullptr;
    UIBitmapButton* addButton = nullptr;
    UIBitmapButton* deleteButton = nullptr;

private:
    void LogLine(const std::string& text);
    void Refuse(int edit, int message);
    void Search();
    void Add();
    void Delete();
    void Answer(int kind, intptr_t code);
    void SetNumbersEnabled(bool on);
    uint32_t ItemId() const;
    tal::tool::FormTexts Texts() const;
    static void Send(const std::vector<uint8_t>& packet);
};
