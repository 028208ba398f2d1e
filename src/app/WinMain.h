#pragma once
// The whole life of the program on the main thread: the command line, the
// archive and the start-up configuration, the setup settings, the window,
// the display, the managers in their order, the network layer, the mode
// manager's loop, then the ordered shut-down. Answers the exit code.
#include <string>

// The command line is cleared once its words are read: it holds the token.
int WinMain(std::string commandLine);

// The login mode's first sub-state, chosen at start-up from the service and
// server types (29 for a replay).
int GetLoginStartState();
int LoginStartState(int serviceType, int serverType, bool replay);

// Moves "AI" to "AI_backup" and "AI_patch" to "AI" when both of the first
// two exist (an older "AI_backup" is deleted first).
void RotateAIFolders();

// Set by the graphic settings window when a new screen mode needs a restart.
void SetRestartFlag(bool on);
bool IsRestartRequested();
