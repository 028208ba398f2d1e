// The basic-interface buttons: made from the scripts' place, flowing into
// rows that fit the width, toggling the main windows, the bank request's
// bytes, the refusals, the replay's limits and the half see-through face.
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "gamestate/GuildRoster.h"
#include "3dlib/CDCBitmap.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "network/CReplayMgr.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/ChromeFixtures.h"
#include "support/TestServer.h"
#include "support/StandInGameMode.h"
#include "support/UIHarness.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/shortcut/UIButtonsOfBasicWnd.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace basic_buttons_test {

using B = UIButtonsOfBasicWnd;
using tal::test::StandInGameMode;

// Each picture 24 x 20 in its own colour; the names as the strip asks for them.
void WriteBasicButtons(const tal::test::TempDir& dir) {
    // The disk folder under which the resource manager looks for interface pictures; the stems
    // below continue this path, so it must end where they begin.
    const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
    struct Stem {
        const char* path;
        std::array<const char*, 3> suffixes;
    };
    // The suffix triples differ by button family (1 2 3, _a _b _c, _1 _2 _3), so they are spelled
    // out per stem. A button whose three files are not found under exactly these names would not
    // get the 24 x 20 size the layout tests count on.
    const Stem stems[] = {
        {"basic_interface/info", {"1", "2", "3"}},   {"basic_interface/skill", {"1", "2", "3"}},
        {"basic_interface/item", {"1", "2", "3"}},   {"basic_interface/map", {"1", "2", "3"}},
        {"basic_interface/party", {"1", "2", "3"}},  {"basic_interface/guild", {"1", "2", "3"}},
        {"basic_interface/quest", {"1", "2", "3"}},  {"basic_interface/option", {"1", "2", "3"}},
        {"basic_interface/booking", {"1", "2", "3"}}, {"replay_interface/rec", {"1", "2", "3"}},
        {"basic_interface/btn_battle_field", {"1", "2", "3"}},
        {"navigation_interface/btn_navigation", {"_a", "_b", "_c"}},
        {"basic_interface/btn_bank", {"_a", "_b", "_c"}},
        {"basic_interface/btn_status", {"_a", "_b", "_c"}},
        {"basic_interface/tadexsystem/renewal/mail", {"_1", "_2", "_3"}},
        {"ta_menu_icon/achievement", {"_1", "_2", "_3"}},
    };
    uint32_t rgb = 0x2050A0;
    for (const Stem& stem : stems) {
        for (const char* suffix : stem.suffixes)
            dir.Write(ui + stem.path + suffix + ".bmp", tal::test::TileBmp(24, 20, rgb));
        // Stepped once per stem, so the three pictures of one button share a colour and
        // neighbouring buttons differ. The first step gives 0x2050A0 + 0x1C3A52 = 0x3C8AF2; the
        // mask drops any carry out of the top channel.
        rgb = (rgb + 0x1C3A52) & 0xFFFFFF;
    }
}

