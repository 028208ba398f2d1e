#pragma once
// Registers the shortcut bar, quick slots, hot keys, escape menu and basic buttons.
void RegisterShortcutWindows();
