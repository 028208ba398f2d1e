// The quick slots: where a point hits, the copies rebuilt from the game
// state, drops that store a slot and send it to the server, drops that
// cannot be placed and still end the drag, drags out, use, the saved place,
// the window made from the data scripts, and one drawn frame.
#include "ui/windows/shortcut/UIQuikSlotWnd.h"

#include "3dlib/CDCBitmap.h"
#include "app/ShellHosts.h"
#include "gamestate/CCooltimerMgr.h"
#include "gamestate/CGameState.h"
#include "network/CReplayMgr.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/CSkillInfo.h"
#include "script/ItemTablesState.h"
#include "script/MainLuaMgr.h"
#include "support/CanvasPixels.h"
#include "support/GoldenImage.h"
#include "support/ImageWriters.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWndInfo.h"
#include "ui/windows/shortcut/ShortcutWindows.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quick_test {

// The inventory index of each item SetUp puts in the bag. Drags and the messages to the game mode
// name an item by this index, while a shortcut slot stores its item number, so kPotion is 5 in a
// drag and 1201 in a slot.
constexpr int kPotion = 5, kMantle = 6, kCard = 7, kUnknown = 8, kArrows = 9, kLooseArrows = 10, kBox = 11;
// Skill ids. SetUp gives kPassive type 0, which can be neither dropped on a slot nor used, and the
// other skills type 1.
constexpr int kStrike = 28, kPassive = 29, kCounted = 2036;

// One recorded message with its first two arguments. Where the first is a pointer, the recorder
// puts an index or id in its place, so that expected lists can be written as plain numbers.
struct Sent {
    int msg;
    intptr_t a, b;
    bool operator==(const Sent&) const = default;
};

// Filled by the handler in InMode and kept from one InMode call to the next. A test that loops
// over cases has to clear it before each one.
std::vector<Sent> g_sent;
int g_usedLevel = -1;  // the level a skill use (113) named

// The location is the place an item is worn, as a bit mask, and worn is the place it is worn at
// now. An item with location 0x8000 and worn 0 is ammunition carried but not in use.
ItemInfo Item(int index, const char* id, int type, int location, int identified, int count, int worn = 0) {
    ItemInfo item;
    item.index = index, item.type = type, item.location = location, item.count = count, item.wearState = worn;
    item.identified = static_cast<uint8_t>(identified);
    item.itemId = id;
    return item;
}

// InitLevelOne runs first, so that the id, type and level set after it are the ones that stand.
CSkillInfo Skill(int id, int type, int level) {
    CSkillInfo skill;
    skill.InitLevelOne();
    skill.m_id = id;
    skill.m_type = type;
    skill.m_level = level;
    return skill;
}

// Kind 1 is a skill and kind 0 an item. The third field holds the skill level and is 0 for items:
// the number carried is read from the inventory, not from the slot.
ShortcutSlot SkillSlot(uint32_t id, uint16_t level) { return {1, id, level}; }
ShortcutSlot ItemSlot(uint32_t id) { return {0, id, 0}; }

// Takes the drags the window starts.
class Drags : public tal::ui::DragHost {
public:
    // The host is registered for the life of the object, so a test declares it before the first
    // press. The destructor leaves no host at all rather than the one set earlier.
    Drags() { tal::ui::SetDragHost(this); }
    ~Drags() override { tal::ui::SetDragHost(nullptr); }
    UIDragRecord& GetDragRecord() override { return record; }
    // The record is replaced before it is filled, so nothing of an earlier drag stays in it. After
    // a skill drag, isSkill goes back to its default this way.
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) override {
        record = UIDragRecord();
        record.sourceKind = kind, record.itemIndex = item.index, record.count = count, record.setSlot = slot;
        record.identified = item.identified;
    }
    // For a skill, itemIndex carries the skill id and not an inventory index. Only isSkill tells
    // the two apart.
    void BeginDragSkill(int kind, int skillId, const std::string& name, int level, int slot) override {
        record = UIDragRecord();
        record.sourceKind = kind, record.itemIndex = skillId, record.itemName = name, record.skillLevel = level;
        record.setSlot = slot, record.isSkill = 1;
    }
    UIDragRecord record;
};

// A description window that keeps what it is told (an item by its index).
class Noted : public UIFrameWnd {
public:
    // Message 24 passes a pointer to the item. Its index is read during the call, because the item
    // need not exist any more when the test looks at the notes. The base class still gets the
    // arguments unchanged.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        notes.push_back({msg, msg == 24 ? reinterpret_cast<const ItemInfo*>(a)->index : a, b});
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<Sent> notes;
};

