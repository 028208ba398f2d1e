#pragma once
// The game mode's side of the seams the lower layers own: what the timed
// jobs reach (the game mode, the connection, the windows, the companions),
// and the extensions of the shell's hosts (GameModeHosts.h), which the shell
// installs. Installed once at start-up, before the shell; main thread only.
namespace tal {

void InstallGameModeServices();
void UninstallGameModeServices();

}  // namespace tal
