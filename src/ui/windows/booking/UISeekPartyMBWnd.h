#pragma once
// The party booking registration window (168): a minimum level, a region
// and map, and up to six wanted jobs or roles, sent as the registration.
#include "ui/framework/UIFrameWnd.h"
#include "ui/windows/booking/BookingControls.h"
#include "ui/windows/booking/PartyBookingInfo.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIStaticText;
struct UIWndInfo;

class UISeekPartyMBWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 168;
    static constexpr int kOkId = 169;
    static constexpr int kCancelId = 170;
    static constexpr int kGroupCount = 8;
    static constexpr int kFirstRegion = 2;
    static constexpr int kMinimisedHeight = 17;

    UISeekPartyMBWnd() { windowId = kWindowId; }

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void MakeJobChecks();
    void FillJobGroups();
    void LoadRegionMaps();
    void ShowJobGroup(int group);
    // OK: the checks, then the registration request (nothing while the
    // recruiting window is open: it closes instead).
    void Register();
    UICheckBox* CheckOf(int job) const;

    UIStaticText* title = nullptr;
    UIEditCtrl* levelEdit = nullptr;
    UIComboBoxDefWnd* regionCombo = nullptr;
    UIComboBoxDefWnd* mapCombo = nullptr;
    UIComboBoxDefWnd* groupCombo = nullptr;
    std::array<std::map<int, UICheckBox*>, kGroupCount> jobChecks;
    std::vector<std::string> regionNames;
    tal::booking::RegionTable regionTable;
    UIBitmapButton* cancelButton = nullptr;
    UIBitmapButton* okButton = nullptr;
    int shownGroup = -1;
    int16_t chosenRegion = 0;
    int16_t chosenMap = 0;
    int fullHeight = 0;
    bool minimised = false;
    PartyBookingInfo bookingInfo;
    UIWndInfo* savedInfo = nullptr;
};
