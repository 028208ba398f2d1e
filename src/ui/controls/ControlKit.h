#pragma once
// The controls library's side of the frame windows' builders: their bitmap
// buttons, check boxes and caption buttons are this library's controls.
// The program installs the kit at start-up, before any window is made.

namespace tal::ui {

void InstallControlKit();
void UninstallControlKit();

}  // namespace tal::ui
