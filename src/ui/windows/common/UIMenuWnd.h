#pragma once
// The pop-up menu (window 18): text items and separator lines opened at the
// pointer; the chosen item's number goes to the window that opened it (or to
// the game mode) and the menu closes.
#include "ui/framework/UIFrameWnd.h"

#include <string>
#include <vector>

class UIMenuWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 18;
    static constexpr int kNoTarget = 346;
    static constexpr int kIconTarget = 301;
    static constexpr int kMsgAddItem = 31;
    static constexpr int kMsgAddSeparator = 72;
    static constexpr int kMsgFit = 30;
    static constexpr int kMsgClear = 75;
    static constexpr int kMsgSetTarget = 83;
    static constexpr int kMsgChosen = 48;
    static constexpr int kModeMsgChosen = 24;
    static constexpr int kHalfRow = 7;

    // A fresh menu of texts for owner (its key comes back with the choice),
    // just below and right of the pointer and kept on the screen; an open
    // menu closes first. Null when there is nothing to show.
    static UIWindow* OpenAt(const std::vector<std::string>& texts, int owner, int key, int pointerX, int pointerY);

    void Move(int newX, int newY) override;
    void OnCreate(int, int) override {}
    void OnDraw() override;
    void OnMouseMove(int px, int py) override { OnMouseHover(px, py); }
    void OnMouseHover(int px, int py) override;
    void OnLBtnUp(int px, int py) override;
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override;

    // The half row under the window-relative point, -1 outside or without rows.
    int RowAt(int px, int py) const;
    // The item number of a text half row (separators not counted), -1 for a separator.
    int ItemNumberOf(int halfRow) const;
    int HoveredRow() const { return hovered_; }
    const std::vector<std::string>& Rows() const { return rows_; }
    int Target() const { return target_; }
    int Key() const { return key_; }

private:
    static constexpr const char* kSeparator = "-";
    bool IsSeparator(int halfRow) const;
    void Choose(int item);

    int target_ = kNoTarget;
    int hovered_ = -1;
    int lineHeight_ = 14;
    // One entry per half row: a text item takes two, a separator one.
    std::vector<std::string> rows_;
    // Separator flags kept beside the texts: an item whose text is "-" is still an item.
    std::vector<bool> separators_;
    int key_ = 0;
};
