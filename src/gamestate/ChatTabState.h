#pragma once
// The chat window's tab definitions that the data scripts give: two lists,
// the first for tabs whose state is "On". Together they hold 10 tabs at most.
#include <array>
#include <string>
#include <vector>

struct ChatTabDef {
    std::string name;
    std::array<bool, 22> options{};  // option numbers 1..22
    int x = 0, y = 0, width = 0, height = 0;
};

struct ChatTabLists {
    static constexpr size_t kMaxTabs = 10;

    // The new tab's key (its list's size before), or -1 when both lists
    // hold kMaxTabs tabs together.
    int Add(bool firstList, const std::string& name, int x, int y, int width, int height);
    // Options outside 1..22 and unknown keys change nothing.
    void SetOption(bool firstList, int key, int option, bool on);
    void Clear();

    std::vector<ChatTabDef> first;
    std::vector<ChatTabDef> second;
};
