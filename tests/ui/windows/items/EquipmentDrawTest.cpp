// The equipment preview beside the equipment window with its swap panel
// open and filled, drawn on the real device from the sample pictures and
// characters.
#include "CharacterSprites.h"
#include "SampleEquipAssets.h"
#include "SampleEquipmentWindowAssets.h"
#include "SampleInterface.h"
#include "actor/CPlayer.h"
#include "actor/CharacterPreviewDrawer.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "support/ChromeFixtures.h"
#include "support/FakeWorldHost.h"
#include "support/GoldenImage.h"
#include "support/ImageWriters.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/UIHarness.h"
#include "ui/controls/ControlKit.h"
#include "ui/controls/UIButton.h"
#include "ui/framework/CharacterPreview.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIEquipWnd.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/equipment/UIPreviewEquipWnd.h"
#include "ui/windows/items/equipment/UISwapEquipmentWnd.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace equipment_draw_test {

// Only the ids listed here get a text of their own from this test; a caption the windows draw
// under another id would need a further pair here.
std::string EquipmentDrawMessages() {
    return tal::test::MessageTableText({{104, "Equipment"}, {1805, "Gear"}, {2419, "Costume"}, {2685, "Titles"},
                                        {1362, "Show others"}, {2986, "Sets"}, {2960, "Trying it on"},
                                        {2975, "Reset"}, {3110, "Swap set"}, {3111, "Swap"}, {218, "Close"}});
}

// A 24 x 24 icon: a dark frame around a plain face.
std::vector<uint8_t> EquipmentIcon(uint32_t face) {
    // One 32-bit pixel for each place, row after row, so (x, y) is at y * 24 + x: the frame's
    // right end in the second row, (23, 1), is element 47.
    std::vector<uint32_t> px(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            px[static_cast<size_t>(y * 24 + x)] =
                0xFF000000 | (x == 0 || y == 0 || x == 23 || y == 23 ? 0x303030 : face);
    return tal::test::WriteBmp24(24, 24, px);
}

// Makes one identified piece of gear. The view goes into lookId, and the item id is set through
// SetItemId rather than by assigning the field.
ItemInfo Worn(int32_t index, int32_t itemId, int32_t location, int32_t view, int32_t type) {
    ItemInfo item;
    item.index = index;
    item.count = 1;
    item.identified = 1;
    item.type = type;
    // Location and wearState get the same bits, so the item counts as worn in just the place it
    // fits. The test uses this for the bag items as well.
    item.location = item.wearState = location;
    item.lookId = view;
    item.SetItemId(itemId);
    return item;
}

// Brings up the real window classes, sample files, item names and character script, and takes all
// this global state down again after the test.
class EquipmentDrawTest : public tal::test::UIHarnessTest {
protected:
    EquipmentDrawTest() : UIHarnessTest(1024, 768) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // set-up would go on with a half-built harness.
        if (HasFatalFailure()) return;
        tal::ui::InstallControlKit();
        RegisterEquipWindows();
        RegisterItemFamilyWindows();
        std::map<std::string, std::vector<uint8_t>> files;
        tal::tools::AddSampleInterface(files);
        tal::tools::AddSampleEquipAssets(files);
        tal::tools::AddSampleEquipmentWindowAssets(files);
        for (const auto& [name, bytes] : files) dir.Write(name, bytes);
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
        tal::test::WriteChromeFixtures(dir);
        dir.Write("data/msgStringTable.txt", EquipmentDrawMessages());
        LoadMsgStringTable(0);
        const std::string icons = std::string("data/texture/") + tal::test::kUiDiskFolder + "item/";
        const struct {
            int32_t id;
            const char* res;
            const char* name;
            uint32_t face;
        } items[] = {{2205, "frost_cap_icon", "Frost Cap", 0x40A0C0},
                     {2231, "heron_plume_icon", "Heron Plume", 0xE0E0F0},
                     {1201, "mirel_blade_icon", "Mirel Blade", 0xB0B0C8},
                     {1231, "fen_sabre_icon", "Fen Sabre", 0x90C0A0},
                     {2501, "reed_mantle_icon", "Reed Mantle", 0x6A8C40}};
        // The res name is used twice, as the file name of the picture and as the item's resource
        // name. The two must agree for the icon to be found.
        for (const auto& i : items) {
            dir.Write(icons + i.res + ".bmp", EquipmentIcon(i.face));
            ItemTables().items[i.id].identifiedResName = i.res;
            ItemTables().items[i.id].identifiedName = i.name;
        }
        CGameState& game = GetGameState();
        game.m_luaMgr = std::make_unique<CLuaMgr>();
        game.m_luaMgr->Init();
        // luaL_dostring gives 0 on success. On a script error the assertion leaves SetUp at once,
        // so the job names and the preview drawer are not set up.
        ASSERT_EQ(luaL_dostring(game.m_luaMgr->GetState(), tal::tools::CharacterScript()), 0);
        game.BuildJobNameTableKR();
        game.BuildJobNameTable();
        InstallCharacterPreviewDrawer();
        // Drops whatever was cached before the sample files were written, so that the windows load
        // their pictures anew.
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
    }
    void TearDown() override {
        // The windows go first, while the world, the host and the preview drawer they may use
        // still exist. The host was made from the world's raw pointer, so it goes before the
        // world.
        UIWindowMgr::ResetInstance();
        host.reset();
        world.reset();
        tal::ui::SetCharacterPreviewDrawer(nullptr);
        // The flag, the equipment sets and the looks are global and would otherwise carry over
        // into the next test.
        UIEquipWnd::SetPanelFlag() = false;
        CGameState& state = GetGameState();
        state.ClearInventoryAndEquip();
        state.ClearEquipSet5();
        state.m_tenSlotSets = {};
        state.m_looks.own = {};
        state.CloseLuaMgr();
        // The same five ids that SetUp added; an item added there has to be added here too.
        for (int32_t id : {2205, 2231, 1201, 1231, 2501}) ItemTables().items.erase(id);
        LoadMsgStringTable(0);
        tal::ui::PurgeUiBitmaps();
        CResMgr::GetInstance().UnloadAll();
        tal::ui::UninstallControlKit();
        UIHarnessTest::TearDown();
    }
    tal::test::TempDir dir{true};
    std::unique_ptr<CWorld> world;
    // Declared after the world, so it is also destroyed before it if TearDown never gets to reset
    // the two.
    std::unique_ptr<tal::test::FakeWorldHost> host;
};

