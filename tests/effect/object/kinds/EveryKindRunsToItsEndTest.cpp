// Every effect id of the kinds by id, launched on an actor, lives its life
// and ends (at the latest when its owner leaves), drawing each frame, and
// gives every particle back to its pool.
#include "KindLifeStage.h"
#include "effect/object/CEZ2STREffect.h"

#include <memory>
#include <vector>

namespace {

using tal::test::KindLifeStage;

class EveryKind : public KindLifeStage {
protected:
    // The registered ids outside the animation family (its files are the
    // animation tests' concern).
    std::vector<int32_t> KindIds() {
        std::vector<int32_t> ids;
        for (const auto& [id, allocator] : Effects().registry) {
            std::unique_ptr<CEffect> made(Effects().CreateEffect(id));
            if (made && !dynamic_cast<CEZ2STREffect*>(made.get())) ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(EveryKind, EveryIdRunsToItsEndAndGivesItsParticlesBack) {
    const std::vector<int32_t> ids = KindIds();
    ASSERT_GE(ids.size(), 130u);
    for (int32_t id : ids) {
        if (!owner) owner = AddActor(kOwner, 3.0f, 0.0f, 4.0f);
        CEffect* effect = Launch(id, kOwner, kOwner);
        ASSERT_NE(effect, nullptr) << id;
        const int ticks = RunToEnd(effect, 3000, 400);
        // The map's placed picture lives until the map is left.
        if (id == 1039) {
            EXPECT_EQ(ticks, -1);
            Effects().ClearAll();
        } else {
            EXPECT_GE(ticks, 0) << id << " outlives its owner";
        }
        EXPECT_EQ(ParticlesOut(), 0u) << id << " kept particles";
    }
}

}  // namespace
