#pragma once
// The chat layout file "SaveData\\ChatWndInfo_U.lua": the drag switch, the
// chat tabs and the chat sub-windows with their filters, written as Lua that
// the game state runs at the next start. Captions are typed by the player,
// so they go out as escaped quoted strings, never as code.
#include "gamestate/ChatTabState.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tal::chat {

inline constexpr const char* kChatLayoutFile = "SaveData\\ChatWndInfo_U.lua";
// A caption holds 24 bytes (a 25-byte field with its terminator).
inline constexpr size_t kMaxChatCaption = 24;
// Tabs and sub-windows together.
inline constexpr size_t kMaxChatLayoutBlocks = 10;
inline constexpr size_t kChatKindOptions = 22;

// One tab or sub-window as the layout keeps it; options[k] shows kind k.
struct ChatLayoutBlock {
    std::string name;
    std::array<uint8_t, kChatKindOptions> options{};
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// The caption cut to kMaxChatCaption bytes on a character boundary of the
// service's code page.
std::string BoundChatCaption(std::string_view caption);

// A Lua string literal that reads back as exactly these bytes: quotes,
// backslashes and control bytes escaped, nothing that can end it early.
std::string QuoteLuaString(std::string_view text);

// The file's text: the switch, the tab blocks (state "On", place and size 0),
// then the sub-window blocks (state "Off"), numbered from 1, at most
// kMaxChatLayoutBlocks in all.
std::string FormatChatWndInfo(bool canDragWnd, const std::vector<ChatLayoutBlock>& tabs,
                              const std::vector<ChatLayoutBlock>& subWindows);

// Replaces the layout file (a temporary file, then a rename, so a failed
// write keeps the last good one). False, after a box naming the file, when
// it cannot be written.
bool SaveChatWndInfo(bool canDragWnd, const std::vector<ChatLayoutBlock>& tabs,
                     const std::vector<ChatLayoutBlock>& subWindows);

// The blocks of a list of definitions, in list order.
std::vector<ChatLayoutBlock> ChatLayoutBlocksOf(const std::vector<ChatWndInfo>& list);
// The game state's tabs, sub-windows and drag switch, as the chat window
// leaves them when it goes.
bool SaveChatLayout();
// Whether the chat window writes the layout as it goes: the program turns it
// on at start-up, so that windows made and dropped in tests leave no file.
void SetChatLayoutSaving(bool on);
bool ChatLayoutSaving();

}  // namespace tal::chat
