#pragma once
// The mini map (id 273): the current map's picture in a 512 x 512 area with
// the player, the boss, party and guild members, warp portals, facility and
// quest buttons (a click starts a navigation) and up to 20 memo marks.
// The game mode places the marks with messages 466 to 471.
#include "ui/framework/UIFrameWnd.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIHeadsprButton;
struct UIWndInfo;

// The position of the note being written, set by the mini map's memo click
// and read by the memo edit window.
extern int MemoX;
extern int MemoY;

class UIMiniMapWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 273;
    static constexpr int kMsgPlayerCell = 466;
    static constexpr int kMsgBossCell = 467;
    static constexpr int kMsgMarkPoint = 468;
    static constexpr int kMsgMarkCount = 469;
    static constexpr int kMsgAddQuest = 470;
    static constexpr int kMsgClearQuests = 471;
    static constexpr int kQuestCheckId = 346;
    static constexpr int kFacilityCheckId = 179;
    static constexpr int kMemberCheckId = 358;
    static constexpr int kPlayerId = 185;
    static constexpr int kMemoButtonId = 341;
    static constexpr int kBossId = 190;
    static constexpr int kFirstMemoId = 552;
    static constexpr int kMemoMarks = 20;
    static constexpr int kFirstFacilityId = 1000;
    static constexpr int kLastFacilityId = 1999;
    static constexpr int kFirstQuestId = 2001;
    static constexpr int kAreaX = 2;
    static constexpr int kAreaY = 19;
    static constexpr int kAreaSide = 512;
    static constexpr int kOffScreen = -100;
    // MarkPoints kinds.
    static constexpr int kPartyKind = 0;
    static constexpr int kGuildKind = 1;
    static constexpr int kWarpKind = 2;

    ~UIMiniMapWnd() override;
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int px, int py) override;
    void OnMouseShape(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    void ComputeScale();
    void MakeFacilityButtons();
    void UpdatePlayerSprite();
    int ReadMemos();
    void HideMemos();

    // The window pixel of a mark of offset k (half its size) for cell (x, y).
    std::pair<int, int> CellToPixel(int cellX, int cellY, int k) const;
    // The map the window shows, without extension (empty outside a map).
    static std::string CurrentMapName();
    // The memo file of the map shown; empty when its name is refused.
    std::string MemoPath() const;

    UIWndInfo* SavedInfo = nullptr;
    float Scale = 1.0f;
    float OffsetX = kAreaX;
    float OffsetY = kAreaY + kAreaSide;
    std::array<UIBitmapButton*, kMemoMarks> MemoButtons{};
    int MemoCount = 0;
    bool MemoMode = false;
    UICheckBox* QuestCheck = nullptr;
    UICheckBox* FacilityCheck = nullptr;
    UICheckBox* MemberCheck = nullptr;
    UIHeadsprButton* PlayerButton = nullptr;
    UIBitmapButton* BossButton = nullptr;
    std::map<int, UIBitmapButton*> FacilityButtons;
    std::map<int, UIBitmapButton*> QuestButtons;
    std::map<int, std::pair<int, int>> QuestPositions;
    std::array<std::vector<std::pair<int, int>>, 3> MarkPoints;

private:
    // UIMiniMapWndMarks.cpp
    void OnControl(int id);
    void PlaceAtCell(UIWindow* mark, int cellX, int cellY, int k);
    void SetMarkPoint(int kind, int index, int cellX, int cellY);
    void SetMarkCount(int kind, int count);
    void AddQuestButton(int iconA, int iconB, int cellX, int cellY);
    void RemoveQuestButtons();
    void ShowButtons(const std::map<int, UIBitmapButton*>& buttons, bool on);
    void NavigateToFacility(int index);
    void NavigateToCell(int cellX, int cellY);
    void AttachSavedInfo(UIWndInfo* info);
    // UIMiniMapWndMemos.cpp
    void MakeMemoButtons();
    void ClickInMemoMode(int px, int py);
    void AskDeleteMemo(int k);

    std::vector<int> memoLines_;  // the file line of each shown note, by memo button
};
