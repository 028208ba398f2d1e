#pragma once
// A fresh window manager on an 800 x 600 screen over the CPU fake of the
// drawing device (canvases upload into textures that keep their texels), with
// the millisecond clock driven by hand.
#include "3dlib/FakeDisplay.h"
#include "support/ManualClock.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class UITest : public FakeRendererTest {
protected:
    void SetUp() override {
        FakeRendererTest::SetUp();
        UIWindowMgr::ResetInstance();
        mgr().SetScreenSize(800, 600);
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        FakeRendererTest::TearDown();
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
