/*
 * Lets tests drive edit controls through scripted frames and then look at what reached the parent
 * window. MakeForm puts an EditForm into the window manager and AddEdit places a field on it; Type
 * and Press queue input and run one frame to deliver it, and WithKey and Paste go through Press.
 * What the fields send is noted in the form before its normal handling.
 */
#pragma once
// A harness fixture for typing into edits: one language object on the
// double-byte code page, keys released, an in-memory clipboard, and a
// window that keeps what its fields report.
#include "app/CLanguage.h"
#include "app/CMode.h"
#include "platform/KeyState.h"
#include "support/KeyScript.h"
#include "support/UIHarness.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tal::test {

class EditForm : public UIFrameWnd {
public:
    struct Sent {
        UIWindow* sender;
        int msg;
        intptr_t a;
    };
    int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
        sent.push_back({sender, msg, a});
        // Runs after the message is noted and before the base class handles it, so a hook already
        // finds it at the end of sent.
        if (onMsg) onMsg(sender, msg);
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    // As game windows do: their fields run every frame too.
    void OnProcess() override {
        UIFrameWnd::OnProcess();
        // Loops over a copy of the children, so a field that adds or removes one while it runs
        // does not invalidate the iteration.
        for (UIWindow* child : std::vector<UIWindow*>(children.begin(), children.end())) child->OnProcess();
    }
    void OnLBtnDown(int px, int py) override {
        presses.emplace_back(px, py);
        UIFrameWnd::OnLBtnDown(px, py);
    }
    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> presses;
    std::function<void(UIWindow*, int)> onMsg;
};

class EditHarnessTest : public UIHarnessTest {
protected:
    EditHarnessTest() : UIHarnessTest(640, 480) {}
    // The base fixture goes first; the code pages, empty input and released keys then keep one
    // test's typing out of the next.
    void SetUp() override {
        UIHarnessTest::SetUp();
        SetServiceCodePage(949);
        SelectActiveLanguage(0);
        ActiveLanguage().SetInputCodePage(949);
        ActiveLanguage().ClearInput();
        platform::ReleaseAllKeys();
        clipboard.emplace();
    }
    void TearDown() override {
        clipboard.reset();
        platform::ReleaseAllKeys();
        UIHarnessTest::TearDown();
    }
    EditForm* MakeForm() {
        auto* form = new EditForm;
        form->Create(400, 200);
        form->Move(100, 100);
        UIWindowMgr::GetInstance().AddWindow(form);
        return form;
    }
    template <class Edit>
    Edit* AddEdit(UIWindow* form, int ex, int ey, int w = 200, int h = 18) {
        auto* edit = new Edit;
        edit->Create(w, h);
        edit->Move(ex, ey);
        form->AddChild(edit);
        return edit;
    }
    void Type(const std::string& s) {
        Script({TypedChars(s)});
        Frame();
    }
    void Press(std::initializer_list<int> keys) {
        Script({KeyPresses(keys)});
        Frame();
    }
    void WithKey(int modifier, std::initializer_list<int> keys) {
        // Held across the frame that Press runs and released after it, so the modifier does not
        // reach later input.
        platform::SetKeyHeld(modifier, true);
        Press(keys);
        platform::SetKeyHeld(modifier, false);
    }
    void Paste(const std::string& s) {
        // The text has to be in place before the keys, because the paste happens during the frame
        // WithKey runs.
        MemoryClipboard::Text() = s;
        WithKey(platform::VK_CONTROL, {'V'});
    }
    std::optional<MemoryClipboard> clipboard;
};

}  // namespace tal::test
