// Item and skill slots: what a drop takes and redraws, the drag always
// ended, the double click, the tips, the description windows and the
// pictures the slots draw.
#include "ui/controls/UIBasicItemCtrl.h"

#include "3dlib/CDCBitmap.h"
#include "ControlTestSupport.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/ItemTablesState.h"
#include "script/MainLuaMgr.h"
#include "support/CanvasPixels.h"
#include "support/ChromeFixtures.h"
#include "support/ImageWriters.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "ui/controls/ModeBalloonHost.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <memory>

namespace {

using tal::test::MsgRecorder;

// Message numbers the recording mode was sent, in order. The tests clear it before each drop, so a
// comparison with a one-element list also proves that nothing else was asked.
std::vector<int> g_modeMessages;

CMode* CurrentMode() { return GetModeMgr().GetCurMode(); }

// An index of 0 stands for an item that is not in the inventory; the tip and drawing tests rely on
// that to leave out the count.
ItemInfo Item(int index, const char* id, int type, int location, int identified, int count) {
    ItemInfo item;
    item.index = index, item.type = type, item.location = location, item.count = count;
    item.identified = static_cast<uint8_t>(identified);
    item.itemId = id;
    return item;
}

// The id and level are set after InitLevelOne so that they win over whatever it fills in.
CSkillInfo Skill(int id, int level) {
    CSkillInfo skill;
    skill.InitLevelOne();
    skill.m_id = id;
    skill.m_level = level;
    return skill;
}

// One index field serves both kinds of drag: an inventory index for items and the skill id for
// skills. Drag(28, 0, 1, 3) is therefore skill 28 dragged at level 3.
UIDragRecord Drag(int index, int identified, int isSkill, int level = 0) {
    UIDragRecord drag;
    drag.sourceKind = UIDragRecord::kInventory;
    drag.itemIndex = index;
    drag.identified = static_cast<uint8_t>(identified);
    drag.isSkill = static_cast<uint8_t>(isSkill);
    drag.skillLevel = level;
    return drag;
}

using tal::test::Rgb;

// The leftmost column holding a pixel of the colour; -1 for none.
int LeftmostOf(const UIWindow& w, uint32_t rgb) {
    // Columns form the outer loop, so the first match is the leftmost one even when a higher row
    // holds the colour further right.
    for (int x = 0; x < w.width; ++x)
        for (int y = 0; y < w.height; ++y)
            if (Rgb(w, x, y) == rgb) return x;
    return -1;
}

// Slots read the inventory, skill lists, item table and Lua manager from global state, so the
// fixture fills these before each test and empties them again afterwards. Inventory index 5 is an
// identified armour piece of type 4 with count 3, index 6 a weapon of type 1, and index 7 an
// unidentified piece.
class SlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIWindowMgr::ResetInstance();
        CResMgr::GetInstance().UnloadAll();
        ItemTables() = ItemTablesState();
        ITEM_DESC& desc = ItemTables().items[1201];
        desc.identifiedName = "Frostleaf Mantle";
        desc.identifiedResName = "frostleaf";
        CGameState& state = GetGameState();
        state.ClearInventory();
        state.AddInventoryItem(Item(5, "1201", 4, 0x10, 1, 3), false);
        state.AddInventoryItem(Item(6, "1201", 1, 0x02, 1, 1), false);
        state.AddInventoryItem(Item(7, "1201", 4, 0x10, 0, 1), false);
        state.m_skillLists = {};
        // Levels 5 and 2 differ from the levels the tests put into slots and drags, which shows
        // whether a result came from the player's record or from elsewhere.
        state.m_skillLists.playerSkills.m_skills.push_back(Skill(28, 5));
        state.m_skillLists.playerSkills.m_skills.push_back(Skill(2039, 2));
        lua.Init();
        SetMainLuaMgr(&lua);
        ASSERT_EQ(luaL_dostring(lua.GetState(),
                                "function GetSkillName(id) return 'Skill' .. id end\n"
                                "function GetSkillIdName(id) return 'skill_' .. id end\n"
                                "function GetLevelUseSpAmount(id, lv) return lv * 10 end"),
                  0);
        g_modeMessages.clear();
        parent.Create(200, 200);
    }
    void TearDown() override {
        parent.DeleteAllChildren();
        // The global pointer refers to a member of this fixture, so it must be cleared before the
        // fixture is destroyed or it would dangle.
        SetMainLuaMgr(nullptr);
        CGameState& state = GetGameState();
        state.ClearInventory();
        state.m_skillLists = {};
        ItemTables() = ItemTablesState();
        CResMgr::GetInstance().UnloadAll();
        // Takes back the window classes that the description test registers, so that later tests
        // do not get its recorders.
        UIWindowMgr::RegisterWindowClass(12, nullptr);
        UIWindowMgr::RegisterWindowClass(UIBasicSkillCtrl::kDescribeWindowId, nullptr);
        UIWindowMgr::ResetInstance();
    }
    // The body runs while the recording mode is the current game mode, which
    // keeps its requests.
    void InMode(std::function<void()> body) {
        tal::test::RunInGameMode(std::move(body), [](int msg, intptr_t, intptr_t) {
            g_modeMessages.push_back(msg);
            return 0;
        });
    }
    // The slot gets a fixed place at (40, 50), which the tip and description tests use in their
    // expected positions. Both dirty marks are cleared after AddChild, so a mark seen later comes
    // from the action under test and not from the setup.
    template <class Slot>
    Slot* AddSlot() {
        auto* slot = new Slot;
        slot->Create(32, 32);
        slot->Move(40, 50);
        parent.AddChild(slot);
        parent.dirty = 0;
        slot->dirty = 0;
        return slot;
    }

    CLuaMgr lua;
    MsgRecorder parent;
};