// Sets up one strip's surroundings per test: pictures, a script with the strip's place, and known
// values in the global game, guild, replay and connection objects. Those globals outlive a test,
// so whatever a test here changes has to be set in SetUp or put back in TearDown.
class UIButtonsOfBasicWndTest : public tal::test::UIHarnessTest {
protected:
    UIButtonsOfBasicWndTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // looked for here before building on its results.
        if (HasFatalFailure()) return;
        WriteBasicButtons(dir);
        // Both caches are emptied after the files are written, so that pictures loaded by an
        // earlier test cannot take the place of these.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        RegisterShortcutWindows();
        SetStripWidth(100);
        GetGameState().m_options.m_bShowBattleFieldIcon = 1;
        // Without a guild, the guild button leads to window 212; ButtonsToggleTheirWindows relies
        // on this and later sets an id to see the other choice.
        GetGuildRoster().guildId = 0;
        CTalConnection::GetInstance().ClearBuffers();
    }
    void TearDown() override {
        // Replay limits would follow into the next test: the playing flag, the state and the ten
        // option bytes are put back, the bytes all to 1 so that nothing stays switched off.
        g_replayPlaying = 0;
        CReplayMgr::GetInstance().SetState(CReplayMgr::kIdle);
        const std::array<uint8_t, 10> all{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        CReplayMgr::GetInstance().SetExtraData(all.data(), all.size());
        GetGameState().CloseLuaMgr();
        CTalConnection::GetInstance().ClearBuffers();
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        UIHarnessTest::TearDown();
    }
    // The scripts place the strip at (0, 120) of 1024 x 768, w x 20.
    void SetStripWidth(int w) {
        // The function returns width, height, x, y. Window id 182 gets the strip's numbers and
        // other ids get zeros.
        dir.Write("wnd.lua", "function GetWindowInfo(id)\n"
                             "  if id == 182 then return " + std::to_string(w) + ", 20, 0, 120 end\n"
                             "  return 0, 0, 0, 0\nend\n");
        CGameState& state = GetGameState();
        // A new manager replaces the old one on each call, so a test can call this repeatedly with
        // other widths and the strip made next reads the rewritten script.
        state.m_luaMgr = std::make_unique<CLuaMgr>();
        state.m_luaMgr->Init();
        ASSERT_TRUE(state.m_luaMgr->LoadFile("wnd", false, true));
    }
    // Runs the body inside a running game mode. The second lambda is the mode's frame step: it
    // draws, and if a box is modal it keeps the text and answers OK, which lets a SendMsg that
    // waits on a box come back to the body. The text has to be copied then, since the box is gone
    // once the body can look.
    void InGame(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* {
            // The body is moved out, so the factory can serve one mode per InGame call.
            return new StandInGameMode(std::move(body), [this] {
                Frame();
                if (UIWindow* box = Mgr().GetModal()) {
                    boxText = dynamic_cast<UIMessageBox*>(box)->Text();
                    Mgr().SetModalResult(UIMessageBox::kOkId);
                }
            });
        });
        GetModeMgr().Run(1, "mossgate");
        // Drops the factory too, which holds references to this call's locals and must not outlive
        // it.
        GetModeMgr() = CModeMgr();
    }
    static UIWindowMgr& Mgr() { return UIWindowMgr::GetInstance(); }
    // Gives null when the manager makes no window, as the cast of a null pointer is null; the test
    // without scripts depends on that.
    B* Open() { return dynamic_cast<B*>(Mgr().MakeWindow(B::kWindowId)); }
    // A control the strip doesn't have gives (-1, -1), which can be told from (-100, -100), where
    // a hidden button is parked.
    static std::pair<int, int> At(const B& strip, int control) {
        const UIBitmapButton* button = strip.ButtonOf(control);
        return button ? std::pair(button->x, button->y) : std::pair(-1, -1);
    }

    tal::test::TempDir dir{true};
    std::string boxText;
};

TEST_F(UIButtonsOfBasicWndTest, MadeWhereTheScriptsSayAndFaded) {
    InGame([&] {
        B* strip = Open();
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->x, 0);
        // The script's y is scaled from 768 lines to the 480 of this screen: 120 * 480 / 768 = 75.
        // The width of 100 is taken unscaled.
        EXPECT_EQ(strip->y, 120 * 480 / 768);
        EXPECT_EQ(strip->width, 100);
        EXPECT_EQ(strip->targetAlpha, B::kFadeAlpha);
        for (const UIBitmapButton* button : strip->buttons) {
            EXPECT_EQ(std::pair(button->width, button->height), std::pair(24, 20)) << button->windowId;
            EXPECT_EQ(button->targetAlpha, B::kFadeAlpha) << button->windowId;
        }
        EXPECT_EQ(strip->buttons.front()->windowId, B::kInfoId) << "made in drawing order";
        EXPECT_EQ(strip->buttons.back()->windowId, B::kAchievementId);
    });
    // The same call that worked above now has no script manager to ask for a place.
    GetGameState().CloseLuaMgr();
    InGame([&] { EXPECT_EQ(Open(), nullptr) << "no scripts, no strip"; });
}

