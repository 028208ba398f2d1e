// The styling shop against the practice server: the stylist's click opens
// window 281, a hair colour bought through the shop's purchase request
// changes the character's look and florin, and a costume the florin does
// not cover is refused with the look kept.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeStylist.h"
#include "SampleStylingAssets.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "script/CLuaMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/styling/StylingCatalogue.h"
#include "ui/windows/items/styling/UIBasicStylingWnd.h"
#include "ui/windows/items/styling/UIDisplayCharacter.h"
#include "ui/windows/items/styling/UIShowInfoWnd.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace styling_session_test {

using tal::test::GameModeSession;

// Visits the stylist twice, once to buy and once to be refused. Sample Lua tables fill the
// catalogue, which must be set before the shop opens. On the first visit the shop's panel builds
// the purchase and the test sends it over the game's own connection; the replies then change the
// look, the florin and the window. On the second visit a purchase written by hand is sent, and
// look, florin and shop must all stay as they were.
TEST_F(GameModeSession, AtTheStylistAHairColourIsBoughtAndACostumeRefused) {
    RegisterItemFamilyWindows();
    CLuaMgr lua;
    lua.Init();
    // The functions are run before the tables, in the order of this list.
    for (const std::string& source :
         {std::string(tal::tools::kSampleStylingFunctions), tal::tools::BuildSampleStylingTables(3)}) {
        ASSERT_EQ(luaL_dostring(lua.GetState(), source.c_str()), 0);
        // luaL_dostring leaves whatever the chunk returned on the stack, so it is emptied after
        // each one.
        lua_settop(lua.GetState(), 0);
    }
    GetStylingCatalogue().SetLua(&lua);
    struct Uninstall {
        // The catalogue keeps a pointer to the local lua. This guard is declared after it and so
        // is destroyed before it, also when an ASSERT leaves the test early.
        ~Uninstall() { GetStylingCatalogue().SetLua(nullptr); }
    } uninstall;
    CGameState& state = GetGameState();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    // The florin come from the server; waiting for the 5000 makes the later differences exact.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == 5000; }));
    const int32_t hairColour = state.m_looks.own.hairPalette;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    game->TalkToNpc(tal::practice::kStylistGid);
    ASSERT_TRUE(RunUntil(*game, [&] { return UIStylingShopWnd::Find() != nullptr; }));
    UIStylingShopWnd* shop = UIStylingShopWnd::Find();
    auto* hair = dynamic_cast<UIBasicStylingWnd*>(shop->GetPage(UIStylingShopWnd::kBasicTab));
    ASSERT_TRUE(hair && hair->panel);
    // Has to differ from the colour already worn, or the wait for the new look would pass before
    // the purchase: a 2 becomes 3, and anything else becomes 2.
    const int32_t wanted = hairColour == 2 ? 3 : 2;
    // The choice is written straight into the preview's look, in place of clicks, and the panel is
    // drawn once before it builds the purchase.
    hair->preview->look.headPaletteNum = wanted;
    hair->panel->OnDraw();
    // The connection the game mode holds carries what the shop builds.
    const std::vector<uint8_t> purchase = hair->panel->BuildPurchase();
    ASSERT_EQ(purchase.size(), 16u);
    game->GetConnection().Send(static_cast<int>(purchase.size()), purchase.data());
    const int32_t price = tal::tools::SampleStylingPrice("HeadPalette", wanted);
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_looks.own.hairPalette == wanted; }));
    ASSERT_TRUE(RunUntil(*game, [&] { return state.m_identity.money == 5000 - price; }));
    ASSERT_TRUE(RunUntil(*game, [&] {
        // The closed shop is deleted only here, so shop and hair are dead once the wait has
        // passed.
        windows.DeleteRemovedWindows();
        return UIStylingShopWnd::Find() == nullptr;
    })) << "result 0 closes the shop";

    // The second costume costs more than the florin left.
    game->TalkToNpc(tal::practice::kStylistGid);
    ASSERT_TRUE(RunUntil(*game, [&] { return UIStylingShopWnd::Find() != nullptr; }));
    // Sixteen bytes like the panel's own purchase: the id 0x0AFC with its low byte first, and the
    // costume's number 2 in the last pair.
    const std::vector<uint8_t> costume = {0xFC, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
    game->GetConnection().Send(static_cast<int>(costume.size()), costume.data());
    const std::vector<uint8_t> close = {0x48, 0x0A};
    game->GetConnection().Send(static_cast<int>(close.size()), close.data());
    // A refusal changes nothing that could be waited for, so fifty frames give a wrong change the
    // time to show itself.
    for (int i = 0; i < 50; ++i) Frame(*game);
    EXPECT_EQ(state.m_looks.own.bodyViewId2, 0);
    EXPECT_EQ(state.m_identity.money, 5000 - price);
    EXPECT_NE(UIStylingShopWnd::Find(), nullptr) << "a refusal keeps the shop";
    game.reset();
    tal::test::ExpectTableRowsSent(f.server, "the stylist Wenna Combright");
}

}  // namespace styling_session_test
