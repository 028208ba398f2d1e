/*
 * Joins a frame window with the AdvenPartyBoard interface, through which the recruiting state, the
 * leader's own record and the page total are pushed in without knowledge of the controls. The
 * paging and filter members keep their values between a request and its reply. SetPageTotal has to
 * come before kMsgListArrived, because that message prints the total and sets the arrows by it.
 */
#pragma once
// The party recruitment board (window 324): pages of recruiting parties from
// the board manager, a search by level range, roles, purpose and text, and
// the leader's own recruitment with its register and stop controls.
#include "contents/adventureragency/AdvenPartyBoard.h"
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>

class UIBasicButton;
class UIBitmapButton;
class UIBmpTextButton;
class UIComboBoxDef2Wnd;
class UIEditCtrl2;
class UIEditCtrl5;
class UIJobSlotButton;
class UIPartyInfoWnd;
class UIStaticText;
struct UIWndInfo;

class UIAdvenPartyBoardWnd : public UIFrameWnd, public tal::partyboard::AdvenPartyBoard {
public:
    static constexpr int kWindowId = 324;
    static constexpr int kRows = 10;
    // The control ids arrive as the first argument of message 6 and select the case in OnControl.
    static constexpr int kCloseId = 186;
    static constexpr int kLeftArrowId = 231;
    static constexpr int kRightArrowId = 203;
    static constexpr int kResetId = 348;
    static constexpr int kSearchId = 350;
    static constexpr int kRowId = 364;
    static constexpr int kStopId = 395;
    static constexpr int kRefreshId = 400;
    static constexpr int kOwnRowId = 549;
    static constexpr int kRecruitId = 550;
    static constexpr int kMsgListArrived = 60;
    static constexpr int kMsgPageControls = 165;
    static constexpr int kRegisterWindowId = 323;
    static constexpr int kApplyWindowId = 345;

    UIAdvenPartyBoardWnd();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void RequestPage(int32_t newPage);
    void SetRecruitingState(bool recruiting) override;
    void SetMyRecruitment(const CAdvenPartyInfo& record) override;
    void SetPageTotal(int32_t total) override { totalPage = total; }
    void HideStopControl() override;

    // The control pointers are null until OnCreate has run, so methods that can be called from
    // outside test them first.
    UIEditCtrl2* minLevelEdit = nullptr;
    UIEditCtrl2* maxLevelEdit = nullptr;
    std::array<UIJobSlotButton*, 4> roles{};
    UIEditCtrl5* searchEdit = nullptr;
    UIComboBoxDef2Wnd* typeCombo = nullptr;
    // Purpose number from 0 to 6, equal to the combo's row.
    int32_t selectedType = 0;
    UIBmpTextButton* searchButton = nullptr;
    UIBmpTextButton* resetButton = nullptr;
    UIBitmapButton* refreshButton = nullptr;
    UIBitmapButton* leftArrow = nullptr;
    UIBitmapButton* rightArrow = nullptr;
    UIBitmapButton* closeButton = nullptr;
    std::array<UIPartyInfoWnd*, kRows> rows{};
    UIPartyInfoWnd* ownRow = nullptr;
    UIBmpTextButton* recruitButton = nullptr;
    UIBasicButton* stopButton = nullptr;
    UIStaticText* pageText = nullptr;
    // Counted from 1 and changed before the request is sent, so until the reply it names the page
    // being waited for.
    int32_t page = 1;
    int32_t totalPage = 1;
    bool searchMode = false;
    // Set by message 34 and written by StoreInfo; null until then, in which case nothing is
    // stored.
    UIWndInfo* layout = nullptr;

private:
    void OnControl(intptr_t id, intptr_t first, intptr_t second);
    void Search(intptr_t from);
    void ShowList();
    void OpenRegister(const CAdvenPartyInfo* record);
    void OpenApply(const CAdvenPartyInfo& record);
    void ResetFilter();
    void SetArrowsAndRefresh(bool enabled);
};
