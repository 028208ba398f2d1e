#pragma once
// The homunculus's (window 114) or the mercenary's (126) skill list: use a
// skill, raise one with the companion's skill points, choose the level a
// level-use skill is cast at, and ask for a skill's description.
#include "script/CSkillInfo.h"
#include "ui/framework/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UIBitmapButton;
class UIResizer;
class UIScrollBar;
struct UIWndInfo;

class UISkillListWnd : public UIFrameWnd {
public:
    static constexpr int kRows = 7;
    static constexpr int kHomunKind = 0;
    static constexpr int kMercenaryKind = 1;
    static constexpr int kSkillUpFirst = 224;
    static constexpr int kLevelDownFirst = 238;
    static constexpr int kLevelUpFirst = 245;
    static constexpr int kHiddenX = -200;

    explicit UISkillListWnd(int kind) : kind(kind) {}
    ~UISkillListWnd() override;

    bool WantsRefresh() override { return true; }
    void StoreInfo() override;
    void OnCreate(int w, int h) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    int GetIndexAt(int x, int y) const;
    CSkillInfo GetSkillAt(int position) const;
    CSkillInfo GetSkillAtPoint(int x, int y) const;
    CSkillInfo GetSkillInRow(int row) const;
    void UpdateScrollBar();
    void UpdateRowButtons();

    // The kind's use level of a skill and its skill points.
    int UseLevelOf(int skillId) const;
    int SkillPoints() const;
    // Shared by both windows: the list just changed.
    static bool HighlightOn();
    // Forgets the shared highlight state (a new session, tests).
    static void ResetSharedState();

    UIResizer* resizer = nullptr;
    UIScrollBar* scrollBar = nullptr;
    UIBitmapButton* useButton = nullptr;
    UIBitmapButton* closeButton = nullptr;
    UIBitmapButton* skillUpButtons[kRows] = {};
    UIBitmapButton* levelDownButtons[kRows] = {};
    UIBitmapButton* levelUpButtons[kRows] = {};
    int32_t selectedPosition = -1;
    int32_t firstRow = 0;
    int32_t columnCount = 1;
    int32_t rowCount = 0;
    int32_t scrollable = 0;
    std::vector<CSkillInfo> skills;
    UIWndInfo* layout = nullptr;
    std::vector<std::pair<std::string, int>> menuEntries;
    const int kind;

private:
    static bool IsValid(const CSkillInfo& skill) { return skill.m_id != 0; }
    static bool IsLearned(const CSkillInfo& skill) { return IsValid(skill) && skill.m_level != 0; }
    void ExpireHighlight();
    void Rebuild();
    void ResizeTo(int w, int h);
    void OnButton(int controlId);
    void UseSelected();
    void ChangeUseLevel(int row, int step);
    void OpenContextMenu();
    int Scroll(int delta);
    void SetUseLevel(int skillId, int level);
};
