#include "gamestate/ChatTabState.h"

int ChatTabLists::Add(bool firstList, const std::string& name, int x, int y, int width, int height) {
    if (first.size() + second.size() >= kMaxTabs) return -1;
    std::vector<ChatTabDef>& list = firstList ? first : second;
    ChatTabDef tab;
    tab.name = name;
    tab.x = x;
    tab.y = y;
    tab.width = width;
    tab.height = height;
    list.push_back(std::move(tab));
    return static_cast<int>(list.size()) - 1;
}

void ChatTabLists::SetOption(bool firstList, int key, int option, bool on) {
    std::vector<ChatTabDef>& list = firstList ? first : second;
    if (key < 0 || static_cast<size_t>(key) >= list.size() || option < 1 || option > 22) return;
    list[static_cast<size_t>(key)].options[static_cast<size_t>(option - 1)] = on;
}

void ChatTabLists::Clear() {
    first.clear();
    second.clear();
}
