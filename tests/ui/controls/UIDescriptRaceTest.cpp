/*
 * Checks how race buttons are selected and what pressing one sends. Message kMsgSelect turns a
 * button on or off, but the second race ignores it as long as a flag in the global game state is
 * 0. A press goes to the creation window, looked up through the window manager, and does nothing
 * while none is open. Flag, manager and registered window class outlive a test, so the fixture
 * puts them back.
 */
#include "ui/controls/UIDescriptRace.h"

#include "ControlTestSupport.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

using tal::test::MsgRecorder;

class UIDescriptRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        GetGameState().m_secondRaceEnabled = 0;
        window.Create(400, 300);
    }
    void TearDown() override {
        window.DeleteAllChildren();
        GetGameState().m_secondRaceEnabled = 0;
        // The registered factory refers to a local variable of the test that set it, so it must
        // not stay registered after that test ends.
        UIWindowMgr::RegisterWindowClass(UIDescriptRace::kMakeCharWindowId, nullptr);
        UIWindowMgr::ResetInstance();
    }
    UIDescriptRace* Make(int race) {
        auto* button = new UIDescriptRace(race);
        button->Create(300, 180);
        window.AddChild(button);
        return button;
    }
    MsgRecorder window;
};

TEST_F(UIDescriptRaceTest, FirstRaceStartsSelectedAndFollowsMessage13) {
    UIDescriptRace* first = Make(0);
    EXPECT_EQ(first->selected, 1);
    first->SendMsg(nullptr, UIDescriptRace::kMsgSelect, 0);
    EXPECT_EQ(first->selected, 0);
    first->OnDraw();
    first->SendMsg(nullptr, UIDescriptRace::kMsgSelect, 1);
    EXPECT_EQ(first->selected, 1);
    first->OnDraw();  // files of the preview missing: nothing but the texts
}

TEST_F(UIDescriptRaceTest, SecondRaceWaitsForTheGameState) {
    UIDescriptRace* second = Make(1);
    EXPECT_EQ(second->selected, 0);
    second->SendMsg(nullptr, UIDescriptRace::kMsgSelect, 1);
    EXPECT_EQ(second->selected, 0) << "not available: ignored";
    EXPECT_FALSE(second->Available());
    GetGameState().m_secondRaceEnabled = 1;
    second->SendMsg(nullptr, UIDescriptRace::kMsgSelect, 1);
    EXPECT_EQ(second->selected, 1);
    second->OnDraw();
}

TEST_F(UIDescriptRaceTest, PressTellsTheCreationWindow) {
    UIDescriptRace* first = Make(0);
    first->OnLBtnDown(5, 5);  // no creation window: nothing
    MsgRecorder* creation = nullptr;
    UIWindowMgr::RegisterWindowClass(UIDescriptRace::kMakeCharWindowId, [&] {
        creation = new MsgRecorder;
        return creation;
    });
    ASSERT_NE(UIWindowMgr::GetInstance().MakeWindow(UIDescriptRace::kMakeCharWindowId), nullptr);
    ASSERT_NE(creation, nullptr);
    // Drops whatever was recorded while the window was being made, so that the press alone
    // accounts for the one message expected.
    creation->sent.clear();
    first->OnLBtnDown(5, 5);
    ASSERT_EQ(creation->sent.size(), 1u);
    EXPECT_EQ(creation->sent[0].msg, UIDescriptRace::kMsgPicked);
    EXPECT_EQ(creation->sent[0].a, UIDescriptRace::kPickedArg);
}

}  // namespace
