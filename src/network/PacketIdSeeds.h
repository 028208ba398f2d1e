#pragma once
// Starting points of the packet-id sequence, shared with the servers. They
// keep both ends in step and are no protection: anyone can read them here.
#include <cstdint>

namespace tal {

struct PacketIdSeed {
    uint32_t state;
    uint32_t multiplier;
    uint32_t increment;
};

// As created: the account server's connection, which never restarts.
inline constexpr PacketIdSeed kAccountServerSeed = {0x1F2E3D4Cu, 0x000343FDu, 0x00269EC3u};
// Restart 1, right after connecting to a map server.
inline constexpr PacketIdSeed kMapServerSeed = {0x6B8B4567u, 0x41C64E6Du, 0x00003039u};
// Restart 2, right after connecting to a character server.
inline constexpr PacketIdSeed kCharServerSeed = {0x327B23C6u, 0x000343FDu, 0x00269EC3u};

}  // namespace tal
