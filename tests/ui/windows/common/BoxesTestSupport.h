#pragma once
// The message boxes and state windows on the headless device: the sample
// interface pictures and the chrome fixtures on disk, the control kit
// installed, the state windows registered, a 640 x 480 screen.
#include "SampleInterface.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "resource/CResMgr.h"
#include "support/ChromeFixtures.h"
#include "support/StandInGameMode.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace boxes_test {

class BoxesTest : public tal::test::UIHarnessTest {
protected:
    explicit BoxesTest(int w = 640, int h = 480) : UIHarnessTest(w, h) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        if (HasFatalFailure()) return;
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        tal::test::WriteChromeFixtures(dir);
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        tal::ui::InstallControlKit();
        RegisterStateWindows();
    }
    void TearDown() override {
        UIWindowMgr::ResetInstance();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    // Runs body inside a stand-in game mode whose frames are the harness's.
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* {
            return new tal::test::StandInGameMode(std::move(body), [this] { Frame(); }, &sent);
        });
        GetModeMgr().Run(1, "mossgate");
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // The screen centre of a child of a window.
    static std::pair<int, int> Centre(UIWindow* child) {
        int sx = 0, sy = 0;
        UIWindowMgr::GetAbsoluteWindowPos(child, sx, sy);
        return {sx + child->width / 2, sy + child->height / 2};
    }

    tal::test::TempDir dir{true};
    std::vector<tal::test::SentModeMsg> sent;
};

}  // namespace boxes_test
