#pragma once
// The game mode's side of the seams the lower layers own: what the timed
// jobs reach (the game mode, the connection, the windows, the companions).
// Installed once at start-up; main thread only.
namespace tal {

void InstallGameModeServices();
void UninstallGameModeServices();

}  // namespace tal