TEST_F(SlotTest, ItemSlotTakesTheDropThatMatchesAndRedrawsWhenTheFiltersPass) {
    const UIDragRecord armour = Drag(5, 1, 0);
    // Each row drops one drag on a fresh slot. A null drag means that the row takes the next entry
    // of the substitutes list. The two outcomes are separate: a drop whose filter fails still
    // stores the item, but does not mark the parent for redrawing.
    const struct {
        const char* what;
        const UIDragRecord* drag;
        // A filter of -1 lets everything pass. Type 22 matches the armour's type 4 and type 21 the
        // weapon's type 1, while 4 and 5 are compared exactly. Locations pass on any common bit:
        // 0x10 and 0x30 share 0x10, whereas 0x10 and 0x01 share nothing.
        int typeFilter, locationFilter, accepted;
        int takenIndex;
        bool redrawn;
    } cases[] = {
        {"any item", &armour, -1, -1, 1, 5, true},
        {"armour group", &armour, 22, -1, 1, 5, true},
        {"weapon group: stored, not shown", &armour, 21, -1, 1, 5, false},
        {"other group", &armour, 23, -1, 1, 5, false},
        {"exactly type 4", &armour, 4, -1, 1, 5, true},
        {"exactly type 5", &armour, 5, -1, 1, 5, false},
        {"location shares a bit", &armour, -1, 0x30, 1, 5, true},
        {"location shares none", &armour, -1, 0x01, 1, 5, false},
        {"the weapon on the weapon group", nullptr, 21, -1, 1, 6, true},
        {"identified state refused", &armour, -1, -1, 0, 0, false},
        {"unknown inventory index", nullptr, -1, -1, 1, 0, false},
        {"a skill drag", nullptr, -1, -1, 0, 0, false},
        {"no drag record", nullptr, -1, -1, 1, 0, false},
    };
    // These four must stay in the order of the rows with a null drag: weapon, unknown index,
    // skill, no record.
    const UIDragRecord weapon = Drag(6, 1, 0), unknown = Drag(99, 1, 0), skill = Drag(28, 0, 1, 3);
    const UIDragRecord* substitutes[] = {&weapon, &unknown, &skill, nullptr};
    int substitute = 0;
    for (const auto& c : cases) {
        // The counter moves only on rows without a drag of their own, so inserting such a row
        // needs a new substitute at the same position.
        const UIDragRecord* drag = c.drag ? c.drag : substitutes[substitute++];
        auto* slot = AddSlot<UIBasicItemCtrl>();
        slot->typeFilter = c.typeFilter;
        slot->locationFilter = c.locationFilter;
        slot->acceptedIdentified = c.accepted;
        g_modeMessages.clear();
        // The cast only satisfies the parameter type; the same constant armour record serves many
        // rows, so a drop must leave it as it was.
        InMode([&] { slot->DragAndDrop(3, 3, const_cast<UIDragRecord*>(drag)); });
        EXPECT_EQ(slot->item.index, c.takenIndex) << c.what;
        EXPECT_EQ(parent.dirty, c.redrawn ? 1 : 0) << c.what;
        // One message 18 is expected even for refused drops and for a missing record.
        EXPECT_EQ(g_modeMessages, std::vector<int>{18}) << c.what << ": the drop always ends the drag";
        parent.RemoveChild(slot, 1);
    }
}

