#pragma once
// The creation steps of the managers above the shell (effects, sign boards,
// the tag manager, the asynchronous work): the program installs them before
// the shell's start-up runs the steps in their order.
namespace tal {

void InstallManagersAboveTheShell();
// The quest manager's step (GameModeHostsQuest.cpp).
void InstallQuestManagerStep();
// Leaving: the account's settings, then in the game mode the character's and
// the party board's stop of the player's recruitment.
void SaveLinkedSettings(bool gameMode);
// The browsers' host and the window manager's hold on them (GameModeBrowser.cpp).
void InstallBrowsers();
// Closes every browser and takes the hooks and the host away.
void UninstallBrowsers();

}  // namespace tal
