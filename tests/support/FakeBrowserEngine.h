/*
 * Each engine writes what it is told into a record that it shares with a static list, so a test
 * can study an engine that the tested code built and owns, even once it is gone. The host half
 * works the other way round as well: its fields are both the answers the test sets and the place
 * where calls leave their mark. The list, the window counter and the two switches are static, so
 * their values carry over from one test to the next unless a test resets them.
 */
#pragma once
// A browser engine and host that only record: the page address is what the
// test sets, windows are numbers, and the host's chat lines, boxes and
// mouse are plain fields.
#include <memory>
#include <string>
#include <vector>

#include "contents/browser/BrowserHost.h"
#include "contents/browser/WebBrowserEngine.h"

namespace tal::test {

// Held through a shared pointer outside the engine, so that `destroyed` and the other fields can
// still be read after the engine's destructor has run.
struct FakeEngineState {
    tal::browser::BrowserWindow window = 0;
    tal::browser::BrowserWindow parent = 0;
    bool child = false;
    std::vector<std::string> navigated;
    std::string address;
    int width = 0, height = 0;
    bool visible = false;
    bool barShown = false;
    bool destroyed = false;
};

class FakeBrowserEngine final : public tal::browser::WebBrowserEngine {
public:
    // One record per constructed engine, in order of construction, whether or not Create is called
    // later.
    static inline std::vector<std::shared_ptr<FakeEngineState>> made;
    static inline bool failCreate = false;
    static inline bool withBar = true;
    // Create raises this before using it, so the first window is 101, well clear of the host's
    // main window, 7.
    static inline tal::browser::BrowserWindow nextWindow = 100;

    FakeBrowserEngine() : state(std::make_shared<FakeEngineState>()) { made.push_back(state); }
    ~FakeBrowserEngine() override { state->destroyed = true; }

    // The arguments are recorded before the failure check, so a refused Create still shows its
    // parent and size while `window` keeps its earlier value.
    tal::browser::BrowserWindow Create(tal::browser::BrowserWindow parent, int width, int height,
                                       bool child) override {
        state->parent = parent;
        state->child = child;
        state->width = width;
        state->height = height;
        if (failCreate) return 0;
        return state->window = ++nextWindow;
    }
    // Only the request is noted; `address` stays as it was until the test writes it, which is how
    // a finished page load is played.
    bool Navigate(const std::string& address) override {
        state->navigated.push_back(address);
        return true;
    }
    std::string Address() const override { return state->address; }
    void SetSize(int width, int height) override {
        state->width = width;
        state->height = height;
    }
    int Width() const override { return state->width; }
    int Height() const override { return state->height; }
    void Show(bool show) override { state->visible = show; }
    bool IsVisible() const override { return state->visible; }
    bool HasAddressBar() const override { return withBar; }
    bool KeepsPagesInside() const override { return true; }
    void ShowAddressBar(bool show) override { state->barShown = show; }
    int AddressBarHeight() const override { return 22; }
    void SetAddressBarText(const std::string&) override {}
    // An engine without a window holds 0, so the zero check keeps "no window" from matching it.
    bool IsOwnWindow(tal::browser::BrowserWindow window) const override {
        return window != 0 && window == state->window;
    }

    std::shared_ptr<FakeEngineState> state;
};

struct FakeBrowserHost final : public tal::browser::BrowserHost {
    struct Line {
        std::string text;
        uint32_t colour;
    };
    int screenWidth = 1024, screenHeight = 768;
    bool fullScreen = false;
    bool lock = false;
    int mouseX = 0, mouseY = 0;
    bool pointerOverMain = true;
    bool cursorShown = false;
    int activations = 0;
    int chatShown = 0;
    std::vector<Line> lines;
    std::vector<std::string> boxes;
    // Stays -1 until SetSnsConnected is called, then holds 0 or 1 for the last value given.
    int snsConnected = -1;

    tal::browser::BrowserWindow MainWindow() const override { return 7; }
    int ScreenWidth() const override { return screenWidth; }
    int ScreenHeight() const override { return screenHeight; }
    bool IsFullScreen() const override { return fullScreen; }
    bool MouseLock() const override { return lock; }
    void SetMouseLock(bool on) override { lock = on; }
    int MouseX() const override { return mouseX; }
    int MouseY() const override { return mouseY; }
    void SetMouse(int x, int y) override {
        mouseX = x;
        mouseY = y;
    }
    // Centres the pointer: 1024 x 768 gives 512, 384.
    void InitMouse() override { mouseX = screenWidth / 2, mouseY = screenHeight / 2; }
    void ShowSystemCursor(bool show) override { cursorShown = show; }
    bool PointerOverMainWindow() const override { return pointerOverMain; }
    void ActivateMainWindow() override { ++activations; }
    void ChatLine(const std::string& text, uint32_t colour) override { lines.push_back({text, colour}); }
    void ShowChatWindow() override { ++chatShown; }
    void OpenMessageBox(const std::string& text, const std::string& caption) override {
        boxes.push_back(text + "|" + caption);
    }
    void SetSnsConnected(bool connected) override { snsConnected = connected ? 1 : 0; }
};

}  // namespace tal::test