TEST_F(SlotTest, SkillSlotTakesKnownSkillsOnly) {
    const struct {
        const char* what;
        UIDragRecord drag;
        // The slot takes the dragged level 3 although the player's record of skill 28 says 5. A
        // refused drop leaves the values of a new slot, id -1 and level 0.
        int skillId, level;
        bool redrawn;
    } cases[] = {
        {"known skill with its dragged level", Drag(28, 0, 1, 3), 28, 3, true},
        {"unknown skill", Drag(29, 0, 1, 3), -1, 0, false},
        {"an item drag", Drag(5, 1, 0), -1, 0, false},
    };
    for (const auto& c : cases) {
        auto* slot = AddSlot<UIBasicSkillCtrl>();
        g_modeMessages.clear();
        // The table is constant and DragAndDrop takes a pointer it could write through, so each
        // case works on its own copy.
        UIDragRecord drag = c.drag;
        InMode([&] { slot->DragAndDrop(0, 0, &drag); });
        EXPECT_EQ(slot->skillId, c.skillId) << c.what;
        EXPECT_EQ(slot->level, c.level) << c.what;
        EXPECT_EQ(parent.dirty, c.redrawn ? 1 : 0) << c.what;
        EXPECT_EQ(g_modeMessages, std::vector<int>{18}) << c.what;
        parent.RemoveChild(slot, 1);
    }
    // Outside the game mode there is no drag to end: nothing is asked.
    auto* slot = AddSlot<UIBasicSkillCtrl>();
    g_modeMessages.clear();
    UIDragRecord drag = Drag(28, 0, 1, 2);
    slot->DragAndDrop(0, 0, &drag);
    EXPECT_EQ(slot->skillId, 28);
    EXPECT_TRUE(g_modeMessages.empty());
}

TEST_F(SlotTest, DoubleClickEmptiesBothSlots) {
    auto* item = AddSlot<UIBasicItemCtrl>();
    item->item = Item(5, "1201", 4, 0x10, 1, 3);
    item->OnLBtnDblClk(1, 1);
    EXPECT_EQ(item->item.GetItemId(), 0);
    EXPECT_EQ(item->item.index, 0);
    EXPECT_EQ(parent.dirty, 1);

    // AddSlot resets the parent's dirty mark, so the second check of it belongs to the skill slot
    // alone.
    auto* skill = AddSlot<UIBasicSkillCtrl>();
    skill->skillId = 28;
    skill->OnLBtnDblClk(1, 1);
    EXPECT_EQ(skill->skillId, -1);
    EXPECT_EQ(parent.dirty, 1);

    // A slot of its own redraws alone.
    UIBasicSkillCtrl alone;
    alone.Create(32, 32);
    alone.skillId = 28;
    alone.dirty = 0;
    alone.OnLBtnDblClk(0, 0);
    EXPECT_EQ(alone.dirty, 1);
}

