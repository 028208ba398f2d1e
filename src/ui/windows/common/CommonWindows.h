#pragma once
// The common game windows: message boxes' neighbours, NPC dialogs, the
// exchange and accept boxes, pop-ups, state windows, the keypad and notice,
// the player's panels, item windows, the menu bar and the minimap buttons.

// Registers every common window class with the window factory.
void RegisterCommonWindows();

// One registration per window family.
void RegisterStateWindows();
void RegisterNpcWindows();
void RegisterTradeWindows();
void RegisterPopupWindows();
void RegisterLoginSideWindows();
void RegisterPanelWindows();
void RegisterEquipWindows();
void RegisterCommonItemWindows();
void RegisterMenuBarWindows();
void RegisterMinimapWindows();
void RegisterChatRoomWindows();
void RegisterWhisperWindows();
void RegisterPartyEmotionWindows();
void RegisterCompanionWindows();
void RegisterBankBookWindows();
void RegisterTipWindows();
void RegisterReplayWindows();
