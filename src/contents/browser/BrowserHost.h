#pragma once
// What the browsers need of the game around them: the main window, the
// screen size, the mouse-lock option and the game's mouse, the system
// cursor, chat lines and message boxes, and the SNS-connected flag. The
// game mode installs the program's host at start-up; until then (and in
// tests without one) a host that does nothing answers.
#include <cstdint>
#include <string>

#include "contents/browser/WebBrowserEngine.h"

namespace tal::browser {

class BrowserHost {
public:
    virtual ~BrowserHost() = default;
    virtual BrowserWindow MainWindow() const { return 0; }
    // The renderer's screen size.
    virtual int ScreenWidth() const { return 0; }
    virtual int ScreenHeight() const { return 0; }
    virtual bool IsFullScreen() const { return false; }
    // MouseExclusive.
    virtual bool MouseLock() const { return false; }
    virtual void SetMouseLock(bool) {}
    // The game's mouse in main-window client coordinates.
    virtual int MouseX() const { return 0; }
    virtual int MouseY() const { return 0; }
    virtual void SetMouse(int, int) {}
    virtual void InitMouse() {}
    virtual void ClearMouseButtons() {}
    virtual void ShowSystemCursor(bool) {}
    virtual bool PointerOverMainWindow() const { return true; }
    // The main window active again, the cursor clipped when the lock is on.
    virtual void ActivateMainWindow() {}
    virtual void ChatLine(const std::string&, uint32_t) {}
    virtual void ShowChatWindow() {}
    virtual void OpenMessageBox(const std::string&, const std::string&) {}
    virtual void SetSnsConnected(bool) {}
};

// Null puts the host that does nothing back.
void SetBrowserHost(BrowserHost* host);
BrowserHost& GetBrowserHost();

}  // namespace tal::browser
