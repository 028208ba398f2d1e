#include "ui/controls/UIListBoxKeyed.h"

#include "gamestate/CGameState.h"

#include <algorithm>

namespace {

// Rows kept by these boxes are cleared without a redraw or a scroll bar update.
void ClearKeyed(UIListBox& box) {
    box.selectedRow = -1;
    box.firstRow = box.sideOffset = box.widestRow = box.verticalActive = box.extraRows = 0;
    box.rows.clear();
}

}  // namespace

void UIListBoxEx::AddString(const char* text, uint32_t colour) {
    UIListBox::AddString(text);
    rowColours.push_back(colour);
}

void UIListBoxEx::ClearStrings() {
    ClearKeyed(*this);
    rowColours.clear();
}

uint32_t UIListBoxEx::RowStartColour(int row, uint32_t) const {
    return static_cast<size_t>(row) < rowColours.size() ? rowColours[static_cast<size_t>(row)] : 0;
}

void UIListBoxID::AddString(const char* text, int32_t id) {
    UIListBox::AddString(text);
    rowIds.push_back(id);
}

void UIListBoxID::ClearStrings() {
    ClearKeyed(*this);
    rowIds.clear();
}

int32_t UIListBoxID::ReportOf(int row) const {
    return static_cast<size_t>(row) < rowIds.size() ? rowIds[static_cast<size_t>(row)] : -1;
}

uint32_t UIListBoxTitle::RowFill(int row) const {
    const auto& fresh = GetGameState().m_achievements.newTitles;
    return std::find(fresh.begin(), fresh.end(), ReportOf(row)) != fresh.end() ? newTitleColour : kNoFill;
}
