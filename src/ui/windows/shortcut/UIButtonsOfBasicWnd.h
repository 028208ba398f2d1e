#pragma once
// The buttons of the basic interface (id 182): the strip of picture buttons
// that opens the main game windows. The buttons flow into rows that fit the
// window's width and the window grows downwards until they all fit. It draws
// nothing of its own: the window manager draws its buttons half see-through.
#include "ui/framework/UIFrameWnd.h"

#include <array>

class UIBitmapButton;

class UIButtonsOfBasicWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 182;
    static constexpr uint32_t kButtonColor = 0x90FFFFFF;
    static constexpr uint32_t kFadeAlpha = 128;
    static constexpr int kButtonCount = 16;
    static constexpr int kMsgLayout = 60;

    // Control ids of the buttons.
    static constexpr int kStatusId = 177;
    static constexpr int kOptionId = 178;
    static constexpr int kItemId = 179;
    static constexpr int kInfoId = 180;
    static constexpr int kSkillId = 181;
    static constexpr int kPartyId = 184;
    static constexpr int kMapId = 204;
    static constexpr int kQuestId = 346;
    static constexpr int kGuildId = 358;
    static constexpr int kBattleFieldId = 361;
    static constexpr int kBookingId = 364;
    static constexpr int kRecId = 384;
    static constexpr int kToggle191Id = 397;
    static constexpr int kNavigationId = 415;
    static constexpr int kBankId = 446;
    static constexpr int kAchievementId = 458;
    static constexpr int kMailId = 461;
    static constexpr uint16_t kBankRequest = 0x09AB;

    void OnCreate(int w, int h) override;
    void OnDraw() override {}
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // Places the buttons in rows that fit the width, growing the window.
    void LayoutButtons();
    // The button of a control id, or null.
    UIBitmapButton* ButtonOf(int controlId) const;
    // The bank request: the packet id and the player's account id.
    static std::vector<uint8_t> BuildBankRequest(uint32_t accountId);

    uint32_t buttonColor = kButtonColor;
    std::array<UIBitmapButton*, kButtonCount> buttons{};  // owned as children, in drawing order

private:
    int OnControl(int controlId);
    // While a replay plays, only some buttons do anything.
    static bool PassesReplay(int controlId);
};
