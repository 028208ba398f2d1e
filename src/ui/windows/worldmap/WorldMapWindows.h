#pragma once
// Registers the world map window and installs what the world view asks of
// the program (its data loading, the draw pass's overlay).
void RegisterWorldMapWindows();
