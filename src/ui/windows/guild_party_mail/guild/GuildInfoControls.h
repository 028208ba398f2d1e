#pragma once
// What the guild information, skill, castle and guide windows build alike:
// buttons from a bitmap stem with its "_a" (hover) and "_b" (pressed) faces,
// and the edit of a name or a reason.
#include <string>

class UIBitmapButton;
class UIEditCtrl;
class UIWindow;

namespace tal::guildinfo {

// The button sized to its largest face, at (x, y), added to the owner.
UIBitmapButton* MakeStemButton(UIWindow& owner, int id, int x, int y, const std::string& stem);
// A single-line edit at (x, y) on a grey of the given level.
UIEditCtrl* MakeGreyEdit(UIWindow& owner, int x, int y, int w, int h, int maxChars, int grey);
// A chat line in the given colour.
void GuildInfoChatLine(const std::string& text, unsigned colour);

}  // namespace tal::guildinfo