// Places follow from 24 x 20 buttons laid left to right. At width 100 a row holds x = 0, 24, 48
// and 72, since a fifth would span 96 to 120. The sixteenth button ends the fourth row at (72,
// 60), and the expected height of 100 includes the row begun after it. With fifteen buttons the
// last is at (48, 60), the fourth row is still open and the height is 80.
TEST_F(UIButtonsOfBasicWndTest, ButtonsFlowIntoRowsThatFitTheWidth) {
    struct Case {
        int width;
        bool battleField;
        int height;
        std::vector<std::pair<int, std::pair<int, int>>> places;  // control, (x, y)
    };
    const Case cases[] = {
        // Four in a row: the fifth would end past 100 after one more.
        {100, true, 100, {{B::kStatusId, {0, 0}}, {B::kItemId, {72, 0}}, {B::kBookingId, {0, 20}},
                          {B::kBattleFieldId, {72, 20}}, {B::kQuestId, {0, 40}}, {B::kAchievementId, {72, 60}}}},
        // Without the battle-field button the next one takes its place.
        {100, false, 80, {{B::kBattleFieldId, {-100, -100}}, {B::kQuestId, {72, 20}}, {B::kAchievementId, {48, 60}}}},
        // Narrower than two status buttons: one button per row.
        {40, true, 340, {{B::kStatusId, {0, 0}}, {B::kInfoId, {0, 20}}, {B::kAchievementId, {0, 300}}}},
    };
    for (const Case& c : cases) {
        // Width and option are set before the strip is opened, because its layout is worked out
        // while it is made.
        SetStripWidth(c.width);
        GetGameState().m_options.m_bShowBattleFieldIcon = c.battleField ? 1 : 0;
        InGame([&] {
            B* strip = Open();
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(strip->height, c.height) << c.width << c.battleField;
            for (const auto& [control, place] : c.places) EXPECT_EQ(At(*strip, control), place) << control;
            // The button object exists even when the option is off; it is marked as not shown and
            // moved away, not left out.
            EXPECT_EQ(strip->ButtonOf(B::kBattleFieldId)->shown, c.battleField ? 1 : 0);
            // Removed so that the next case gets a strip made under its own width and option.
            Mgr().DeleteWindow(B::kWindowId);
            Frame();
        });
    }
}

// The quest button is ninth, at (0, 40), while the battle-field button is eighth. Once the option
// is off, the layout message moves quest up to the eighth place, (72, 20). The option alone moves
// nothing; the message has to be sent.
TEST_F(UIButtonsOfBasicWndTest, Message60ClosesTheBattleFieldGap) {
    InGame([&] {
        B* strip = Open();
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(At(*strip, B::kQuestId), std::pair(0, 40));
        GetGameState().m_options.m_bShowBattleFieldIcon = 0;
        strip->SendMsg(nullptr, B::kMsgLayout);
        EXPECT_EQ(At(*strip, B::kQuestId), std::pair(72, 20));
        EXPECT_EQ(At(*strip, B::kBattleFieldId), std::pair(-100, -100));
        // Fifteen buttons need 80, as the flow test shows for a strip made without the icon, but
        // an open strip keeps the 100 it had.
        EXPECT_EQ(strip->height, 100) << "the window never shrinks";
        EXPECT_EQ(strip->SendMsg(nullptr, 61), 0) << "other messages do nothing";
    });
}

