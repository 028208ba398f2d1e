#pragma once
// One row of the recruitment board: a recruitment record drawn as a
// clickable bar (level range, purpose, wanted roles, leader, memo). A click
// tells the board the row index; a right click whispers to the leader.
#include "contents/adventureragency/CAdvenPartyInfo.h"
#include "ui/controls/UIButton.h"

#include <string>

class UIPartyInfoWnd : public UIBitmapButton {
public:
    static constexpr int kRowControlId = 364;

    void SetInfo(const CAdvenPartyInfo& record);
    void Clear();
    void OnDraw() override;
    void OnLBtnUp(int px, int py) override;
    void OnRBtnUp(int px, int py) override;

    std::string memo;
    std::string levelRange;
    int32_t type = 0;
    std::string leaderName;
    CAdvenPartyInfo info;
    bool holdsRecord = false;
};

// Opens a whisper window to a recruitment's leader, marked as a listed name
// or a guild member; nothing for the player's own recruitment.
void WhisperToLeader(const CAdvenPartyInfo& record);
