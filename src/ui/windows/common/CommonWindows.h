#pragma once
// The common game windows: message boxes' neighbours, NPC dialogs, the
// exchange and accept boxes, pop-ups, state windows, the keypad and notice.

// Registers every common window class with the window factory.
void RegisterCommonWindows();

// One registration per window family.
void RegisterStateWindows();
void RegisterNpcWindows();
void RegisterTradeWindows();
void RegisterPopupWindows();
void RegisterLoginSideWindows();