// The drag is marked as identified for whichever item it names, even kUnknown. When that item is
// refused, the reason must therefore come from the inventory and not from the drag.
UIDragRecord ItemDrag(int kind, int index, int slot = -1) {
    UIDragRecord drag;
    drag.sourceKind = kind, drag.itemIndex = index, drag.setSlot = slot, drag.identified = 1;
    return drag;
}

UIDragRecord SkillDrag(int kind, int skillId, int level, int slot = -1) {
    UIDragRecord drag;
    drag.sourceKind = kind, drag.itemIndex = skillId, drag.skillLevel = level, drag.setSlot = slot, drag.isSkill = 1;
    return drag;
}

// Gives each test a known bag, skill list and script set, with one quick-slot window over them.
// The tests write records into the game state, have the window rebuild its copies, then drive it
// by mouse calls or messages and compare the records and g_sent.
class QuickSlotTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        tal::InstallShellHosts();
        ItemTables() = ItemTablesState();
        ItemTables().items[1201].identifiedName = "Dewberry Tonic";
        ItemTables().items[1201].identifiedResName = "dewberry";
        ItemTables().items[1202].identifiedName = "Frostleaf Mantle";
        ItemTables().items[1205].identifiedName = "Birch Arrow";
        CGameState& state = GetGameState();
        state.ClearInventory();
        // The arguments are index, item number, type, location, identified, count and worn place.
        // Only kArrows is worn. Only kUnknown is unidentified, so a slot that holds 1204 shows
        // nothing.
        for (const ItemInfo& item :
             {Item(kPotion, "1201", 0, 0, 1, 3), Item(kMantle, "1202", 4, 0x10, 1, 1), Item(kCard, "1203", 6, 0, 1, 1),
              Item(kUnknown, "1204", 0, 0, 0, 1), Item(kArrows, "1205", 10, 0x8000, 1, 200, 0x8000),
              Item(kLooseArrows, "1206", 10, 0x8000, 1, 50), Item(kBox, "1207", 18, 0, 1, 1)})
            state.AddInventoryItem(item, false);
        state.m_skillLists = {};
        for (const CSkillInfo& skill : {Skill(kStrike, 1, 5), Skill(kPassive, 0, 3), Skill(kCounted, 1, 1),
                                        Skill(2039, 1, 2)})
            state.m_skillLists.playerSkills.m_skills.push_back(skill);
        // With a skill value of 0 a slot shows the learned level. Tests that need the level stored
        // in the slot set the value of kStrike to 1.
        state.m_skillLists.playerSkills.ResetSkillValues();
        state.m_skillShortcuts = SkillShortcutBlocks{};
        state.m_cooldowns.clear();
        // Option 4 is raised when kCounted is used by a double click, and option 5 blocks double
        // clicks. Both must start at 0, since the game state outlives a single test.
        state.SetKeyedOption(4, 0, 0);
        state.SetKeyedOption(5, 0, 0);
        lua.Init();
        SetMainLuaMgr(&lua);
        // Names and costs are computed from the arguments, so expected texts can be worked out by
        // hand: skill 28 is "Skill28", its icon name is "skill_28", and level 5 costs 5 * 10 = 50.
        ASSERT_EQ(luaL_dostring(lua.GetState(),
                                "function GetSkillName(id) return 'Skill' .. id end\n"
                                "function GetSkillIdName(id) return 'skill_' .. id end\n"
                                "function GetLevelUseSpAmount(id, lv) return lv * 10 end\n"
                                "function IsLevelUseSkill(id) return true end"),
                  0);
        g_sent.clear();
        g_usedLevel = -1;
        quick = Listed<UIQuikSlotWnd>(300, 200, 77, 34);
        // The window is not created through MakeWindow here, so its id is set by hand.
        quick->windowId = UIQuikSlotWnd::kWindowId;
    }
    void TearDown() override {
        g_replayPlaying = 0;
        CGameState& state = GetGameState();
        state.ClearInventory();
        state.m_skillLists = {};
        state.m_skillShortcuts = SkillShortcutBlocks{};
        state.m_cooldowns.clear();
        state.m_quickSlotIcons.clear();
        ItemTables() = ItemTablesState();
        // The main manager points at the member lua, which is destroyed with the fixture, so the
        // pointer has to be dropped first.
        SetMainLuaMgr(nullptr);
        tal::UninstallShellHosts();
        UITest::TearDown();
    }
    // The body runs with a game mode current that keeps what it is sent.
    void InMode(std::function<void()> body) {
        // For message 113 the first argument is a pointer to the skill. It is replaced by the
        // skill id before recording, which gives entries such as {113, 28, 9}, and the level goes
        // to g_usedLevel as well.
        tal::test::RunInGameMode(std::move(body), [](int msg, intptr_t a, intptr_t b) {
            if (msg == 113) {
                g_usedLevel = static_cast<int>(b);
                a = reinterpret_cast<const CSkillInfo*>(a)->m_id;
            }
            g_sent.push_back({msg, a, b});
            return 0;
        });
        // A test may call InMode several times, so the quit flag must not stay set from one run to
        // the next.
        ClearQuitFlag();
    }
    // Writes straight to the game state and sends nothing to the server. The rebuild message is
    // needed because the window shows its own copies, which do not follow the records by
    // themselves.
    void SetQuickRecords(ShortcutSlot first, ShortcutSlot second) {
        GetGameState().m_skillShortcuts.bar0Extra = {first, second};
        quick->SendMsg(nullptr, UIQuikSlotWnd::kMsgRebuild);
    }
    // The two quick slots are slots 36 and 37 of bar 0, the same storage as bar0Extra. Message 313
    // carries this index too, so a change of the second slot is sent as 37.
    static ShortcutSlot Record(int slot) { return GetGameState().GetShortcutSlot(0, 36 + slot); }

    CLuaMgr lua;
    UIQuikSlotWnd* quick = nullptr;
};

