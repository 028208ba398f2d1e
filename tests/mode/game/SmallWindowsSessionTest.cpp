// The small windows end to end through the practice server: "!illust" puts
// the lantern keeper's picture up framed and centred, its close button takes
// it down for good, "!illustoff" clears it; "!warplist" lists the warps;
// "!dressroom" opens the dress room; "/camera" switches the camera
// information; the welcome mail raises the mail icon.
#include "GameModeSessionFixture.h"
#include "PracticeSmallWindows.h"
#include "SampleSmallWindowAssets.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/MsgStr.h"
#include "ui/controls/UIListBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/utility/small/SmallWindows.h"
#include "ui/windows/progress_events_options/utility/small/UIIllustWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIOpenMailBoxWnd.h"
#include "ui/windows/progress_events_options/utility/small/UISecondCostumeWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIShowWarpWnd.h"
#include "ui/windows/progress_events_options/utility/small/UIViewCameraInfoWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace small_windows_session_test {

using tal::test::GameModeSession;

// Drives the client's small windows from typed lines and mode messages, then checks both the game
// mode's record of the picture and the windows the manager holds. The session tests enter the map
// and run frames until a reply has changed that state. The window manager, the camera flag and the
// current mode are shared by the whole process, so they are put in a known state before each test
// and cleared after it. One plain test looks at the picture packet's bytes alone, and the last
// hands the game mode names that point outside the picture folder.
class SmallWindowsSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleSmallWindowAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        UIWindowMgr::ResetInstance();
        // Set on the fresh manager, since the centring checks count on this size: a picture 120
        // wide belongs at x = (1024 - 120) / 2 = 452.
        UIWindowMgr::GetInstance().SetScreenSize(1024, 768);
        RegisterSmallWindows();
        // The flag belongs to the class and not to a window, so resetting the manager does not
        // clear it. "/camera" flips it, and a flag left on would turn the first switch into an
        // "off".
        UIViewCameraInfoWnd::SetOn(false);
    }
    void TearDown() override {
        UIViewCameraInfoWnd::SetOn(false);
        // The game belongs to the test body and is gone by now, so the raw pointers to it are
        // dropped before the windows and the base fixture are taken down.
        SetGameMode(nullptr);
        GetModeMgr().SetCurMode(nullptr, 0);
        UIWindowMgr::ResetInstance();
        GameModeSession::TearDown();
    }
    static void Say(CGameMode& game, const char* line) {
        CMode& mode = game;
        // The line's address travels as an integer, so the text has to live until the call
        // returns; the literals used here do.
        mode.SendMsg(6, reinterpret_cast<intptr_t>(line), 0, 0, 0);
    }
    static UIIllustWnd* Picture() {
        // Looked up anew on each call, giving null once the window is gone, so the waits can watch
        // it appear and vanish.
        return dynamic_cast<UIIllustWnd*>(UIWindowMgr::GetInstance().GetWindow(UIIllustWnd::kWindowId));
    }
};

TEST_F(SmallWindowsSession, PictureWarpListCameraAndMailIcon) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    GetModeMgr().SetCurMode(game.get(), 1);
    SetGameMode(game.get());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    // No line is typed for this one: the frames run here are enough for the notice to arrive after
    // the map is entered.
    ASSERT_TRUE(RunUntil(*game, [&] {
        return dynamic_cast<UIOpenMailBoxWnd*>(windows.GetWindow(UIOpenMailBoxWnd::kWindowId)) != nullptr;
    })) << "the welcome mail's notice raises the icon";

    Say(*game, "!illust");
    ASSERT_TRUE(RunUntil(*game, [&] { return Picture() != nullptr; }));
    UIIllustWnd* picture = Picture();
    EXPECT_EQ(game->illustName, std::string(tal::tools::kSampleKeeperPortrait) + ".bmp");
    EXPECT_EQ(game->illustKind, 3);
    EXPECT_TRUE(picture->titled && picture->framed);
    EXPECT_EQ(picture->width, 120) << "sized to the portrait from the illustration folder";
    EXPECT_EQ(picture->x, (1024 - picture->width) / 2);
    EXPECT_EQ(picture->y, (768 - picture->height) / 2);
    // Called by hand with nothing changed in between. Comparing addresses shows that the window
    // was kept and not rebuilt with the same content.
    game->UpdateSmallWindows();
    EXPECT_EQ(Picture(), picture) << "an unchanged picture is left alone";

    // The close button's press, sent straight to the window. The window is gone when the call
    // returns, with no frame run, so the old pointer must not be used from here on.
    picture->SendMsg(nullptr, 6, UIFrameWnd::kCloseId);
    EXPECT_EQ(game->illustKind, -1);
    EXPECT_EQ(Picture(), nullptr);
    // Taking the window down is not enough if the game mode still holds the picture; this update
    // shows that the record's fall from 3 to -1 keeps it down.
    game->UpdateSmallWindows();
    EXPECT_EQ(Picture(), nullptr) << "not made again on the next frame";

    // Put up once more so that "!illustoff" has something to clear; it also shows that closing a
    // picture does not bar the next one.
    Say(*game, "!illust");
    ASSERT_TRUE(RunUntil(*game, [&] { return Picture() != nullptr; }));
    Say(*game, "!illustoff");
    ASSERT_TRUE(RunUntil(*game, [&] { return Picture() == nullptr; }));

    Say(*game, "!warplist");
    UIShowWarpWnd* warps = nullptr;
    ASSERT_TRUE(RunUntil(*game, [&] {
        // The wait hands the window out through the captured pointer, so a passed wait means it is
        // not null.
        warps = dynamic_cast<UIShowWarpWnd*>(windows.GetWindow(UIShowWarpWnd::kWindowId));
        return warps != nullptr;
    }));
    ASSERT_NE(warps->list, nullptr);
    ASSERT_EQ(warps->list->GetRowCount(), 4);
    EXPECT_EQ(warps->list->rows[0], GetGameState().GetMapInfoByName("sample.rsw")) << "the first map's table name";
    EXPECT_EQ(warps->list->rows[2], MsgStr(212));
    EXPECT_EQ(warps->list->rows[3], MsgStr(218));

    Say(*game, "!dressroom");
    ASSERT_TRUE(RunUntil(*game, [&] {
        return dynamic_cast<UISecondCostumeWnd*>(windows.GetWindow(UISecondCostumeWnd::kWindowId)) != nullptr;
    }));

    CMode& mode = *game;
    // Given as the mode message itself, and its effect is checked at once without running frames.
    mode.SendMsg(42, 54, 0, 0, 0);  // "/camera"
    UIWindow* camera = windows.GetWindow(UIViewCameraInfoWnd::kWindowId);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(UIViewCameraInfoWnd::IsOn());
    EXPECT_EQ(camera->shown, 1);
    // The same message switches back. The window is hidden and not destroyed, which is why the
    // pointer fetched above can still be read.
    mode.SendMsg(42, 54, 0, 0, 0);
    EXPECT_FALSE(UIViewCameraInfoWnd::IsOn());
    EXPECT_EQ(camera->shown, 0);
}

