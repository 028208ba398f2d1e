#pragma once
// The chat windows' Lua data: the default layout of tabs and sub-windows and
// the script that turns the layout blocks (the default or the client's saved
// file) into the client's chat definitions.
#include <map>
#include <string>

namespace tal::tools {

// The default layout: two tabs, their filters and the drag switch.
extern const char* const kSampleChatLayout;
// Walks "ChatSubWnd_1" and onward in order, at most 10 blocks, and hands
// each to SetSubChatWndList and SetSubChatWndOption; a field of the wrong
// type counts as empty.
extern const char* const kSampleChatLayoutReader;

// Paths below "Lua Files/" (forward slashes, ".lub") -> script text.
std::map<std::string, std::string> BuildSampleChatScripts();

}  // namespace tal::tools
