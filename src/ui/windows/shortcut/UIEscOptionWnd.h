#pragma once
// The escape menu (id 155): back to character selection, the graphic and
// hot-key settings, leaving the game; while the player lies dead, the save
// point and, when something can revive the player, revival in place. Which
// buttons it offers is settled once, when it is made.
#include "ui/framework/UIFrameWnd.h"

#include <array>

class UIBitmapButton;

namespace tal::ui {

// What the escape menu asks of the game mode, which lies above it. The game
// mode installs it; without one the player counts as alive.
class PlayerLifeHost {
public:
    virtual ~PlayerLifeHost() = default;
    virtual bool IsPlayerDead() = 0;
    // The bag holds an item that revives the player where it lies.
    virtual bool HasRevivalItem() = 0;
};

void SetPlayerLifeHost(PlayerLifeHost* host);
PlayerLifeHost* GetPlayerLifeHost();

// An item the player carries or a status it has would revive it where it
// falls; true without a game mode (its host) to ask.
bool CanReviveInPlace();

}  // namespace tal::ui

class UIEscOptionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 155;
    enum LayoutKind { kAlive = 0, kDead = 1, kDeadRevivable = 2 };

    // Control ids of the buttons.
    static constexpr int kCharacterSelectId = 356;
    static constexpr int kGraphicSettingsId = 443;
    static constexpr int kHotKeySettingsId = 355;
    static constexpr int kLeaveGameId = 236;
    static constexpr int kCloseMenuId = 170;
    static constexpr int kSavePointId = 357;
    static constexpr int kReviveInPlaceId = 338;
    static constexpr int kToggle236Id = 442;
    // A status that lets a dead player revive in place.
    static constexpr int kRevivalStatus = 580;

    UIEscOptionWnd();

    // The kind the player's state calls for now.
    static int CurrentLayoutKind();

    void OnCreate(int w, int h) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The button of a control id, or null.
    UIBitmapButton* ButtonOf(int controlId) const;

    int layoutKind = kAlive;
    int titleHeight = 17;
    std::array<UIBitmapButton*, 7> buttons{};  // owned as children

private:
    // 6 with a control id: what the button does.
    int OnControl(int controlId);
};
