#pragma once
// What the companion windows share: their command buttons, the placement
// record handling and the texts their values are shown by.
#include <cstdint>
#include <string>

class UIFrameWnd;
class UIWindow;
struct UIWndInfo;

namespace tal::ui {

// A bitmap button of the interface folder: name + ".bmp", "_a.bmp" (hover)
// and "_b.bmp" (pressed), sized to its largest picture.
UIWindow* MakeCompanionButton(UIFrameWnd& window, int id, int bx, int by, const std::string& name);
// Message 34: the record checked against the screen, then the window moved to it.
UIWndInfo* AttachCompanionRecord(UIFrameWnd& window, intptr_t pointer, const char* kind);
void StoreCompanionRecord(const UIFrameWnd& window, UIWndInfo* record);
// The message of a pet's hunger (0-100).
int PetHungerMessage(int hunger);
// The message of a homunculus's intimacy (0-1000).
int HomunIntimacyMessage(int intimacy);
// The message of a mercenary's title by its class.
int MercenaryTitleMessage(int classId);
// True when the name holds an item-link tag, which no companion name may.
bool NameHasItemLink(const std::string& name);

enum class RenameAnswer { kRefused, kDeclined, kAccepted };
// The checks and the question of a companion's rename, in the order the
// windows ask them: too long, an item link, the player's yes, the word filter.
// The window resets its field when declined and sends the name when accepted.
RenameAnswer AskCompanionRename(const std::string& name, int nameLimit, int tooLongMsg, int questionMsg);

}  // namespace tal::ui