// Message 6 carries a button's control id, as a click would. Sending it twice must open and then
// close the paired window, and leaves it closed for the next pair.
TEST_F(UIButtonsOfBasicWndTest, ButtonsToggleTheirWindows) {
    const std::pair<int, int> cases[] = {
        {B::kStatusId, 11},      {B::kOptionId, 155},      {B::kItemId, 8},     {B::kInfoId, 10},
        {B::kSkillId, 37},       {B::kMapId, 140},         {B::kQuestId, 321},  {B::kGuildId, 212},
        {B::kBattleFieldId, 157}, {B::kBookingId, 169},    {B::kRecId, 198},    {B::kAchievementId, 270},
        {B::kMailId, 263},
    };
    InGame([&] {
        B* strip = Open();
        ASSERT_NE(strip, nullptr);
        for (const auto& [control, window] : cases) {
            strip->SendMsg(nullptr, 6, control);
            EXPECT_NE(Mgr().GetWindow(window), nullptr) << control << " opens " << window;
            strip->SendMsg(nullptr, 6, control);
            EXPECT_EQ(Mgr().GetWindow(window), nullptr) << control << " closes " << window;
        }
        // Window 212 was closed by the loop, so finding it absent after this send means that the
        // guild id steered the button elsewhere.
        GetGuildRoster().guildId = 77;
        strip->SendMsg(nullptr, 6, B::kGuildId);
        EXPECT_EQ(Mgr().GetWindow(212), nullptr) << "a guild member gets the guild window, not the helper";
        strip->SendMsg(nullptr, 6, B::kNavigationId);
        EXPECT_NE(Mgr().GetWindow(203), nullptr) << "navigation made";
    });
}

// The request is six bytes: the two-byte packet id 0x09AB and the four-byte account id, both low
// byte first. Account 2000123 is 0x001E84FB, so it travels as FB 84 1E 00.
TEST_F(UIButtonsOfBasicWndTest, TheBankSendsItsRequestWithTheAccountId) {
    EXPECT_EQ(B::BuildBankRequest(0x01020304u), (std::vector<uint8_t>{0xAB, 0x09, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(CConnection::GetPacketSize(B::kBankRequest), 6);
    GetGameState().m_identity.accountId = 2000123;
    tal::test::TestServer server;
    ASSERT_TRUE(server.Start());
    // True when the instance was created here; only then is it destroyed below, so one that
    // already existed is left in place.
    const bool ownSequence = CPacketIdSequence::CreateInstance();
    CTalConnection& connection = CTalConnection::GetInstance();
    ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
    InGame([&] {
        B* strip = Open();
        ASSERT_NE(strip, nullptr);
        strip->SendMsg(nullptr, 6, B::kBankId);
    });
    // The connection is polled while the server is driven, so both ends make progress until the
    // first packet has arrived.
    EXPECT_TRUE(server.DriveUntil([&] { return server.ReceivedCount() >= 1; }, [&] { connection.Poll(); }));
    connection.Disconnect();
    if (ownSequence) CPacketIdSequence::DestroyInstance();
    server.Stop();
    // Has to stop the test on a wrong count, because the next line reads the first entry.
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0], (std::vector<uint8_t>{0xAB, 0x09, 0xFB, 0x84, 0x1E, 0x00}));
}

TEST_F(UIButtonsOfBasicWndTest, RecordingAndRefiningRefuseWithAMessage) {
    InGame([&] {
        B* strip = Open();
        ASSERT_NE(strip, nullptr);
        // While recording, the button puts up a box instead of window 198. The frame step in
        // InGame answers it and fills boxText before SendMsg returns.
        CReplayMgr::GetInstance().SetState(CReplayMgr::kRecording);
        strip->SendMsg(nullptr, 6, B::kRecId);
        EXPECT_EQ(boxText, "REC End please");
        EXPECT_EQ(Mgr().GetWindow(198), nullptr);
        CReplayMgr::GetInstance().SetState(CReplayMgr::kIdle);

        ASSERT_NE(Mgr().MakeWindow(295), nullptr);
        // Empties the waiting chat lines, so the count below covers just what the mail refusal
        // adds.
        Mgr().TakePendingChatLines();
        strip->SendMsg(nullptr, 6, B::kMailId);
        EXPECT_EQ(Mgr().GetWindow(263), nullptr) << "no mail while refining";
        const std::vector<UIWindowMgr::ChatLine> lines = Mgr().TakePendingChatLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].colour, 0x0000FFu);
    });
}

