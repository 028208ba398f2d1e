#pragma once
// The program's one top-level window and its window procedure: messages go
// to the mouse object, the window manager's keys, the activation state and
// the quit flag. Frames pump the messages once each, so the procedure runs
// on the main thread between frames.
#include "platform/Window.h"
#include "platform/WindowMessages.h"

#include <string>

// The window's place: full screen at (0, 0); in a window the stored place
// while the stored size is the current one, else centred; then held on the
// desktop (a place off the right or bottom edge is centred, a negative one 0).
void MainWindowPosition(bool fullScreen, bool sizeUnchanged, int storedX, int storedY, int screenWidth,
                        int screenHeight, int width, int height, int& x, int& y);

// Client size from the options; false after the box "Window Creation Failed".
bool CreateMainWindow();
void DestroyMainWindow();
// Null before CreateMainWindow and after DestroyMainWindow.
tal::platform::Window* GetMainWindow();

void WndProc(const tal::platform::WindowMessage& message);
// Every pending message through WndProc, without waiting.
void PumpWindowMessages();

void SetAppActive(int active);
bool IsAppActive();
// Set on activation; the modes' frames restore their surfaces and clear it.
bool SurfacesLost();
void ClearSurfacesLost();
// The working folder when the window was made (screenshots start there).
const std::string& GetStartDirectory();
// Opens the home page of the start-up configuration when the window goes
// (http and https addresses only).
void SetHomePage(const std::string& address);