TEST_F(EquipmentDrawTest, ThePreviewBesideAFilledSwapPanelMatchesItsGolden) {
    CGameState& state = GetGameState();
    state.m_looks.own.hairStyle = 2;
    // Worn: the cap and the blade; the set: a plume, a sabre and a mantle.
    state.m_tenSlotSets.equipment[8] = Worn(4, 2205, 0x0100, 5, 5);
    // The slot number is the bit number of the location: 0x0002 is 1 << 1 and goes to slot 1, as
    // the cap's 0x0100 is 1 << 8 and goes to slot 8.
    state.m_tenSlotSets.equipment[1] = Worn(3, 1201, 0x0002, 0, 4);
    state.m_itemLists.inventory = {Worn(6, 2231, 0x0100, 5, 5), Worn(7, 1231, 0x0002, 0, 4),
                                   Worn(8, 2501, 0x0004, 0, 5)};
    // The set is filled from the bag by inventory index, so the three pieces must be in the
    // inventory list before this loop. The indexes 6 to 8 stay clear of 3 and 4, which the worn
    // pieces use.
    for (int32_t index : {6, 7, 8}) {
        ItemInfo item;
        state.GetInventoryItemByIndex(item, index);
        item.wearState = item.location;
        state.SetEquipSet5Item(item);
    }
    world = std::make_unique<CWorld>();
    host = std::make_unique<tal::test::FakeWorldHost>(world.get());
    auto* player = new CPlayer;
    world->AddObject(player);
    world->player = player;
    player->headStyle = 2;
    player->headTop = 5;
    // An assertion that fails in here leaves only the lambda; the golden comparison after Play
    // still runs.
    Play([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* equip = dynamic_cast<UIEquipWnd*>(windows.MakeWindow(UIEquipWnd::kWindowId));
        ASSERT_NE(equip, nullptr);
        equip->Move(30, 30);
        // Message 6 with the button's id stands for a press of the set button, and the next check
        // shows that the swap panel came of it.
        equip->SendMsg(equip->setButton, 6, UIEquipWnd::kSetButtonId);
        ASSERT_NE(dynamic_cast<UISwapEquipmentWnd*>(equip->setPanel), nullptr);
        auto* preview = dynamic_cast<UIPreviewEquipWnd*>(windows.MakeWindow(UIPreviewEquipWnd::kWindowId));
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->HasRenderer());
        preview->Move(340, 30);
        ItemInfo plume;
        state.GetInventoryItemByIndex(plume, 6);
        plume.lookId = 5;
        // The item travels as an address packed into an integer, so plume has to stay alive until
        // the call returns. The preview is turned only after it has been given the plume.
        preview->SendMsg(nullptr, 23, reinterpret_cast<intptr_t>(&plume));
        preview->SendMsg(nullptr, 6, UIPreviewEquipWnd::kRotateLeftId);
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "items_equipment", 8, 600));
}

}  // namespace equipment_draw_test
