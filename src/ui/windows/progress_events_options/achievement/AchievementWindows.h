#pragma once
// Registers the achievement windows' classes with the window manager.
void RegisterAchievementWindows();
