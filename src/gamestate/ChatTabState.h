#pragma once
// The chat tabs and chat sub-windows as the data scripts and the layout file
// define them: each a caption, 22 on/off options (one per line kind 0..21)
// and, for a sub-window, its place on the screen. The tab list is indexed by
// tab position, the sub-window list by sub-window number; both stay dense
// and hold 10 definitions together.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ChatWndInfo {
    static constexpr int kOptionCount = 22;
    // Kind 22 reaches every tab and sub-window, whatever the options.
    static constexpr int kKindEverywhere = 22;

    // Whether a line of the kind and 0x00BBGGRR colour is shown here.
    bool Shows(int kind, uint32_t colour) const;

    std::string TabName;
    std::array<uint8_t, kOptionCount> options{};  // "option1".."option22"
    int32_t XPos = 0, YPos = 0, Width = 0, Height = 0;
};

// Kind 22, and red (0x0000FF) notices of kind 0, go to every definition.
bool IsBroadcastChatLine(int kind, uint32_t colour);

struct ChatTabLists {
    static constexpr size_t kMaxTabs = 10;

    // The new definition's index (its list's size before), or -1 when both
    // lists hold kMaxTabs definitions together.
    int Add(bool tabList, const std::string& name, int x, int y, int width, int height);
    int Append(bool tabList, const ChatWndInfo& info);
    // Options outside 1..22 and unknown indices change nothing.
    void SetOption(bool tabList, int index, int option, bool on);
    // Removes one definition; the later ones move down one index. False for
    // an index not in the list.
    bool Remove(bool tabList, int index);
    ChatWndInfo* Find(bool tabList, int index);
    size_t Count() const { return ChatTabList.size() + SubChatWndList.size(); }
    bool Full() const { return Count() >= kMaxTabs; }
    void Clear();

    std::vector<ChatWndInfo> ChatTabList;     // the chat window's tabs, by position
    std::vector<ChatWndInfo> SubChatWndList;  // the chat sub-windows, by number
};
