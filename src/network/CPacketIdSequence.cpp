/*
 * Produces the packet-id numbers with a linear congruential generator whose state, multiplier and
 * increment are loaded together from one of three seeds, and holds the single shared generator,
 * which CreateInstance must make before GetInstance gives anything but null.
 */
#include "network/CPacketIdSequence.h"

#include "network/PacketIdSeeds.h"

#include <memory>

namespace {
std::unique_ptr<CPacketIdSequence> g_sequence;
}  // namespace

CPacketIdSequence::CPacketIdSequence()
    : state_(tal::kAccountServerSeed.state),
      multiplier_(tal::kAccountServerSeed.multiplier),
      increment_(tal::kAccountServerSeed.increment) {}

uint16_t CPacketIdSequence::Next(int restart) {
    if (restart != 0) {
        const tal::PacketIdSeed& seed = restart == 2 ? tal::kCharServerSeed : tal::kMapServerSeed;
        state_ = seed.state;
        multiplier_ = seed.multiplier;
        increment_ = seed.increment;
        return 0;
    }
    state_ = multiplier_ * state_ + increment_;  // unsigned: wraps modulo 2^32
    // Bits 16 to 30 of the state: in a generator modulo a power of two the low bits repeat
    // soonest, so they stay out. State 0x80051234 gives 0x0005.
    return static_cast<uint16_t>((state_ >> 16) & 0x7FFF);
}

bool CPacketIdSequence::CreateInstance() {
    if (g_sequence) return false;
    g_sequence = std::make_unique<CPacketIdSequence>();
    return true;
}

void CPacketIdSequence::DestroyInstance() { g_sequence.reset(); }

CPacketIdSequence* CPacketIdSequence::GetInstance() { return g_sequence.get(); }
