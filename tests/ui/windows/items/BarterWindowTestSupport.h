#pragma once
// What the barter window tests share: the chat window's lines, the drag the
// game mode holds, the game-mode messages a window sends, and a character
// with an inventory, weight and florin made by the test.
#include "contents/barter/CBarterMarketItemMgr.h"
#include "contents/barter/CExpandedBarterMarketItemMgr.h"
#include "gamestate/CGameState.h"
#include "script/MsgStr.h"
#include "support/MessageTableText.h"
#include "support/TempDir.h"
#include "support/RecordingGameMode.h"
#include "ui/framework/UIDragRecord.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/items/ItemWindows.h"

#include <functional>
#include <string>
#include <vector>

namespace barter_window_test {

struct ChatNote {
    std::string text;
    uint32_t colour;
};
inline std::vector<ChatNote>& ChatNotes() {
    static std::vector<ChatNote> notes;
    return notes;
}
inline int& ChatShown() {
    static int shown = 0;
    return shown;
}

// The chat window: its lines and how often it was brought up.
class ChatLog : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        if (msg == 37) ChatNotes().push_back({reinterpret_cast<const char*>(a), static_cast<uint32_t>(b)});
        if (msg == 16) ++ChatShown();
        return 0;
    }
};

class Drags : public tal::ui::DragHost {
public:
    UIDragRecord& GetDragRecord() override { return record; }
    void BeginDragItem(int, const ItemInfo&, int, int) override {}
    void BeginDragSkill(int kind, int skillId, const std::string&, int level, int) override {
        record.Clear();
        record.sourceKind = kind;
        record.itemIndex = skillId;
        record.skillLevel = level;
        record.isSkill = 1;
    }
    void BeginDragBarterItem(int kind, const ItemInfo& item, int count, int key) override {
        record.Clear();
        record.sourceKind = kind;
        record.itemName = item.itemId;
        record.itemType = item.type;
        record.count = count;
        record.entryKey = key;
    }
    UIDragRecord record;
};

inline ItemInfo Held(int32_t id, int32_t index, int32_t count, int32_t refine = 0, int32_t type = 3) {
    ItemInfo item;
    item.SetItemId(id);
    item.index = index;
    item.count = count;
    item.refine = refine;
    item.type = type;
    item.identified = 1;
    return item;
}

class BarterWindowFixture : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // "M<number>" for every message, so that every line has a text.
        work.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(0);
        CBarterMarketItemMgr::CreateInstance();
        CExpandedBarterMarketItemMgr::CreateInstance();
        RegisterItemFamilyWindows();
        UIWindowMgr::RegisterWindowClass(1, [] { return new ChatLog; });
        tal::ui::SetDragHost(&drags);
        CGameState& state = GetGameState();
        state.ClearInventoryAndEquip();
        state.m_identity.statusParams[24] = 0;
        state.m_identity.statusParams[25] = 10000;
        state.m_identity.money = 100000;
        state.m_identity.inventoryExpansion = 0;
        // The chat window open from the start: every line reaches it.
        mgr().MakeWindow(1);
        ChatNotes().clear();
        ChatShown() = 0;
    }
    void TearDown() override {
        tal::ui::SetDragHost(nullptr);
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        GetGameState().ClearInventoryAndEquip();
        GetGameState().m_identity = IdentityState();
        CBarterMarketItemMgr::DestroyInstance();
        CExpandedBarterMarketItemMgr::DestroyInstance();
        UITest::TearDown();
    }
    // Runs body with a game mode present; answers the game-mode messages it
    // sent, in order.
    std::vector<int> InGameMode(const std::function<void()>& body) {
        std::vector<int> sent;
        tal::test::RunInGameMode(body, [&](int msg, intptr_t, intptr_t) {
            sent.push_back(msg);
            return 0;
        });
        return sent;
    }
    std::vector<std::string> ChatTexts() const {
        std::vector<std::string> texts;
        for (const ChatNote& n : ChatNotes()) texts.push_back(n.text);
        return texts;
    }

    tal::test::TempDir work{true};
    Drags drags;
};

}  // namespace barter_window_test
