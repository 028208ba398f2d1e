#pragma once
// Shared set-up of the item-list tests: the game state's item members
// emptied, and a host that writes every window notice, chat line and
// ammunition notice it receives as one line of text in `notices`.
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

class ItemNoticeHost : public FakeGameStateHost {
public:
    explicit ItemNoticeHost(std::vector<std::string>& hostEvents, std::vector<std::string>& notices)
        : FakeGameStateHost(hostEvents), notices_(notices) {}

    bool IsGameModeRunning() override { return gameModeRunning; }
    void SendWindowMsg(int windowId, int message) override {
        notices_.push_back("wnd " + std::to_string(windowId) + " msg " + std::to_string(message));
    }
    void SendWindowMsgWithArg(int windowId, int message, int arg) override {
        notices_.push_back("wnd " + std::to_string(windowId) + " msg " + std::to_string(message) + " arg " +
                           std::to_string(arg));
    }
    void RefreshItemWindows() override { notices_.push_back("items"); }
    void RefreshEquipSubView() override { notices_.push_back("equip subview"); }
    void RefreshStateWindows() override { notices_.push_back("state"); }
    void PrintChatLine(const std::string& text, uint32_t colour, int kind) override {
        chatLines.push_back(text);
        notices_.push_back("chat " + std::to_string(colour) + " kind " + std::to_string(kind));
    }
    void NotifyAmmunitionDisplay() override { notices_.push_back("ammo display"); }
    bool IsReplayHidingStorage() override { return replayHidesStorage; }

    bool gameModeRunning = false;
    bool replayHidesStorage = false;
    std::vector<std::string> chatLines;

private:
    std::vector<std::string>& notices_;
};

class ItemStateTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        ResetItems();
    }

    // Empties every item member, the active statuses and what the host kept.
    void ResetItems() {
        CGameState& s = gs();
        s.m_itemLists = ItemLists{};
        s.m_tenSlotSets = TenSlotSets{};
        s.m_extraTenSlotSets = ExtraTenSlotSets{};
        for (ItemList& tab : s.m_cashShopTabs) tab.clear();
        s.m_clientTables.buyingStoreItemList.clear();
        s.m_exchangeMoney = ExchangeMoney{};
        s.m_mailAttachments = MailAttachments{};
        s.m_identity.ammunitionIndex = 0;
        GetActiveStatuses().clear();
        notices.clear();
        itemHost.chatLines.clear();
    }

    static CGameState& gs() { return GetGameState(); }

    static ItemInfo Item(int32_t index, int32_t count, const char* itemId = "501", int32_t type = 0) {
        ItemInfo item;
        item.index = index;
        item.count = count;
        item.itemId = itemId;
        item.type = type;
        item.identified = 1;
        return item;
    }

    // An item worn at a location (its wear state), as the equip notices give it.
    static ItemInfo Worn(int32_t index, int32_t wearState, const char* itemId = "1201", int32_t count = 1) {
        ItemInfo item = Item(index, count, itemId, 4);
        item.location = wearState;
        item.wearState = wearState;
        return item;
    }

    // (index, count) of each entry, in list order.
    static std::vector<std::pair<int32_t, int32_t>> Pairs(const ItemList& list) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const ItemInfo& e : list) out.emplace_back(e.index, e.count);
        return out;
    }

    std::vector<std::string> hostEvents;
    std::vector<std::string> notices;
    ItemNoticeHost itemHost{hostEvents, notices};
};

}  // namespace tal::test
