#pragma once
// The controls library's side of the frame windows' builders: their bitmap
// buttons, check boxes and caption buttons are this library's controls.
// The program installs the kit at start-up, before any window is made; the
// kit also makes the pop-up windows of this library (the pop-up list 26 and
// the round-box tool tip 276) known to the window factory, and gives the
// modes their balloon text window.

namespace tal::ui {

void InstallControlKit();
void UninstallControlKit();

}  // namespace tal::ui
