#pragma once
// The castles the guild holds, by name, inside the guild information
// window; a right-click asks the owner for the castle menu beside the row.
#include "ui/controls/UIListBox.h"

#include <cstdint>
#include <vector>

class UIListBoxAgit : public UIListBox {
public:
    static constexpr int kRowHeight = 13;
    // To the owner: 162 show the castle menu at (a, b); 163 hide it.
    static constexpr int kMsgShowMenu = 162;
    static constexpr int kMsgHideMenu = 163;

    void OnCreate(int w, int h) override;
    void OnLBtnDown(int px, int py) override;
    void OnRBtnDown(int px, int py) override;

    // The guild record's castles that the Lua tables name, in the order the
    // server sent them.
    void Fill(const std::vector<int32_t>& castles);
    // The castle shown in a row; 0 for none.
    int32_t CastleIdAt(int row) const;

    // One per row: a castle the tables do not name has no row, so rows and
    // the guild record's positions differ.
    std::vector<int32_t> rowCastleIds;
};
