#pragma once
// What the NPC conversation windows share: the refusal while a mail is being
// written, the answers to the running mode and the shared double-click guard.
#include <cstdint>

class UIWindow;

namespace tal::ui::npc {

inline constexpr int kMailComposeWindow = 264;
inline constexpr int kNoControl = 551;
inline constexpr int kOkControl = 169;
inline constexpr int kCancelControl = 170;
inline constexpr int kCloseControl = 186;
inline constexpr int kNextControl = 203;
// Clicks on "next" and on the menu's OK closer together than this are one click.
inline constexpr uint32_t kClickGapMs = 300;

// True (after the chat line asking to close it) while the mail-compose window is open.
bool RefusedForMail();
// The running mode's message; 0 without a mode.
int CurrentModeMsg(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0);
// The game mode's message; 0 outside the game.
int GameModeMsg4(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0);
// Stamps and answers true unless the last accepted click was under 300 ms ago.
bool AcceptClick();

}  // namespace tal::ui::npc
