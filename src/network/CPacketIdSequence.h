#pragma once
// The pseudo-random sequence that the client and the server run in step; each
// sent packet's id is XORed with its next value.
#include <cstdint>

class CPacketIdSequence {
public:
    // The state a new sequence starts from (the account server's).
    CPacketIdSequence();

    // restart 1 (map server) or 2 (character server) loads that connection's
    // starting point and returns 0; any other non-zero value counts as 1.
    // restart 0 advances and returns 15 bits of the new state.
    uint16_t Next(int restart);

    // The global sequence; false when it exists already.
    static bool CreateInstance();
    static void DestroyInstance();
    // Null while it does not exist.
    static CPacketIdSequence* GetInstance();

private:
    uint32_t state_;
    uint32_t multiplier_;
    uint32_t increment_;
};
