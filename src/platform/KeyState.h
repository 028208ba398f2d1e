#pragma once
// Which keys are held down (GetKeyState's high bit), by virtual-key code.
// The window's event pump keeps it; tests set it. Main thread only.
namespace tal::platform {

bool IsKeyHeld(int virtualKey);
void SetKeyHeld(int virtualKey, bool held);
// Every key up (the window lost the keyboard).
void ReleaseAllKeys();

}  // namespace tal::platform
