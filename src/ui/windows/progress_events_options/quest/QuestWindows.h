#pragma once
// Registers the quest windows' classes with the window manager.
void RegisterQuestWindows();
