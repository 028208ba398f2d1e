#pragma once
// What the guild information, skill, castle and guide windows build alike:
// the edit of a name or a reason, and their chat lines.
#include <string>

class UIEditCtrl;
class UIWindow;

namespace tal::guildinfo {

// A single-line edit at (x, y) on a grey of the given level.
UIEditCtrl* MakeGreyEdit(UIWindow& owner, int x, int y, int w, int h, int maxChars, int grey);
// A chat line in the given colour.
void GuildInfoChatLine(const std::string& text, unsigned colour);

}  // namespace tal::guildinfo
