/*
 * A list box that finds a row's id through the row's text, which works because AddRow lets each
 * text in only once; a released click is passed on to the parent.
 */
#include "ui/windows/progress_events_options/events/queue/UIEntryQueueListBox.h"

void UIEntryQueueListBox::AddRow(const std::string& text, int32_t id) {
    if (idOfText.emplace(text, id).second) AddString(text.c_str());
}

int32_t UIEntryQueueListBox::GetRowValue(int row) const {
    if (row < 0 || row >= GetRowCount()) return -1;
    auto it = idOfText.find(rows[static_cast<size_t>(row)]);
    return it == idOfText.end() ? -1 : it->second;
}

void UIEntryQueueListBox::OnLBtnUp(int, int) {
    if (selectedRow >= 0 && parent) parent->SendMsg(this, kMsgRowChosen, windowId, selectedRow);
}