TEST_F(SlotTest, TipsForEveryKindOfContent) {
    auto* slot = AddSlot<UIBasicItemCtrl>();
    slot->toolTip = "Drop a mantle here";
    ItemInfo withOptions = Item(5, "1201", 4, 0x10, 1, 3);
    withOptions.optionCount = 2;
    const struct {
        const char* what;
        ItemInfo item;
        // The count follows the name only for an item with an inventory index: index 0 shows the
        // bare name despite its count of 3. An empty slot falls back to its own tool tip.
        std::string tip;
    } cases[] = {
        {"inventory item", Item(5, "1201", 4, 0x10, 1, 3), "Frostleaf Mantle : 3 \xB0\xB3"},
        {"with random options", withOptions, "Frostleaf Mantle [2\xBF\xC9\xBC\xC7] : 3 \xB0\xB3"},
        {"outside the inventory", Item(0, "1201", 4, 0x10, 1, 3), "Frostleaf Mantle"},
        {"empty slot", ItemInfo(), "Drop a mantle here"},
    };
    for (const auto& c : cases) {
        slot->item = c.item;
        EXPECT_EQ(slot->TipText(), c.tip) << c.what;
    }
    // The host is a local object installed globally, so it has to be uninstalled before this test
    // returns.
    tal::ui::ModeBalloonHost balloons;
    tal::SetBalloonHost(&balloons);
    UIWindowMgr::GetInstance().SetScreenSize(640, 480);
    InMode([&] {
        slot->item = Item(5, "1201", 4, 0x10, 1, 3);
        slot->OnMouseHover(2, 2);
        const UITransBalloonText* shown = tal::ui::ModeBalloonHost::Find(CurrentMode()->m_balloonWnd);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->lines, std::vector<std::string>{"Frostleaf Mantle : 3 \xB0\xB3"});
        // The balloon stands at the slot's corner (40, 50), not at the pointer, which would be
        // (42, 52).
        EXPECT_EQ(shown->x, 40);
        EXPECT_EQ(shown->y, 50);
        // The first balloon is hidden here, so that a window id of 0 after the second hover can
        // only mean that no new one was made.
        CurrentMode()->HideBalloonText();
        slot->item.Clear();
        slot->toolTip.clear();
        slot->OnMouseHover(2, 2);
        EXPECT_EQ(CurrentMode()->m_balloonWnd, 0) << "an empty tip shows nothing";
    });
    tal::SetBalloonHost(nullptr);

    UIBasicSkillCtrl skill;
    EXPECT_EQ(skill.TipText(), "");
    skill.skillId = 28;
    skill.level = 1;
    // Record level 5 times ten gives 50; the slot's own level 1 would have given 10.
    EXPECT_EQ(skill.TipText(), "Skill28 Use Lv 5 (Sp : 50)") << "the record's level, not the slot's";
    skill.skillId = 2039;
    // Skill 2039 shows its cost as a percentage: record level 2 gives 20%.
    EXPECT_EQ(skill.TipText(), "Skill2039 Use Lv 2 (Sp : 20%)");
    skill.skillId = 31;
    EXPECT_EQ(skill.TipText(), "") << "a skill the player does not have";
}

TEST_F(SlotTest, RightButtonOpensTheDescriptions) {
    // Recorders take the place of both description windows, so the test can read the messages that
    // fill them.
    UIWindowMgr::RegisterWindowClass(12, [] { return static_cast<UIWindow*>(new MsgRecorder); });
    UIWindowMgr::RegisterWindowClass(UIBasicSkillCtrl::kDescribeWindowId,
                                     [] { return static_cast<UIWindow*>(new MsgRecorder); });
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();

    auto* item = AddSlot<UIBasicItemCtrl>();
    item->OnRBtnDown(1, 1);
    EXPECT_EQ(mgr.GetWindow(12), nullptr) << "an empty slot describes nothing";
    item->item = Item(5, "1201", 4, 0x10, 1, 3);
    item->OnRBtnDown(1, 1);
    auto* described = dynamic_cast<MsgRecorder*>(mgr.GetWindow(12));
    ASSERT_NE(described, nullptr);
    ASSERT_FALSE(described->sent.empty());
    EXPECT_EQ(described->sent.back().msg, 24);
    // The message carries the item as an address, so it is read back while the slot and its item
    // still exist.
    EXPECT_EQ(reinterpret_cast<const ItemInfo*>(described->sent.back().a)->index, 5);

    auto* skill = AddSlot<UIBasicSkillCtrl>();
    skill->OnRBtnDown(3, 4);
    EXPECT_EQ(mgr.GetWindow(UIBasicSkillCtrl::kDescribeWindowId), nullptr);
    skill->skillId = 28;
    skill->OnRBtnDown(3, 4);
    auto* describe = dynamic_cast<MsgRecorder*>(mgr.GetWindow(UIBasicSkillCtrl::kDescribeWindowId));
    ASSERT_NE(describe, nullptr);
    ASSERT_FALSE(describe->sent.empty());
    EXPECT_EQ(describe->sent.back().msg, UIBasicSkillCtrl::kMsgShowSkill);
    EXPECT_EQ(describe->sent.back().a, 28);
    // The window opens at the slot's corner plus the click, and 24 further right: 40 + 3 + 24 = 67
    // across and 50 + 4 = 54 down.
    EXPECT_EQ(describe->x, 40 + 3 + 24);
    EXPECT_EQ(describe->y, 50 + 4);
}

