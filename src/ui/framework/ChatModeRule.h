#pragma once
// The player's chat-mode choice ("/bm", saved with the options) as it works
// now: without the basic window no hot key can open the input line, so the
// line stays open; the saved choice itself is never written here.
#include "ui/framework/UIWindowMgr.h"

inline bool ChatModeInEffect(UIWindowMgr& windows) { return windows.m_bCanSetChatMode && windows.GetWindow(0); }
