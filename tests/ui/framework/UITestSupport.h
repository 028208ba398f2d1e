#pragma once
// A fresh window manager on an 800 x 600 screen over the CPU fake of the
// drawing device (canvases upload into textures that keep their texels), with
// the millisecond clock driven by hand.
#include "3dlib/FakeDisplay.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "app/CMouse.h"
#include "platform/WindowMessages.h"
#include "support/ManualClock.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A mode whose frame runs what the test gives it; the test body runs inside
// the mode's loop, so that modal boxes find a current mode to re-run.
class ScriptedMode : public CMode {
public:
    ScriptedMode(std::function<void()> body, std::function<void()> frame)
        : body_(std::move(body)), frame_(std::move(frame)) {}
    int Run() override {
        body_();
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override {
        ++frames;
        if (frame_) frame_();
    }
    int frames = 0;

private:
    std::function<void()> body_;
    std::function<void()> frame_;
};

class UITest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        UIWindowMgr::ResetInstance();
        mgr().SetScreenSize(800, 600);
        GetMouse() = CMouse();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        GetModeMgr() = CModeMgr();
        ClearQuitFlag();
        FakeRendererTest::TearDown();
    }

    // One input frame: the pointer at (x, y) and the given mouse messages
    // (WM_LBUTTONDOWN and the like), as the window procedure stores them,
    // then the mouse's frame step and the manager's input pass.
    int MouseFrame(int x, int y, std::initializer_list<uint32_t> messages = {}, int wheelNotches = 0) {
        using namespace tal::platform;
        clock.Advance(20);
        GetMouse().OnMessage(nullptr, WM_MOUSEMOVE, 0, PointLParam(x, y));
        for (uint32_t m : messages) GetMouse().OnMessage(nullptr, m, 0, PointLParam(x, y));
        if (wheelNotches) GetMouse().OnMessage(nullptr, WM_MOUSEWHEEL, WheelWParam(wheelNotches, 0), 0);
        GetMouse().Update();
        return mgr().ProcessInput();
    }
    // Runs body inside a mode's loop; each re-run of the mode's frame calls frame.
    void RunInMode(std::function<void()> body, std::function<void()> frame) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory(
            [&](int) -> CMode* { return new ScriptedMode(std::move(body), std::move(frame)); });
        GetModeMgr().Run(0, "frost_fild01");
        GetModeMgr() = CModeMgr();
    }

    static UIWindowMgr& mgr() { return UIWindowMgr::GetInstance(); }

    // A listed frame window of w x h at (x, y).
    template <class T = UIFrameWnd>
    T* Listed(int x, int y, int w, int h) {
        auto* window = new T;
        window->Create(w, h);
        window->UIWindow::Move(x, y);
        mgr().AddWindow(window);
        return window;
    }

    tal::test::ManualMillisecondClock clock{100000};
};

// A window that records the virtual operations the manager calls on it.
class RecordingWnd : public UIFrameWnd {
public:
    void OnLBtnDown(int x, int y) override {
        Note("down", x, y);
        UIFrameWnd::OnLBtnDown(x, y);
    }
    void OnLBtnUp(int x, int y) override {
        Note("up", x, y);
        UIFrameWnd::OnLBtnUp(x, y);
    }
    void OnLBtnDblClk(int x, int y) override { Note("dbl", x, y); }
    void OnRBtnDown(int x, int y) override { Note("rdown", x, y); }
    void OnRBtnUp(int x, int y) override { Note("rup", x, y); }
    void OnMouseMove(int x, int y) override {
        Note("move", x, y);
        UIFrameWnd::OnMouseMove(x, y);
    }
    void OnMouseHover(int x, int y) override { Note("hover", x, y); }
    void OnMouseEnter() override { calls.push_back("enter"); }
    void OnMouseLeave() override { calls.push_back("leave"); }
    void OnWheel(int delta) override { calls.push_back("wheel " + std::to_string(delta)); }
    void OnProcess() override { calls.push_back("process"); }
    void OnDraw() override {
        ++draws;
        ClearDC(0x00402010);
    }
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        messages.push_back({msg, a});
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    void StoreInfo() override { ++stored; }

    void Note(const char* what, int x, int y) {
        calls.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }

    std::vector<std::string> calls;
    std::vector<std::pair<int, intptr_t>> messages;
    int draws = 0;
    int stored = 0;
};

// Keeps each drop it is given, with a copy of the drag record as it was then.
template <class Base = UIFrameWnd>
class DropLogWnd : public Base {
public:
    struct Drop {
        int x, y;
        const UIDragRecord* record;
        UIDragRecord copy;
    };
    void DragAndDrop(int x, int y, void* record) override {
        const auto* drag = static_cast<const UIDragRecord*>(record);
        drops.push_back({x, y, drag, drag ? *drag : UIDragRecord()});
    }
    std::vector<Drop> drops;
};