// Adds real picture files to the slot fixture. Each frame has a colour of its own, so a single
// sampled pixel tells which picture was drawn.
class SlotDrawTest : public SlotTest {
protected:
    void SetUp() override {
        // The base setup comes first because it unloads all resources; the pictures written
        // afterwards are then the ones that get loaded.
        SlotTest::SetUp();
        const std::string ui = std::string("data/texture/") + tal::test::kUiDiskFolder;
        // Frames of one colour each and a 24 x 24 icon with a keyed corner.
        dir.Write(ui + "basic_interface/itemwin_mid.bmp",
                  tal::test::WriteBmp24(32, 32, std::vector<uint32_t>(32 * 32, 0xFF203040)));
        dir.Write(ui + "ExMacro/no_item.bmp",
                  tal::test::WriteBmp24(32, 32, std::vector<uint32_t>(32 * 32, 0xFF402020)));
        dir.Write(ui + "basic_interface/no_skill.bmp",
                  tal::test::WriteBmp24(32, 32, std::vector<uint32_t>(32 * 32, 0xFF204020)));
        std::vector<uint32_t> icon(24 * 24, 0xFF808000);
        // The first pixel holds the key colour and must let the frame behind it show through.
        icon[0] = 0xFFFF00FF;
        dir.Write(ui + "item/frostleaf.bmp", tal::test::WriteBmp24(24, 24, icon));
        dir.Write(ui + "item/skill_28.bmp", tal::test::WriteBmp24(24, 24, icon));
    }
    tal::test::TempDir dir{true};
};

TEST_F(SlotDrawTest, ItemSlotFrameIconAndCount) {
    UIBasicItemCtrl slot;
    slot.Create(64, 40);
    slot.OnDraw();
    EXPECT_EQ(Rgb(slot, 10, 10), 0x203040u) << "the empty slot's frame";

    // The 24 x 24 icon at (4, 0) covers columns 4 to 27 and rows 0 to 23. So (10, 10) samples the
    // icon, (30, 30) the frame beside it, and (4, 0) the keyed corner.
    slot.item = Item(0, "1201", 4, 0x10, 1, 3);
    slot.OnDraw();
    EXPECT_EQ(Rgb(slot, 30, 30), 0x402020u) << "an item outside the inventory";
    EXPECT_EQ(Rgb(slot, 10, 10), 0x808000u) << "its icon at (4, 0)";
    EXPECT_EQ(Rgb(slot, 4, 0), 0x402020u) << "keyed corner";
    // None of the pictures contains the colour 0, so a pixel of that colour marks the number.
    EXPECT_EQ(LeftmostOf(slot, 0), -1) << "no count without an inventory index";

    slot.item = Item(5, "1201", 4, 0x10, 1, 999);
    slot.OnDraw();
    EXPECT_EQ(Rgb(slot, 30, 30), 0x203040u);
    const int small = LeftmostOf(slot, 0);
    slot.item.count = 1000;
    slot.OnDraw();
    const int large = LeftmostOf(slot, 0);
    ASSERT_GE(small, 0);
    ASSERT_GE(large, 0);
    // The tolerance is there because the leading digits differ, 9 against 1, and their ink need
    // not begin at the same offset.
    EXPECT_NEAR(small - large, 14, 2) << "counts below 1000 stand 14 pixels further right";
}

TEST_F(SlotDrawTest, SkillSlotIconAndLevel) {
    UIBasicSkillCtrl slot;
    slot.Create(32, 32);
    slot.OnDraw();
    EXPECT_EQ(Rgb(slot, 28, 28), 0x204020u) << "the empty slot";

    slot.skillId = 28;
    slot.OnDraw();
    EXPECT_EQ(Rgb(slot, 10, 10), 0x808000u) << "the skill's icon by its identifier name";
    EXPECT_GE(LeftmostOf(slot, 0), 20) << "the record's level 5, right-aligned";

    // The front record is skill 28, the first one pushed in the setup. Changing it between two
    // draws shows that the level is read anew at each draw.
    GetGameState().m_skillLists.playerSkills.m_skills.front().m_level = 0;
    slot.OnDraw();
    EXPECT_EQ(LeftmostOf(slot, 0), -1) << "a record without a level shows no number";

    slot.skillId = 31;
    slot.OnDraw();
    EXPECT_EQ(Rgb(slot, 10, 10), 0x204020u) << "a skill the player does not have";
}

}  // namespace
