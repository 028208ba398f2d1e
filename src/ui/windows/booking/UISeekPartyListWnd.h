#pragma once
// The party booking list (169): search conditions, pages of advertisements
// five rows at a time with a "more" row, whispers to advertisers, the
// new-advertisement alarm, and the way to the registration and help windows.
// The rows themselves belong to the booking board (CPartyBookingList); while
// open the window lends it its filter and its alarm.
#include "contents/partybooking/CPartyBookingList.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/booking/BookingControls.h"

#include <array>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIScrollBar;
class UIStaticText;
class UITextButton;
struct UIWndInfo;

class UISeekPartyListWnd : public UIFrameWnd, public PartyBookingListView {
public:
    static constexpr int kWindowId = 169;
    static constexpr int kAlarmId = 198;
    static constexpr int kHelpId = 328;
    static constexpr int kFindId = 350;
    static constexpr int kRecruitId = 363;
    static constexpr int kMoreId = 365;
    static constexpr int kWhisperId = 366;
    static constexpr int kGroupCount = 9;
    static constexpr int kFirstRegion = 1;
    static constexpr int kRowTop = 120;
    static constexpr int kRowHeight = 40;
    static constexpr int kMinimisedHeight = 17;

    UISeekPartyListWnd() { windowId = kWindowId; }
    ~UISeekPartyListWnd() override;

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnLBtnDblClk(int px, int py) override;
    void OnWheel(int delta) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void LoadRegionMaps();
    void FillJobGroups();
    void FillMapCombo(int region);
    void FillJobCombo(int group);
    void UpdateScrollBar();
    int HitTestRow(int px, int py) const;
    bool MatchesSearch(const PartyBookingEntry& entry) override;
    void PlayAlarm() override;

    // The find (350) or more (365) request.
    void Search(bool more);
    void Whisper();
    // Moves the first shown row; the change it made.
    int ScrollRows(int delta);
    // The search's job: -1 for group 0, else the job combo row's number.
    int SearchedJob() const;
    int SearchedMapCode() const;
    void DrawRows();

    UIStaticText* title = nullptr;
    UIEditCtrl* levelEdit = nullptr;
    UIComboBoxDefWnd* regionCombo = nullptr;
    UIComboBoxDefWnd* mapCombo = nullptr;
    UIComboBoxDefWnd* groupCombo = nullptr;
    UIComboBoxDefWnd* jobCombo = nullptr;
    UICheckBox* alarmBox = nullptr;
    UIScrollBar* scrollBar = nullptr;
    UITextButton* recruitButton = nullptr;
    std::vector<std::string> regionNames;
    tal::booking::RegionTable regionTable;
    std::array<std::vector<std::string>, kGroupCount> groupNames;
    int chosenRegion = 0;
    int chosenMap = 0;
    int chosenGroup = 0;
    int jobIndex = 1;
    int firstRow = 0;
    int selected = -1;
    int entriesPerRow = 1;
    int visibleRows = 5;
    bool scrollActive = false;
    int fullHeight = 0;
    bool minimised = false;
    int16_t lastLevel = -5;
    int16_t lastMap = -5;
    int16_t lastJob = -5;
    UIWndInfo* savedInfo = nullptr;
};
