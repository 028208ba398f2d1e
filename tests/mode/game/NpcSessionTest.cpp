// A conversation with the practice server's keeper, end to end: the talk
// request, two texts and "next", the menu, a number, a text, "close"; and the
// warp list its second row offers.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeNpc.h"
#include "foundation/ByteWriter.h"
#include "app/CMode.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "ui/controls/UITagTextViewer.h"
#include "ui/controls/UIListBox.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChooseWarpWnd.h"
#include "ui/windows/common/UIChooseWnd.h"
#include "ui/windows/common/UISayDialogWnd.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace npc_session_test {

using tal::test::GameModeSession;

// Two tests approach the same keeper from opposite ends. The first plays a whole conversation
// through the game mode: each SendMsg gives the answer a window would give, and the RunUntil after
// it waits until the server's reply has opened or changed the next window. The steps must keep
// their order, because the keeper answers only what fits the point the talk has reached. The
// second calls AnswerNpc with hand-built packets, and one NpcTalk object carries the progress from
// call to call.
constexpr uint32_t kKeeper = 30001;

// Looks the window up afresh on each call and gives null when window 16 is absent or of another
// type, so the waits test it before reading a member.
UISayDialogWnd* Say() { return dynamic_cast<UISayDialogWnd*>(UIWindowMgr::GetInstance().GetWindow(16)); }
UIWindow* Open(int id) { return UIWindowMgr::GetInstance().GetWindow(id); }

TEST_F(GameModeSession, TheKeeperTalksThroughEveryStep) {
    UIWindowMgr::ResetInstance();
    RegisterCommonWindows();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // The keeper may reach the client some frames after the map is entered, so the talk waits for
    // his id to be known.
    ASSERT_TRUE(RunUntil(*game, [&] { return game->IsNpcInWorld(kKeeper); }));
    CMode& asMode = *game;  // as the windows reach it

    game->TalkToNpc(kKeeper);
    // The button is asked for after both texts, so once it is there the page is complete and the
    // texts can be compared exactly.
    ASSERT_TRUE(RunUntil(*game, [&] { return Say() && !Say()->buttons.empty(); }));
    EXPECT_EQ(Say()->viewer->texts,
              (std::vector<std::string>{"[Quillon the Keeper]", "Welcome, traveller. The lanterns burn late tonight."}));
    EXPECT_EQ(Say()->npcId, kKeeper);

    asMode.SendMsg(22, kKeeper, 203, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Open(17) != nullptr; }));
    auto* menu = dynamic_cast<UIChooseWnd*>(Open(17));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->list->rows, (std::vector<std::string>{"Count the lanterns", "Send me elsewhere", "Farewell"}));

    // The row comes first here and counts from 1, while the other answers put the keeper's id
    // first. Row 1 is "Count the lanterns"; the second talk below sends 2 for "Send me elsewhere".
    asMode.SendMsg(23, 1, kKeeper, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Open(56) != nullptr; }));
    // The number 12 comes back inside the keeper's next text, which shows that the server received
    // the value and not just an answer.
    asMode.SendMsg(99, kKeeper, 12, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Open(100) != nullptr; }));
    asMode.SendMsg(164, kKeeper, reinterpret_cast<intptr_t>("Glow"), 0, 0);
    // Window 16 alone would prove nothing, since it also served the earlier pages. Control 186 as
    // its default marks the page that ends the talk, and the same number is sent back to close it.
    ASSERT_TRUE(RunUntil(*game, [&] { return Say() && Say()->defaultControlId == 186; }));
    // This refers to the live viewer's own list, so it may be read only before the close below
    // takes the window away.
    const std::vector<std::string>& texts = Say()->viewer->texts;
    ASSERT_GE(texts.size(), 2u);
    // Without the clearing, the first text would still be "[Quillon the Keeper]" from the
    // greeting.
    EXPECT_EQ(texts.front(), "How many lanterns shall I light?") << "the page was cleared after the menu";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "12 lanterns, then. What shall I write on them?"), texts.end());
    EXPECT_EQ(texts.back(), "\"Glow\" - I shall write it on a lantern.");

    asMode.SendMsg(89, kKeeper, 186, 0, 0);
    // No frame runs between the close and the check, so windows marked for removal are deleted by
    // hand first.
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    EXPECT_EQ(Open(16), nullptr);
    EXPECT_EQ(game->interactionFlag, 0);

    // Again, for the warp list of the menu's second row.
    game->TalkToNpc(kKeeper);
    ASSERT_TRUE(RunUntil(*game, [&] { return Say() && !Say()->buttons.empty(); }));
    asMode.SendMsg(22, kKeeper, 203, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Open(17) != nullptr; }));
    asMode.SendMsg(23, 2, kKeeper, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return Open(39) != nullptr; }));
    auto* warp = dynamic_cast<UIChooseWarpWnd*>(Open(39));
    ASSERT_NE(warp, nullptr);
    ASSERT_EQ(warp->destinations.size(), 4u);
    EXPECT_EQ(warp->destinations[2], "Random");
    EXPECT_EQ(warp->destinations[3], "cancel");
    EXPECT_EQ(warp->skillId, 27);
    game.reset();  // its actors' windows first
    UIWindowMgr::ResetInstance();
    tal::test::ExpectTableRowsSent(f.server, "talking to the keeper");
}

