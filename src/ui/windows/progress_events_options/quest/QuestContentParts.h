#pragma once
// Pieces both detail contents lay out: labels sized to their text and the
// NPC picture with its way there.
#include <string>

class UIScrollWnd;
class UIStaticText;
class UINpcSprWnd;
struct RenewQuestInfo;

namespace tal::quest {

// A one-line label at (lx, ly), width text width + 4, height 12, added as content.
UIStaticText* AddLabel(UIScrollWnd& content, const std::string& text, int lx, int ly, int r = 0, int g = 0,
                       int b = 0);
// A picture of the quest folder sized to itself; answers its height (0 when missing).
int AddPicture(UIScrollWnd& content, const std::string& file, int px, int py);
// The record's NPC, or null when it names none; placed by the caller.
UINpcSprWnd* MakeNpc(const RenewQuestInfo& record);

}  // namespace tal::quest
