#pragma once
// Registers the roulette windows' classes with the window manager.
void RegisterRouletteWindows();
