// The reward icon of the achievement detail: a right click on the item's
// square opens the item's information with the item, identified; anywhere
// else, or without an item, it opens nothing.
#include "script/ItemInfo.h"
#include "ui/framework/UITestSupport.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/progress_events_options/achievement/UIToolTipBitmapWnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace achievement_reward_icon_test {

constexpr int kItemInfoWnd = 12;

struct Shown {
    int itemId;
    int identified;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown>& ShownItems() {
    static std::vector<Shown> shown;
    return shown;
}

class ItemInfoProbe : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (msg == 24) {
            const auto* item = reinterpret_cast<const ItemInfo*>(a);
            ShownItems().push_back({item->GetItemId(), item->identified});
        }
        return 0;
    }
};

class AchievementRewardIconTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        ShownItems().clear();
        UIWindowMgr::RegisterWindowClass(kItemInfoWnd, [] { return new ItemInfoProbe; });
    }
};

TEST_F(AchievementRewardIconTest, ARightClickOnTheItemSquareOpensTheItemsInformation) {
    UIToolTipBitmapWnd icon;
    icon.Create(64, 54);
    const struct {
        int itemId, x, y;
        bool opens;
    } cases[] = {
        {5001, 20, 15, true},  {5001, 44, 39, true},  {5001, 32, 27, true},  {5001, 19, 27, false},
        {5001, 45, 27, false}, {5001, 32, 14, false}, {5001, 32, 40, false}, {0, 32, 27, false},
        {-1, 32, 27, false},
    };
    // Before the icon was ever drawn too: the square does not wait for a draw.
    for (const auto& c : cases) {
        ShownItems().clear();
        icon.itemId = c.itemId;
        icon.OnRBtnDown(c.x, c.y);
        const std::vector<Shown> expected =
            c.opens ? std::vector<Shown>{{c.itemId, 1}} : std::vector<Shown>{};
        EXPECT_EQ(ShownItems(), expected) << c.itemId << " at " << c.x << "," << c.y;
    }
}

}  // namespace achievement_reward_icon_test
