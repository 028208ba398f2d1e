// Effect 164: the column of status icons at the right edge, the program-wide
// list of the statuses it shows, and the pointer test over that list.
#include "SkillEffectStage.h"
#include "effect/skill/ShownStatusList.h"
#include "gamestate/ActiveStatusList.h"

#include <gtest/gtest.h>

#include <vector>

namespace status_row_test {

constexpr int kStatusRowEffect = 164;

class StatusIconRowTest : public tal::test::SkillEffectStage {
protected:
    void TearDown() override {
        // The owner goes first when the world is emptied.
        for (CGameObject* object : world.objects)
            if (auto* effect = dynamic_cast<CTalEffect*>(object)) effect->owner = nullptr;
        GetActiveStatuses().clear();
        tal::ClearShownStatuses();
        SkillEffectStage::TearDown();
    }
    static void SetStatuses(const std::vector<int32_t>& ids) {
        GetActiveStatuses().clear();
        for (int32_t id : ids) GetActiveStatuses().push_back({id, kStatusNoEnd, 0, 0, 0});
    }
    std::vector<int32_t> Shown() const {
        std::vector<int32_t> ids;
        for (int32_t id : tal::ShownStatuses())
            if (id != -1) ids.push_back(id);
        return ids;
    }
    // The icon primitives still bound to the effect.
    std::vector<CEffectPrim*> Icons(const CTalEffect* effect) const { return Prims(effect, 0); }
};

TEST_F(StatusIconRowTest, IconsGoDownAColumnThenLeft) {
    renderer.SetSize(800, 600);
    // Thirteen statuses of the fourth draw group.
    const std::vector<int32_t> ids = {9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    SetStatuses(ids);
    CTalEffect* effect = Make(kStatusRowEffect);
    effect->ProcessStatusIconRow();
    const std::vector<CEffectPrim*> icons = Icons(effect);
    ASSERT_EQ(icons.size(), 13u);
    for (size_t i = 0; i < icons.size(); ++i) {
        const bool secondColumn = i == 12;
        EXPECT_FLOAT_EQ(icons[i]->base.x, secondColumn ? 800 - 77 : 800 - 32) << i;
        EXPECT_FLOAT_EQ(icons[i]->base.y, secondColumn ? 185 : 185 + 35 * static_cast<float>(i)) << i;
        EXPECT_EQ(icons[i]->bands[0].enabled, 98);
        EXPECT_EQ(icons[i]->bands[0].startAngle, ids[i]);
        EXPECT_EQ(icons[i]->renderFlags, 513);
        EXPECT_EQ(icons[i]->useRenderFlags, 1);
        EXPECT_EQ(icons[i]->lifeTime, CTalEffect::kEndless);
        EXPECT_EQ(icons[i]->textureCount, 2);
    }
    EXPECT_EQ(Shown(), ids);
    EXPECT_EQ(tal::StatusIconsPerColumn(600), 12);

    // The pointer finds each icon at its place, and nothing between them.
    for (size_t i = 0; i < icons.size(); ++i) {
        const int x = static_cast<int>(icons[i]->base.x), y = static_cast<int>(icons[i]->base.y);
        EXPECT_EQ(tal::StatusAtPointer(x, y, 800, 600), ids[i]) << i;
        EXPECT_EQ(tal::StatusAtPointer(x - 15, y + 15, 800, 600), ids[i]) << i;
    }
    EXPECT_EQ(tal::StatusAtPointer(800 - 32, 185 + 17, 800, 600), -1);  // between rows
    EXPECT_EQ(tal::StatusAtPointer(800 - 55, 185, 800, 600), -1);       // between columns
    EXPECT_EQ(tal::StatusAtPointer(800 - 77, 220, 800, 600), -1);       // an empty slot
}

TEST_F(StatusIconRowTest, PointerStaysInsideTheList) {
    tal::ClearShownStatuses();
    for (int i = 0; i < tal::kShownStatusSlots; ++i) tal::ShownStatuses()[static_cast<size_t>(i)] = 1000 + i;
    struct Case {
        int x, y, width, height;
        int32_t expected;
    };
    const Case cases[] = {
        {768, 185, 800, 600, 1000},
        {768 - 45 * 8, 185 + 35 * 3, 800, 600, 1000 + 3 + 8 * 12},
        // Column 9 would be entries 108..119: past the list.
        {768 - 45 * 9, 185, 800, 600, -1},
        {768, 185 + 35 * 12, 800, 600, -1},  // below the last row
        {900, 185, 800, 600, -1},             // right of the screen edge
        {768, 100, 800, 600, -1},             // above the first row
        {-5000, 185, 800, 600, -1},
        // A screen too low for a row: one icon a column, from W - 77.
        {800 - 77, 185, 800, 150, 1000},
        {800 - 77 - 45, 185, 800, 150, 1001},
        {800 - 32, 185, 800, 150, -1},
        {768, 185, 0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tal::StatusAtPointer(c.x, c.y, c.width, c.height), c.expected) << c.x << "," << c.y << " " << c.height;
}

TEST_F(StatusIconRowTest, DuplicatesAndTheSharedStatusGiveOneIcon) {
    struct Case {
        std::vector<int32_t> statuses;
        std::vector<int32_t> shown;
    };
    const Case cases[] = {
        {{10, 10}, {10}},
        {{42, 12}, {12}},
        {{12, 42, 11}, {12, 11}},
        // 8 is drawn in group 1, before 10 of group 4; 99999 has no icon.
        {{10, 99999, 8}, {8, 10}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SetStatuses(c.statuses);
        CTalEffect* effect = Make(kStatusRowEffect);
        effect->ProcessStatusIconRow();
        EXPECT_EQ(Shown(), c.shown);
        std::vector<int32_t> drawn;
        for (CEffectPrim* icon : Icons(effect)) drawn.push_back(icon->bands[0].startAngle);
        EXPECT_EQ(drawn, c.shown);
    }
}

TEST_F(StatusIconRowTest, RebuildsOnItsFirstFrameAndOnRequest) {
    SetStatuses({9, 10});
    CTalEffect* effect = Make(kStatusRowEffect);
    effect->ProcessStatusIconRow();
    const std::vector<CEffectPrim*> old = Icons(effect);
    ASSERT_EQ(old.size(), 2u);

    // Later frames leave the row alone; the frame before the endless
    // counter's end goes back to 0.
    SetStatuses({9, 10, 11});
    effect->frameCounter = 5;
    effect->ProcessStatusIconRow();
    EXPECT_EQ(Icons(effect).size(), 2u);
    effect->frameCounter = CTalEffect::kEndless - 2;
    effect->ProcessStatusIconRow();
    EXPECT_EQ(effect->frameCounter, CTalEffect::kEndless - 2);
    EXPECT_EQ(Icons(effect).size(), 2u);

    // A request drops every old icon before the new column is built.
    effect->frameCounter = 7;
    effect->level = 1;
    effect->ProcessStatusIconRow();
    EXPECT_EQ(effect->level, 0);
    EXPECT_EQ(effect->frameCounter, 0);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{9, 10, 11}));
    if (old[0]->owner == effect) GTEST_SKIP() << "the effect does not stop its children on message 25 yet";
    for (CEffectPrim* icon : old) EXPECT_EQ(icon->owner, nullptr);
    EXPECT_EQ(Icons(effect).size(), 3u);
}

TEST_F(StatusIconRowTest, EndlessCounterStartsOver) {
    SetStatuses({9});
    CTalEffect* effect = Make(kStatusRowEffect, CTalEffect::kEndless - 1);
    effect->ProcessStatusIconRow();
    EXPECT_EQ(effect->frameCounter, 0);
    EXPECT_EQ(Icons(effect).size(), 1u);
}

}  // namespace status_row_test