// Of the ten option bytes, the last one (index 9) lets the map and quest buttons work. Status
// needs index 8 as well: {8: 1, 9: 1} opens window 11, while either byte alone does not. The
// option button stays refused even with both set.
TEST_F(UIButtonsOfBasicWndTest, DuringAReplayOnlySomeButtonsWork) {
    struct Case {
        std::array<uint8_t, 10> options;
        int control, window;
        bool opens;
    };
    const std::array<uint8_t, 10> none{}, allOnly{0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        withStatus{0, 0, 0, 0, 0, 0, 0, 0, 1, 1}, statusOnly{0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    const Case cases[] = {
        {none, B::kMapId, 140, false},         {allOnly, B::kMapId, 140, true},
        {allOnly, B::kQuestId, 321, true},     {allOnly, B::kStatusId, 11, false},
        {withStatus, B::kStatusId, 11, true},  {statusOnly, B::kStatusId, 11, false},
        {withStatus, B::kOptionId, 155, false},
    };
    InGame([&] {
        B* strip = Open();
        ASSERT_NE(strip, nullptr);
        // Turned on after the strip is made, so the limits are tried on the buttons and not on the
        // making of the strip.
        g_replayPlaying = 1;
        for (const Case& c : cases) {
            CReplayMgr::GetInstance().SetExtraData(c.options.data(), c.options.size());
            strip->SendMsg(nullptr, 6, c.control);
            EXPECT_EQ(Mgr().GetWindow(c.window) != nullptr, c.opens) << c.control;
            // The flag is off during the clean-up, so closing the window is not itself subject to
            // the replay's limits.
            g_replayPlaying = 0;
            Mgr().DeleteWindow(c.window);
            g_replayPlaying = 1;
        }
        g_replayPlaying = 0;
    });
}

TEST_F(UIButtonsOfBasicWndTest, StripMatchesItsGolden) {
    InGame([&] {
        B* strip = Open();
        ASSERT_NE(strip, nullptr);
        // Puts one button in another state. Its three pictures share a colour, so the picture
        // alone does not make it stand out here.
        strip->ButtonOf(B::kMapId)->SetState(1);
        // Past the fade: the buttons' own alpha no longer matters, their colour does.
        clock.Advance(5000);
        Frame(true);
        tal::test::RgbImage crop;
        crop.width = strip->width;
        crop.height = strip->height;
        for (int y = 0; y < crop.height; ++y)
            for (int x = 0; x < crop.width; ++x) crop.pixels.push_back(lastFrame.At(strip->x + x, strip->y + y));
        EXPECT_TRUE(tal::test::MatchesGolden(crop, "basic_buttons", 2, 40));
        // Over black, a white-tinted quad at alpha 0x90 keeps 0x90 / 0xFF of each channel.
        const UIBitmapButton* status = strip->ButtonOf(B::kStatusId);
        // Pixel (12, 10) of the button's own picture, at index 10 * 24 + 12 = 252. Status is
        // placed at (0, 0) in the strip, so the same coordinates find it in the crop. The mask
        // removes the alpha byte.
        const uint32_t own = status->canvas->pixels[10 * status->width + 12] & 0xFFFFFF;
        const uint32_t shown = crop.At(12, 10);
        for (int shift : {0, 8, 16}) {
            // A channel of 0xA0 (160), for instance, becomes 160 * 144 / 255 = 90. The check
            // allows 2 either way for rounding in the drawing.
            const int expected = static_cast<int>((own >> shift & 0xFF) * 0x90 / 0xFF);
            EXPECT_NEAR(static_cast<int>(shown >> shift & 0xFF), expected, 2) << shift;
        }
    });
}

}  // namespace basic_buttons_test
