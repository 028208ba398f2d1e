/*
 * Declares a form whose state lives mostly in its child controls. OnCreate fills the pointers
 * below, SetInfo writes a record into the controls, and Submit reads them back into a new record.
 * The layout message and StoreInfo share the layout pointer.
 */
#pragma once
// The leader's form for the party's recruitment (window 323): level range,
// purpose, wanted roles and a memo, checked before the board manager posts it.
#include "contents/adventureragency/CAdvenPartyInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <cstdint>

class UIBasicButton;
class UIComboBoxDef2Wnd;
class UIEditCtrl2;
class UIJobSlotButton;
class UIStaticText;
struct UIWndInfo;

class UIRegisterPartyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 323;
    static constexpr int kCloseId = 186;
    // The submit button carries this id when a recruitment is already running and kRegisterId when
    // none is.
    static constexpr int kChangeId = 549;
    static constexpr int kRegisterId = 550;

    UIRegisterPartyWnd();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void SetInfo(const CAdvenPartyInfo& record);
    void FixLevelRange();

    UIComboBoxDef2Wnd* typeCombo = nullptr;
    // Index into the purpose list; SetInfo and the combo message both keep it in range.
    int32_t selectedType = 0;
    // Null until OnCreate has run, like the other control pointers.
    UIEditCtrl2* minLevelEdit = nullptr;
    UIEditCtrl2* maxLevelEdit = nullptr;
    UIEditCtrl2* memoEdit = nullptr;
    std::array<UIJobSlotButton*, 4> roles{};
    UIStaticText* leaderName = nullptr;
    UIBasicButton* submitButton = nullptr;
    UIWndInfo* layout = nullptr;

private:
    void Submit();
};
