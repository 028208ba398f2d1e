// The kept memory of actors: a gone actor's block serves the next actor of
// its size, never one of another size, and no more are kept than the bound.
#include "actor/ActorBlocks.h"
#include "actor/CNpc.h"
#include "actor/CPc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ActorBlocksTest, AGoneActorsBlockServesTheNextActorOfItsSizeOnly) {
    auto* npc = new CNpc;
    void* const npcBlock = npc;
    const size_t keptBefore = tal::FreeActorBlocks(sizeof(CNpc));
    delete npc;
    EXPECT_EQ(tal::FreeActorBlocks(sizeof(CNpc)), keptBefore + 1);

    auto* pc = new CPc;  // another size: the kept block stays
    EXPECT_NE(static_cast<void*>(pc), npcBlock);
    EXPECT_EQ(tal::FreeActorBlocks(sizeof(CNpc)), keptBefore + 1);

    auto* next = new CNpc;
    EXPECT_EQ(static_cast<void*>(next), npcBlock);
    EXPECT_EQ(tal::FreeActorBlocks(sizeof(CNpc)), keptBefore);
    delete next;
    delete pc;
}

TEST(ActorBlocksTest, BlocksBeyondTheBoundGoBackToTheHeap) {
    // A size no actor class has, so that the shelf starts empty.
    constexpr size_t kSize = 40;
    ASSERT_EQ(tal::FreeActorBlocks(kSize), 0u);
    std::vector<void*> blocks;
    for (int i = 0; i < 5000; ++i) blocks.push_back(tal::TakeActorBlock(kSize));
    for (void* block : blocks) tal::GiveActorBlock(block, kSize);
    EXPECT_EQ(tal::FreeActorBlocks(kSize), 4096u);
    // Taken back in the reverse order of their return.
    EXPECT_EQ(tal::TakeActorBlock(kSize), blocks[4095]);
    EXPECT_EQ(tal::TakeActorBlock(kSize), blocks[4094]);
    tal::GiveActorBlock(blocks[4094], kSize);
    tal::GiveActorBlock(blocks[4095], kSize);
}

}  // namespace
