/*
 * Checks the packet id generator against the recurrence worked out here, and checks how its global
 * instance is owned. Next(0) takes a step and gives the next id, while a non-zero argument reseeds
 * the sequence and answers 0. The last test goes through global state, so its create and destroy
 * calls must stay paired and in order.
 */
#include "network/CPacketIdSequence.h"
#include "network/CReassemblyPacketMgr.h"
#include "network/PacketIdSeeds.h"

#include <gtest/gtest.h>

namespace {

// The product wraps modulo 2^32, as unsigned arithmetic does. Bits 16 to 30 form the id, so a
// state of 0x92345678 gives 0x1234.
uint16_t Step(uint32_t& state, const tal::PacketIdSeed& seed) {
    state = seed.multiplier * state + seed.increment;
    return static_cast<uint16_t>((state >> 16) & 0x7FFF);
}

TEST(CPacketIdSequence, FollowsTheRecurrenceAndRestarts) {
    struct Case {
        int restart;
        tal::PacketIdSeed seed;
    } cases[] = {{0, tal::kAccountServerSeed}, {1, tal::kMapServerSeed}, {2, tal::kCharServerSeed},
                 {7, tal::kMapServerSeed}};
    for (const Case& c : cases) {
        CPacketIdSequence sequence;
        if (c.restart) {
            sequence.Next(0);  // the restart must forget this step
            EXPECT_EQ(sequence.Next(c.restart), 0);
        }
        uint32_t state = c.seed.state;
        for (int i = 0; i < 1000; ++i) {
            uint16_t value = sequence.Next(0);
            ASSERT_EQ(value, Step(state, c.seed)) << c.restart << " step " << i;
            ASSERT_LE(value, 0x7FFF);
        }
    }
}

TEST(CPacketIdSequence, RestartGivesTheSameValuesAgain) {
    CPacketIdSequence sequence;
    sequence.Next(2);
    uint16_t a = sequence.Next(0), b = sequence.Next(0);
    EXPECT_EQ(sequence.Next(2), 0);
    EXPECT_EQ(sequence.Next(0), a);
    EXPECT_EQ(sequence.Next(0), b);
}

TEST(CReassemblyPacketMgr, OwnsTheGlobalSequence) {
    EXPECT_EQ(CPacketIdSequence::GetInstance(), nullptr);
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    EXPECT_FALSE(CReassemblyPacketMgr::CreateInstance());
    EXPECT_FALSE(CPacketIdSequence::CreateInstance());
    EXPECT_NE(CPacketIdSequence::GetInstance(), nullptr);
    CReassemblyPacketMgr::DestroyInstance();
    EXPECT_EQ(CReassemblyPacketMgr::GetInstance(), nullptr);
    EXPECT_EQ(CPacketIdSequence::GetInstance(), nullptr);
    CReassemblyPacketMgr::DestroyInstance();  // a second destroy does nothing

    // A sequence made elsewhere first keeps the manager from being made.
    ASSERT_TRUE(CPacketIdSequence::CreateInstance());
    // Creation fails as a whole here: no manager is left behind, and the sequence stays with its
    // maker, who has to destroy it.
    EXPECT_FALSE(CReassemblyPacketMgr::CreateInstance());
    EXPECT_EQ(CReassemblyPacketMgr::GetInstance(), nullptr);
    CPacketIdSequence::DestroyInstance();
}

}  // namespace
