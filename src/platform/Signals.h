#pragma once
// SIGTERM and SIGINT ask the program to quit instead of killing it, so that
// the ordered shut-down still saves the options and the window layout.
namespace tal::platform {

// `onQuit` runs inside the signal handler: it may only set a flag.
void InstallQuitSignals(void (*onQuit)());
// Restores the default actions.
void RemoveQuitSignals();
// True once a quit signal arrived since InstallQuitSignals (until RemoveQuitSignals).
bool QuitSignalled();

}  // namespace tal::platform
