/*
 * Keeps the tab and sub-window definitions and decides which of them show a chat line. Additions
 * pass through one capacity check that counts both lists together, while changes and removals
 * check the index against the chosen list. Broadcast lines are let through before the per-kind
 * options are looked at.
 */
#include "gamestate/ChatTabState.h"

namespace {

constexpr uint32_t kChatTabsRed = 0x0000FF;

}  // namespace

bool IsBroadcastChatLine(int kind, uint32_t colour) {
    return kind == ChatWndInfo::kKindEverywhere || (kind == 0 && colour == kChatTabsRed);
}

bool ChatWndInfo::Shows(int kind, uint32_t colour) const {
    if (IsBroadcastChatLine(kind, colour)) return true;
    // The range test must precede the indexing, as `kind` may be negative or too large.
    return kind >= 0 && kind < kOptionCount && options[static_cast<size_t>(kind)] != 0;
}

int ChatTabLists::Add(bool tabList, const std::string& name, int x, int y, int width, int height) {
    ChatWndInfo info;
    info.TabName = name;
    info.XPos = x;
    info.YPos = y;
    info.Width = width;
    info.Height = height;
    return Append(tabList, info);
}

int ChatTabLists::Append(bool tabList, const ChatWndInfo& info) {
    if (Full()) return -1;
    std::vector<ChatWndInfo>& list = tabList ? ChatTabList : SubChatWndList;
    list.push_back(info);
    return static_cast<int>(list.size()) - 1;
}

void ChatTabLists::SetOption(bool tabList, int index, int option, bool on) {
    ChatWndInfo* info = Find(tabList, index);
    // Options count from 1 but are stored from 0, so option 22 is element 21.
    if (!info || option < 1 || option > ChatWndInfo::kOptionCount) return;
    info->options[static_cast<size_t>(option - 1)] = on ? 1 : 0;
}

bool ChatTabLists::Remove(bool tabList, int index) {
    std::vector<ChatWndInfo>& list = tabList ? ChatTabList : SubChatWndList;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
    list.erase(list.begin() + index);
    return true;
}

ChatWndInfo* ChatTabLists::Find(bool tabList, int index) {
    std::vector<ChatWndInfo>& list = tabList ? ChatTabList : SubChatWndList;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    // The pointer holds only until the list changes, since adding or removing may move the
    // elements.
    return &list[static_cast<size_t>(index)];
}

void ChatTabLists::Clear() {
    ChatTabList.clear();
    SubChatWndList.clear();
}