// The keeper's side alone: a warp answer names where the player goes, and a
// request out of turn or for another NPC gets nothing.
TEST(PracticeKeeperTest, AnswersInTurnAndWarpsToTheNamedMap) {
    using namespace tal::practice;
    // A negative extra leaves the last byte out: talk and next requests are 2 + 4 = 6 bytes, a
    // menu answer is 7 with its row.
    auto request = [](uint16_t id, uint32_t npc, int extra = -1) {
        tal::ByteWriter w;
        w.U16(id);
        w.U32(npc);
        if (extra >= 0) w.U8(static_cast<uint8_t>(extra));
        return w.Bytes();
    };
    auto ask = [](NpcTalk& talk, const std::vector<uint8_t>& bytes) {
        return AnswerNpc(talk, kKeeper, "lanternfield", "mistvale", bytes.data(), bytes.size());
    };
    NpcTalk talk;
    EXPECT_TRUE(ask(talk, request(kNpcNextRequest, kKeeper)).packets.empty()) << "no greeting yet";
    EXPECT_TRUE(ask(talk, request(kNpcTalkRequest, 999)).packets.empty()) << "another NPC";
    EXPECT_EQ(ask(talk, request(kNpcTalkRequest, kKeeper)).packets.size(), 3u);
    // The early answer must also leave the talk where it was, because the next request right after
    // it still has to bring the menu.
    EXPECT_TRUE(ask(talk, request(kNpcMenuAnswer, kKeeper, 1)).packets.empty()) << "the menu is not shown yet";
    EXPECT_EQ(ask(talk, request(kNpcNextRequest, kKeeper)).packets.size(), 1u);
    EXPECT_EQ(ask(talk, request(kNpcMenuAnswer, kKeeper, 2)).packets.size(), 2u) << "close, then the list";

    struct Case {
        std::string name;
        std::string warpTo;
    };
    // A listed map name loses its ".gat", "Random" leads to the second of the two maps given to
    // AnswerNpc, and both "cancel" and a name not on the list yield an empty warpTo.
    const Case cases[] = {{"lanternfield.gat", "lanternfield"}, {"mistvale.gat", "mistvale"},
                          {"Random", "mistvale"}, {"cancel", ""}, {"elsewhere.gat", ""}};
    // All the rows go to the same talk, so one warp answer must not use up the list for the next.
    for (const Case& c : cases) {
        tal::ByteWriter w;
        w.U16(kNpcWarpAnswer);
        w.U16(kNpcWarpSkill);
        // "lanternfield.gat" is exactly 16 characters and fills the field with no room for a
        // closing zero, so this row also tests reading a name by its field length.
        w.FixedString(c.name, 16);
        EXPECT_EQ(ask(talk, w.Bytes()).warpTo, c.warpTo) << c.name;
    }
    // A full answer is 2 + 2 + 16 = 20 bytes; this one stops halfway through the two-byte skill,
    // before any name.
    const std::vector<uint8_t> cut = {0x1B, 0x01, 27};
    EXPECT_EQ(ask(talk, cut).warpTo, "") << "a cut answer";
}

}  // namespace npc_session_test