// The second map speaks the older form of the picture (its 16-byte name):
// the same portrait goes up, and "!illustoff" takes it down.
TEST_F(SmallWindowsSession, TheOlderMapShowsThePictureInItsOlderForm) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // The gate takes the game and hands one back, so the mode pointers are set only after it, to
    // the game that is really on the second map.
    game = ThroughTheGate(std::move(game));
    ASSERT_TRUE(game) << "through the gate";
    GetModeMgr().SetCurMode(game.get(), 1);
    SetGameMode(game.get());

    Say(*game, "!illust");
    ASSERT_TRUE(RunUntil(*game, [&] { return Picture() != nullptr; }));
    EXPECT_EQ(game->illustName, std::string(tal::tools::kSampleKeeperPortrait) + ".bmp");
    EXPECT_EQ(game->illustKind, 3);
    EXPECT_TRUE(f.server.HasSent(tal::practice::kCutInOlderPacket));
    // The server's record covers the whole session, so this holds only while no picture is asked
    // for before the gate.
    EXPECT_FALSE(f.server.HasSent(tal::practice::kCutInPacket));
    Say(*game, "!illustoff");
    ASSERT_TRUE(RunUntil(*game, [&] { return Picture() == nullptr; }));
    game->Exit();
}

// A name longer than the older field holds is not cut to another picture's.
TEST(SmallWindowsOlderForm, ANameTheOlderFieldCannotHoldIsNotSent) {
    using tal::practice::BuildCutIn;
    // The name has 19 characters and the older field 16 bytes, so the builder gives back no packet
    // at all.
    EXPECT_TRUE(BuildCutIn("lantern_keeper_tall", 3, true).empty());
    const std::vector<uint8_t> fits = BuildCutIn("lantern_keeper", 3, true);
    // Two bytes of id, sixteen of name and one of kind make 19, which puts the kind at offset 18.
    ASSERT_EQ(fits.size(), 19u);
    EXPECT_EQ(fits[0] | fits[1] << 8, 0x0145);
    EXPECT_EQ(fits[18], 3);
    // Without the flag the same long name fits, in a packet 48 bytes longer than the older one.
    EXPECT_EQ(BuildCutIn("lantern_keeper_tall", 3).size(), 67u);
}

TEST_F(SmallWindowsSession, APictureNameThatLeavesItsFolderShowsNothing) {
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CMode& mode = *game;
    // Given to the game mode directly, without the server. The kind stays -1 and the name empty,
    // so the refusal comes before anything is recorded.
    mode.SendMsg(100, reinterpret_cast<intptr_t>("..\\..\\SaveData\\OptionInfo"), 4, 0, 0);
    EXPECT_EQ(game->illustKind, -1);
    EXPECT_TRUE(game->illustName.empty());
    EXPECT_EQ(Picture(), nullptr);
    // A full path with a drive is the other way out of the folder, here with a different kind.
    mode.SendMsg(100, reinterpret_cast<intptr_t>("C:\\x.png"), 0, 0, 0);
    EXPECT_EQ(Picture(), nullptr);
}

}  // namespace small_windows_session_test
