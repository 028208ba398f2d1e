// The storage in the lists of every older age against the practice server,
// end to end: "!vault N" opens it in age N's two lists, the storage window
// shows the kept stack each time, and the close button's request closes it.
#include "support/WordSession.h"
#include "PracticeStorage.h"
#include "gamestate/CGameState.h"
#include "script/ItemInfo.h"
#include "network/StoragePackets.h"
#include "ui/windows/items/ItemWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vault_words_session_test {

using namespace tal::practice;

class VaultWordsSession : public tal::test::WordSession {
protected:
    void SetUp() override {
        WordSession::SetUp();
        RegisterStorageWindows();
        GetGameState().ClearStorageList();
    }
    void TearDown() override {
        GetGameState().ClearStorageList();
        WordSession::TearDown();
    }
    // The count of the stack kept from the start, as the storage window lists it; 0 when absent.
    static int KeptCount() {
        const CGameState& state = GetGameState();
        for (int i = 0; i < state.GetStorageCount(); ++i) {
            ItemInfo item;
            state.GetStorageItemAt(item, i);
            if (item.itemId == std::to_string(kKeptDraught)) return item.count;
        }
        return 0;
    }
    static constexpr int32_t kKeptDraught = 11742;
};

TEST_F(VaultWordsSession, EachAgesListsFillTheStorageWindow) {
    auto game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (int age = kOldestStorageAge; age <= kNewestOlderStorageAge; ++age) {
        SCOPED_TRACE(age);
        GetGameState().ClearStorageList();
        const StorageAgeIds ids = StorageListsOfAge(age);
        Play(*game, {{("!vault " + std::to_string(age)).c_str(), {ids.normal, ids.equipment, tal::net::kStorageCounts},
                      [&] { return windows.GetWindow(33) != nullptr && KeptCount() == 4; }}});
    }
    // The close button's request: the server closes it.
    const std::vector<uint8_t> close = {0x93, 0x01};
    game->GetConnection().Send(static_cast<int>(close.size()), close.data());
    EXPECT_TRUE(RunUntil(*game, [&] { return f.server.HasSent(tal::net::kStorageClosed) && windows.GetWindow(33) == nullptr; }));
    game->Exit();
}

TEST(VaultWords, OnlyTheAgesThereAreAreAsked) {
    struct Case {
        const char* line;
        int age;
    };
    for (const Case& c : std::vector<Case>{{"!vault 1", 1}, {"!vault 7", 7}, {"!vault 0", 0}, {"!vault 8", 0},
                                           {"!vault", 0}, {"!vault 12", 0}, {"!vault x", 0}, {"!vaults 1", 0}})
        EXPECT_EQ(VaultWordAge(c.line), c.age) << c.line;
}

}  // namespace vault_words_session_test
