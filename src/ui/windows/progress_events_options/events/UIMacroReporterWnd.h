#pragma once
// Window 286: players report characters suspected of unattended play. While
// the window is active a click on a character lists it (kind 0), or a click
// on the ground asks the server for every character within the range of
// cells around it (kind 1); OK reports each listed character once.
#include "ui/framework/UIFrameWnd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CGameActor;
class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIRadioBtn;
class UIScrollBar;
class UITextButton;
struct UIWndInfo;

class UIMacroReporterWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 286;
    static constexpr int kUserInfoWindow = 287;
    static constexpr int kRemoveId = 196;
    static constexpr int kActiveId = 198;
    static constexpr int kKindId = 200;
    static constexpr int kOkId = 330;
    static constexpr int kVisibleRows = 10;
    static constexpr int kRowStep = 22;
    static constexpr int kMaxRange = 5;
    static constexpr int kAskReportMsg = 2876;

    struct Entry {
        std::string name;
        uint32_t accountId = 0;
        int16_t job = 0;
    };
    // What the window manager keeps of the list between openings.
    static std::vector<Entry>& StoredEntries();


    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnProcess() override;
    void OnLBtnDown(int px, int py) override;
    void OnWheel(int delta) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // A player character of the current world by its account id, listed
    // once; anything else is skipped. The report list packet's AddCandidate.
    void AddUser(uint32_t accountId);
    void AddActor(CGameActor* actor);
    void UpdateScroll();
    // The question, then one 0x0A56 for every distinct listed id.
    void Report();
    // Enter in the range edit: a digit (at most 5) or the range as it was.
    void EnterRange();

    // Whether clicks in the world go to the report of this kind.
    bool TakesClicks(int kind) const { return active && reportKind == kind; }

    std::vector<std::pair<UIBitmapButton*, UITextButton*>> rows;
    UIScrollBar* scrollBar = nullptr;
    bool scrolling = false;
    int firstRow = 0;
    UICheckBox* activeBox = nullptr;
    UIBitmapButton* okButton = nullptr;
    UIRadioBtn* kindButtons[2] = {};
    int reportKind = 0;
    UIEditCtrl* rangeEdit = nullptr;
    int range = 1;
    UIWndInfo* record = nullptr;
    std::vector<Entry> entries;
    bool active = false;
    std::vector<UIWindow*> doomed;

private:
    void AddRow(const Entry& entry);
    void ClearRows();
    void SetActive(bool on);
    void SetKind(int kind, UIWindow* sender);
    void AttachRecord(UIWndInfo* info);
    void ShowUserInfo(uint32_t accountId);
};
