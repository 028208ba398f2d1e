#pragma once
// Installs the figure drawer that frame windows use for character previews.
void InstallCharacterPreviewDrawer();