bool SameSlot(const ShortcutSlot& a, const ShortcutSlot& b) {
    return a.kind == b.kind && a.id == b.id && a.count == b.count;
}

TEST_F(QuickSlotTest, PointsHitTheTwoSlotsAndNothingElse) {
    // The hit areas are wider than the icons. Slot 0 takes x 0 to 30 and slot 1 x 33 to 58, while
    // GetSlotX puts the left edges of the icons at 5 and 34. Row 23 still hits and row 24 does
    // not.
    const struct {
        int x, y, slot;
    } cases[] = {
        {0, 5, 0},   {30, 5, 0},  {31, 5, -1}, {32, 5, -1}, {33, 5, 1},  {58, 0, 1},
        {59, 5, -1}, {60, 5, -1}, {10, 23, 0}, {10, 24, -1}, {76, 5, -1}, {200, 5, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(quick->HitTestSlot(c.x, c.y), c.slot) << c.x << "," << c.y;
    EXPECT_EQ(UIQuikSlotWnd::GetSlotX(0), 5);
    EXPECT_EQ(UIQuikSlotWnd::GetSlotX(1), 34);
    EXPECT_EQ(UIQuikSlotWnd::GetSlotX(2), -1);
    EXPECT_EQ(UIQuikSlotWnd::GetSlotX(-1), -1);
}

// The record is what the player stored and the copy is what the window shows. With level 2 stored
// and 5 learned, value 0 gives a copy at level 5 and value 1 keeps 2. What the player lacks gives
// an empty copy.
TEST_F(QuickSlotTest, TheCopiesShowWhatThePlayerHas) {
    const struct {
        const char* what;
        ShortcutSlot record;
        int skillValue;
        ShortcutSlot copy;
    } cases[] = {
        {"a skill takes its learned level", SkillSlot(kStrike, 2), 0, SkillSlot(kStrike, 5)},
        {"a chosen level is kept", SkillSlot(kStrike, 2), 1, SkillSlot(kStrike, 2)},
        {"a skill the player lacks", SkillSlot(77, 2), 0, {}},
        {"an item in the inventory", ItemSlot(1201), 0, ItemSlot(1201)},
        {"an item only unidentified", ItemSlot(1204), 0, {}},
        {"an item not carried", ItemSlot(1299), 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The value has to be set before the records, because the copies are worked out during the
        // rebuild that SetQuickRecords asks for.
        GetGameState().m_skillLists.playerSkills.SetSkillValue(kStrike, c.skillValue);
        SetQuickRecords({}, c.record);
        EXPECT_TRUE(SameSlot(quick->GetCopy(1), c.copy));
        EXPECT_TRUE(SameSlot(quick->GetCopy(0), {}));
    }
}

TEST_F(QuickSlotTest, TheShortcutListArrivingRefreshesTheCopies) {
    SetQuickRecords({}, {});
    // Written past SetQuickRecords on purpose, so no rebuild message goes out and the copies stay
    // empty until the list message.
    GetGameState().m_skillShortcuts.bar0Extra = {ItemSlot(1201), SkillSlot(kStrike, 3)};
    EXPECT_EQ(quick->GetCopy(0).id, 0u) << "not before it is told";
    quick->SendMsg(nullptr, UIQuikSlotWnd::kMsgListArrived);
    EXPECT_TRUE(SameSlot(quick->GetCopy(0), ItemSlot(1201)));
    EXPECT_TRUE(SameSlot(quick->GetCopy(1), SkillSlot(kStrike, 5)));
}

TEST_F(QuickSlotTest, DropsOnASlotStoreItAndSendItsIndex) {
    InMode([this] {
        UIDragRecord fromList = SkillDrag(8, kStrike, 4);
        quick->DragAndDrop(40, 10, &fromList);
        EXPECT_TRUE(SameSlot(Record(1), SkillSlot(kStrike, 4)));
        EXPECT_EQ(quick->GetCopy(1).id, static_cast<uint32_t>(kStrike));

        // The same skill at the same level on the other slot leaves the first.
        quick->DragAndDrop(10, 10, &fromList);
        EXPECT_TRUE(SameSlot(Record(0), SkillSlot(kStrike, 4)));
        EXPECT_TRUE(SameSlot(Record(1), {}));

        // An item dragged off the shortcut bar lands here as from the inventory.
        UIDragRecord tonic = ItemDrag(7, kPotion);
        quick->DragAndDrop(40, 10, &tonic);
        EXPECT_TRUE(SameSlot(Record(1), ItemSlot(1201)));
        UIDragRecord mantle = ItemDrag(UIDragRecord::kInventory, kMantle);
        quick->DragAndDrop(10, 10, &mantle);
        EXPECT_TRUE(SameSlot(Record(0), ItemSlot(1202)));
    });
    // Each drop ends with 18, and each changed slot sends 313 with 36 plus its number. The second
    // drop moves the skill from slot 1 to slot 0, so it sends two: 37 for the slot emptied, then
    // 36 for the slot filled.
    EXPECT_EQ(g_sent, (std::vector<Sent>{{313, 37, 0},
                                         {18, 0, 0},
                                         {313, 37, 0},
                                         {313, 36, 0},
                                         {18, 0, 0},
                                         {313, 37, 0},
                                         {18, 0, 0},
                                         {313, 36, 0},
                                         {18, 0, 0}}));
}

TEST_F(QuickSlotTest, ADropThatCannotBePlacedStillEndsTheDrag) {
    // Each case is refused for one reason. The last one is let go beside the slots like a skill
    // dragged out of its slot, which would empty it, but it names source slot 7, which does not
    // exist, so nothing is emptied.
    const struct {
        const char* what;
        UIDragRecord drag;
        int x, y;
    } cases[] = {
        {"an item from storage", ItemDrag(6, kPotion), 10, 10},
        {"an unidentified item", ItemDrag(UIDragRecord::kInventory, kUnknown), 10, 10},
        {"a card", ItemDrag(UIDragRecord::kInventory, kCard), 10, 10},
        {"an item no longer carried", ItemDrag(UIDragRecord::kInventory, 99), 10, 10},
        {"an item beside the slots", ItemDrag(UIDragRecord::kInventory, kPotion), 65, 10},
        {"a passive skill", SkillDrag(8, kPassive, 3), 10, 10},
        {"a skill the player lacks", SkillDrag(8, 77, 1), 40, 10},
        {"a skill from elsewhere beside the slots", SkillDrag(8, kStrike, 5), 31, 10},
        {"a skill below the slots", SkillDrag(UIQuikSlotWnd::kDragSource, kStrike, 5, 7), 10, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_sent.clear();
        // Slot 0 is filled beforehand, so that a drop which wrongly stored or cleared something
        // would show in the record as well as in the messages.
        SetQuickRecords(ItemSlot(1206), {});
        InMode([&] {
            // DragAndDrop takes a pointer to a record that can be changed, while the table is
            // const, so each case hands over a copy.
            UIDragRecord drag = c.drag;
            quick->DragAndDrop(c.x, c.y, &drag);
        });
        EXPECT_EQ(g_sent, (std::vector<Sent>{{18, 0, 0}}));
        EXPECT_TRUE(SameSlot(Record(0), ItemSlot(1206)));
        EXPECT_TRUE(SameSlot(Record(1), {}));
    }
    // A drop without any record still has to send 18, or the drag would never end.
    g_sent.clear();
    InMode([this] { quick->DragAndDrop(10, 10, nullptr); });
    EXPECT_EQ(g_sent, (std::vector<Sent>{{18, 0, 0}}));
}

TEST_F(QuickSlotTest, DragsStartFromFilledSlotsOnly) {
    Drags drags;
    SetQuickRecords(SkillSlot(kStrike, 2), ItemSlot(1201));
    GetGameState().m_skillLists.playerSkills.SetSkillValue(kStrike, 1);
    // The first rebuild ran with skill value 0 and made the copy show level 5. Now that the value
    // is 1, a second rebuild brings back the stored level 2, which the drag must carry.
    quick->SendMsg(nullptr, UIQuikSlotWnd::kMsgRebuild);

    quick->OnLBtnDown(10, 10);
    // A reference to the host's record, so after each later press it shows the newest drag.
    const UIDragRecord& d = drags.record;
    EXPECT_EQ(d.sourceKind, UIQuikSlotWnd::kDragSource);
    EXPECT_EQ(d.isSkill, 1);
    EXPECT_EQ(d.itemIndex, kStrike);
    EXPECT_EQ(d.itemName, "Skill28");
    EXPECT_EQ(d.skillLevel, 2);
    EXPECT_EQ(d.setSlot, 0);

    quick->OnLBtnDown(40, 10);
    EXPECT_EQ(d.sourceKind, UIQuikSlotWnd::kDragSource);
    EXPECT_EQ(d.isSkill, 0);
    EXPECT_EQ(d.itemIndex, kPotion);
    // The count is the number carried in the inventory, since the slot itself stores 0 for an
    // item.
    EXPECT_EQ(d.count, 3);
    // Unlike a skill drag, an item drag does not say which slot it came from.
    EXPECT_EQ(d.setSlot, -1);

    // Between the slots, right of them and during playback nothing starts.
    drags.record = UIDragRecord();
    for (int x : {31, 59}) quick->OnLBtnDown(x, 10);
    // The press goes to a filled slot that started a drag before, so only the playback flag can
    // stop it.
    g_replayPlaying = 1;
    quick->OnLBtnDown(10, 10);
    g_replayPlaying = 0;
    EXPECT_FALSE(d.IsActive());
    // Neither the gap at 31 nor x 59 starts moving the window. The handle begins further right,
    // and 65 is on it.
    EXPECT_EQ(mgr().GetCapture(), nullptr);
    quick->OnLBtnDown(65, 10);
    EXPECT_EQ(mgr().GetCapture(), quick) << "the handle drags the window";
    EXPECT_FALSE(d.IsActive());
}

TEST_F(QuickSlotTest, ASkillDraggedOutAndLetGoBesideTheSlotsEmptiesItsSlot) {
    Drags drags;
    SetQuickRecords(SkillSlot(kStrike, 5), ItemSlot(1201));
    InMode([&] {
        quick->OnLBtnDown(10, 10);
        // The record is copied because the next press overwrites the one held by the host.
        UIDragRecord drag = drags.record;
        quick->DragAndDrop(31, 10, &drag);
        // An item dragged out and let go there stays.
        quick->OnLBtnDown(40, 10);
        drag = drags.record;
        quick->DragAndDrop(31, 10, &drag);
    });
    EXPECT_TRUE(SameSlot(Record(0), {}));
    EXPECT_TRUE(SameSlot(Record(1), ItemSlot(1201)));
    // The skill's drop sends 313 for the emptied slot and then 18. The item's drop sends only 18,
    // as its slot is unchanged.
    EXPECT_EQ(g_sent, (std::vector<Sent>{{313, 36, 0}, {18, 0, 0}, {18, 0, 0}}));
}

// The game mode gets different messages by kind: 113 for a skill, 27 for a usable item, 19 for
// equipment, and 20 followed by 87 for ammunition being worn. Items go out by inventory index, so
// the slot's 1201 becomes 5. Slot numbers outside 0 and 1 send nothing.
TEST_F(QuickSlotTest, UsingASlotAsksTheGameMode) {
    // With value 1 the stored level 9 is kept although only 5 is learned, and the use message
    // passes it on unchanged.
    GetGameState().m_skillLists.playerSkills.SetSkillValue(kStrike, 1);
    const struct {
        const char* what;
        ShortcutSlot record;
        int slot;
        std::vector<Sent> sent;
        int level;
    } cases[] = {
        {"a skill at a level above the learned one", SkillSlot(kStrike, 9), 0, {{113, kStrike, 9}}, 9},
        {"a passive skill", SkillSlot(kPassive, 3), 0, {}, -1},
        {"a usable item", ItemSlot(1201), 0, {{27, kPotion, 0}}, -1},
        {"worn ammunition is taken off first", ItemSlot(1205), 0, {{20, 15, 0}, {87, kArrows, 0x8000}}, -1},
        {"ammunition not worn", ItemSlot(1206), 0, {}, -1},
        {"equipment", ItemSlot(1202), 0, {{19, kMantle, 0x10}}, -1},
        {"an empty slot", {}, 0, {}, -1},
        {"no such slot", ItemSlot(1201), 2, {}, -1},
        {"no such slot below", ItemSlot(1201), -1, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_sent.clear();
        g_usedLevel = -1;
        SetQuickRecords(c.record, {});
        InMode([&] { quick->SendMsg(nullptr, UIQuikSlotWnd::kMsgUse, c.slot); });
        EXPECT_EQ(g_sent, c.sent);
        EXPECT_EQ(g_usedLevel, c.level);
    }
}

TEST_F(QuickSlotTest, DoubleClickUsesUnlessBlocked) {
    SetQuickRecords(SkillSlot(kCounted, 1), ItemSlot(1201));
    CGameState& state = GetGameState();
    InMode([&] {
        quick->OnLBtnDblClk(10, 10);
        EXPECT_EQ(state.GetKeyedOption(4), 1) << "raised before the skill is used";
        quick->OnLBtnDblClk(40, 10);
        quick->OnLBtnDblClk(31, 10);
        // The double click after this repeats one that worked before, so only option 5 can make
        // the difference. Of the four double clicks, two reach the game mode.
        state.SetKeyedOption(5, 1, 0);
        quick->OnLBtnDblClk(40, 10);
    });
    EXPECT_EQ(state.GetKeyedOption(4), 1);
    EXPECT_EQ(g_sent, (std::vector<Sent>{{113, kCounted, 1}, {27, kPotion, 0}}));
}

TEST_F(QuickSlotTest, TipsNameTheSkillOrTheItem) {
    SetQuickRecords(SkillSlot(kStrike, 5), ItemSlot(1201));
    EXPECT_EQ(quick->TipText(0), "Skill28 Use Lv 5 (Sp : 50)");
    // Searching backwards from position 0 can only match at the start, so this checks that the tip
    // begins with the item's name.
    EXPECT_EQ(quick->TipText(1).rfind("Dewberry Tonic", 0), 0u);
    EXPECT_NE(quick->TipText(1).find('3'), std::string::npos);
    SetQuickRecords(SkillSlot(2039, 2), {});
    // For skill 2039 the cost is shown as a percentage: level 2 gives 2 * 10 = 20%.
    EXPECT_EQ(quick->TipText(0), "Skill2039 Use Lv 2 (Sp : 20%)");
    EXPECT_EQ(quick->TipText(1), "");
}

TEST_F(QuickSlotTest, TheRightButtonDescribesTheSlot) {
    for (int id : {12, 46}) UIWindowMgr::RegisterWindowClass(id, [] { return static_cast<UIWindow*>(new Noted); });
    SetQuickRecords(SkillSlot(kStrike, 5), ItemSlot(1201));
    // Near the right edge and in the lower half of the screen, so the description has to be pushed
    // left to fit and placed above the slots.
    quick->Move(700, 500);
    quick->OnRBtnDown(10, 10);
    auto* skill = dynamic_cast<Noted*>(mgr().GetWindow(46));
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->notes.back(), (Sent{61, kStrike, 0}));
    EXPECT_LE(skill->x + skill->width, 800) << "kept on the screen";
    EXPECT_EQ(skill->y, 500 - skill->height) << "above slots in the lower half";
    quick->OnRBtnDown(10, 10);
    EXPECT_EQ(mgr().GetWindow(46), nullptr) << "the same skill again closes it";

    // The gap between the slots and the row below them describe nothing.
    quick->OnRBtnDown(31, 10);
    quick->OnRBtnDown(10, 25);
    EXPECT_EQ(mgr().GetWindow(46), nullptr);
    EXPECT_EQ(mgr().GetWindow(12), nullptr);
    quick->OnRBtnDown(40, 10);
    auto* item = dynamic_cast<Noted*>(mgr().GetWindow(12));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->notes.back(), (Sent{24, kPotion, 0}));
    for (int id : {12, 46}) UIWindowMgr::RegisterWindowClass(id, nullptr);
}

TEST_F(QuickSlotTest, CooldownClocksStandOverTheSkillAndFollowItsDrag) {
    Drags drags;
    CGameState& state = GetGameState();
    const uint32_t now = CooltimerNow();
    // The second argument is the end time and the third the whole length. The first record ends in
    // 4000 and lasts 10000, so it began at now + 4000 - 10000 = now - 6000. The second is already
    // over.
    state.m_cooldowns = {CooldownRecord(kStrike, static_cast<int32_t>(now + 4000), 10000),
                         CooldownRecord(77, static_cast<int32_t>(now - 1), 10000)};
    SetQuickRecords(SkillSlot(kStrike, 5), {});
    // Finished cool-downs go before the draw pass, never while fans may be queued.
    quick->OnProcess();
    quick->OnDraw();
    ASSERT_EQ(state.m_cooldowns.size(), 1u) << "the finished cool-down is gone";
    ASSERT_EQ(state.m_cooldowns[0].quickSlotClocks.size(), 1u);
    // Refers to an element of the clock list. A drop can change that list, so the checks after it
    // read the list again instead of using this reference.
    const CCooltimer& clock = state.m_cooldowns[0].quickSlotClocks.front();
    EXPECT_EQ(clock.x, 5);
    EXPECT_EQ(clock.total, 10000);
    EXPECT_EQ(clock.start, now - 6000);
    quick->OnDraw();
    EXPECT_EQ(state.m_cooldowns[0].quickSlotClocks.size(), 1u) << "one clock a slot";

    InMode([&] {
        quick->OnLBtnDown(10, 10);
        UIDragRecord drag = drags.record;
        quick->DragAndDrop(40, 10, &drag);
    });
    ASSERT_EQ(state.m_cooldowns[0].quickSlotClocks.size(), 1u);
    // No draw comes between the drop and this check, so the drop itself must move the clock, from
    // x 5 to x 34.
    EXPECT_EQ(state.m_cooldowns[0].quickSlotClocks.front().x, 34) << "moved with its skill";
    EXPECT_TRUE(SameSlot(Record(0), {}));

    InMode([&] {
        quick->OnLBtnDown(40, 10);
        UIDragRecord drag = drags.record;
        quick->DragAndDrop(45, 30, &drag);
    });
    EXPECT_TRUE(state.m_cooldowns[0].quickSlotClocks.empty()) << "the emptied slot loses its clock";
}

TEST_F(QuickSlotTest, TheSavedPlaceIsCheckedAndKept) {
    // The manager's own record, which outlives the window.
    UIWndInfo& record = mgr().GetWndInfo("QUICKSLOTWNDINFO");
    // The right edge would be at 790 + 77 = 867 on a screen 800 wide. The whole place is then
    // given up for the default one, so y changes to 0 too, although 10 was on the screen.
    record.x = 790, record.y = 10, record.width = 77, record.height = 34;  // off the right edge
    quick->SendMsg(nullptr, UIQuikSlotWnd::kMsgLayout, reinterpret_cast<intptr_t>(&record));
    EXPECT_EQ(record.x, 800 - 124);
    EXPECT_EQ(record.y, 0);
    EXPECT_EQ(quick->x, 800 - 124);
    quick->Move(500, 300);
    // Takes no record. It finds the manager's own one, which the reference above also names, so
    // the new place can be read there.
    quick->StoreInfo();
    EXPECT_EQ(record.x, 500);
    EXPECT_EQ(record.y, 300);
    EXPECT_EQ(record.width, 77);
    EXPECT_EQ(record.height, 34);
}

TEST_F(QuickSlotTest, TheWindowIsMadeOnlyWhenTheScriptsDescribeIt) {
    RegisterShortcutWindows();
    // The window class is already registered at this point, so the missing script description
    // alone makes this fail.
    EXPECT_EQ(mgr().MakeWindow(UIQuikSlotWnd::kWindowId), nullptr) << "no data scripts";
    CGameState& state = GetGameState();
    // These are the data scripts of the game state, a different manager from the fixture's lua,
    // which serves as the main one.
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    state.m_skillShortcuts.bar0Extra = {ItemSlot(1201), {}};
    ASSERT_EQ(luaL_dostring(state.m_luaMgr->GetState(),
                            "function GetWindowInfo(id) if id == 159 then return 77, 34, 512, 384 end end"),
              0);
    auto* made = dynamic_cast<UIQuikSlotWnd*>(mgr().MakeWindow(UIQuikSlotWnd::kWindowId));
    // Closed before the ASSERT below, which would leave the test early and skip the clean-up.
    state.m_luaMgr->Close();
    state.CloseLuaMgr();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width, 77);
    // The script also returned 512 and 384, but the window does not take 512 as its x: the default
    // place is used.
    EXPECT_EQ(made->x, 800 - 124) << "no place saved yet: the default one";
    EXPECT_TRUE(SameSlot(made->GetCopy(0), ItemSlot(1201))) << "rebuilt by the layout message";
}

TEST_F(QuickSlotTest, QuickSlotsMatchTheirGolden) {
    tal::test::TempDir dir{true};
    const std::string ui = "data/texture/\xEC\x9C\xA0\xEC\xA0\x80\xEC\x9D\xB8\xED\x84\xB0\xED\x8E\x98\xEC\x9D\xB4\xEC\x8A\xA4/";
    // A body with a darker frame and two wells, a skill icon and an item icon.
    std::vector<uint32_t> body(77 * 34, 0xFFB8B0A0);
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 77; ++x) {
            const bool frame = x == 0 || y == 0 || x == 76 || y == 33;
            // Each well is 26 pixels wide, one more on each side than the 24-pixel icons drawn at
            // x 5 and 34.
            const bool well = y >= 4 && y < 30 && ((x >= 4 && x < 30) || (x >= 33 && x < 59));
            if (frame) body[static_cast<size_t>(y * 77 + x)] = 0xFF504840;
            else if (well) body[static_cast<size_t>(y * 77 + x)] = 0xFF706860;
        }
    dir.Write(ui + "basic_interface/quickslot.bmp", tal::test::WriteBmp24(77, 34, body));
    std::vector<uint32_t> skillIcon(24 * 24, 0xFF3060C0), itemIcon(24 * 24, 0xFFC04060);
    // The diagonal on one icon and the marked top corners on the other make a shifted or
    // upside-down picture show in the result.
    for (int i = 0; i < 24; ++i) skillIcon[static_cast<size_t>(i * 24 + i)] = 0xFFFFFFFF;
    itemIcon[0] = itemIcon[23] = 0xFFFF00FF;
    // The file names must match what SetUp provides: skill_28 comes from GetSkillIdName and
    // dewberry from the item's resource name.
    dir.Write(ui + "item/skill_28.bmp", tal::test::WriteBmp24(24, 24, skillIcon));
    dir.Write(ui + "item/dewberry.bmp", tal::test::WriteBmp24(24, 24, itemIcon));
    // Pictures kept from an earlier test would be drawn in place of the files just written, so
    // both caches are emptied first. They are emptied again at the end, so that these do not reach
    // a later test.
    CResMgr::GetInstance().UnloadAll();
    tal::ui::PurgeUiBitmaps();

    GetGameState().m_skillLists.playerSkills.SetSkillValue(kStrike, 1);
    SetQuickRecords(SkillSlot(kStrike, 4), ItemSlot(1201));
    // The pointer is put over the second slot before drawing, so the picture includes whatever the
    // hover changes.
    quick->OnMouseHover(40, 10);
    quick->OnDraw();
    ASSERT_EQ(GetGameState().m_quickSlotIcons.size(), 1u) << "the skill icon is listed for its clock";
    EXPECT_EQ(GetGameState().m_quickSlotIcons[0].x, 5);
    tal::test::RgbImage image;
    image.width = 77;
    image.height = 34;
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 77; ++x) image.pixels.push_back(tal::test::Rgb(*quick, x, y));
    EXPECT_TRUE(tal::test::MatchesGolden(image, "quick_slots", 3, 24));
    tal::ui::PurgeUiBitmaps();
    CResMgr::GetInstance().UnloadAll();
}

}  // namespace quick_test
