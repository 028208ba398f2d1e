#pragma once
// Registers the skill windows' classes with the window manager.
void RegisterSkillWindows();
