/*
 * Replaces the surroundings of the equipment windows with recorders, so that a test can act on a
 * window and then read what it did. The fixture puts a chat window under id 1 and a drag host in
 * place before each test, and empties the bag, the costume and the two equipment sets before and
 * after it. Chat lines gather in one shared list, drags in the host's record, and game-mode
 * messages in the list that InGameMode returns. A test that needs a player calls EnterMap;
 * TearDown leaves the map itself.
 */
#pragma once
// What the equipment-family window tests share: the chat window's lines,
// a drag host that remembers the drag it was asked to begin, the game-mode
// messages a window sends, a map with the player on it, and worn and set
// items made by the test.
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "resource/CResMgr.h"
#include "script/MsgStr.h"
#include "support/FakeWorldHost.h"
#include "support/MessageTableText.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/common/UIEquipWnd.h"
#include "ui/windows/items/ItemWindows.h"
#include "world/CWorld.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace equipment_window_test {

// Keeps its own copy of the text, so a line can still be read after the window that sent it is
// gone.
struct ChatNote {
    std::string text;
    uint32_t colour;
};
// The static sits in an inline function, so every test file that includes this header shares one
// list. It must be cleared between steps that count lines.
inline std::vector<ChatNote>& ChatNotes() {
    static std::vector<ChatNote> notes;
    return notes;
}

class ChatLog : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        if (msg == 37) ChatNotes().push_back({reinterpret_cast<const char*>(a), static_cast<uint32_t>(b)});
        return 0;
    }
};

class Drags : public tal::ui::DragHost {
public:
    UIDragRecord& GetDragRecord() override { return record; }
    void BeginDragItem(int kind, const ItemInfo& item, int count, int slot) override {
        // Clearing first keeps fields that are not set below from showing values of an earlier
        // drag.
        record.Clear();
        record.sourceKind = kind;
        record.itemIndex = item.index;
        record.count = count;
        record.setSlot = slot;
    }
    void BeginDragSkill(int, int, const std::string&, int, int) override {}
    UIDragRecord record;
};

// The arguments are kept as bare numbers; one that was a pointer must not be followed after the
// sender has returned.
struct SentMsg {
    int msg;
    intptr_t a, b;
};

// An identified single item of the index, worn where location says.
inline ItemInfo Gear(int32_t index, int32_t location, int32_t view, int32_t itemId = 2301) {
    ItemInfo item;
    item.SetItemId(itemId);
    item.index = index;
    item.count = 1;
    item.type = 5;
    item.identified = 1;
    item.location = location;
    item.wearState = location;
    item.lookId = view;
    return item;
}

class EquipmentWindowFixture : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        work.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        RegisterItemFamilyWindows();
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatLog; });
        tal::ui::SetDragHost(&drags);
        CGameState& state = GetGameState();
        state.ClearInventoryAndEquip();
        state.ClearCostumeEquipItems();
        state.ClearEquipSet5();
        state.ClearEquipSet6();
        state.m_extraTenSlotSets.set5AmmoIndex = 0;
        mgr().MakeWindow(1);
        // Comes after the chat window is made, so a test starts with no lines left from its making
        // or from an earlier test.
        ChatNotes().clear();
    }
    void TearDown() override {
        // Takes the map away before the drag host and the global item state are reset; it does no
        // harm when EnterMap was never called.
        LeaveMap();
        tal::ui::SetDragHost(nullptr);
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        CGameState& state = GetGameState();
        state.ClearInventoryAndEquip();
        state.ClearCostumeEquipItems();
        state.ClearEquipSet5();
        state.ClearEquipSet6();
        state.m_extraTenSlotSets.set5AmmoIndex = 0;
        UIEquipWnd::SetPanelFlag() = false;
        CResMgr::GetInstance().UnloadAll();
        tal::ui::PurgeUiBitmaps();
        UITest::TearDown();
    }
    // A map with the player standing on it.
    CPlayer& EnterMap() {
        world = std::make_unique<CWorld>();
        host = std::make_unique<tal::test::FakeWorldHost>(world.get());
        player = new CPlayer;
        world->AddObject(player);
        world->player = player;
        return *player;
    }
    void LeaveMap() {
        // The host holds the world's raw pointer, so it has to go first.
        host.reset();
        world.reset();
        player = nullptr;
    }
    // Runs body with a game mode present; answers the messages it sent.
    std::vector<SentMsg> InGameMode(const std::function<void()>& body) {
        std::vector<SentMsg> sent;
        tal::test::RunInGameMode(body, [&](int msg, intptr_t a, intptr_t b) {
            sent.push_back({msg, a, b});
            // Every message is answered with 0, so a window that acts on the answer sees only that
            // one.
            return 0;
        });
        return sent;
    }

    tal::test::TempDir work{true};
    Drags drags;
    std::unique_ptr<CWorld> world;
    std::unique_ptr<tal::test::FakeWorldHost> host;
    CPlayer* player = nullptr;
};

}  // namespace equipment_window_test
