// packetseeds: writes the seed inputs of the packet-handler fuzz target, one
// per id of the game mode's handler table, so that the seeds follow the table
// as handlers are added.
//   packetseeds OUTDIR   OUTDIR/id_XXXX.bin: the id's packet at its framed
//                        length; a variable-length id at its minimum and
//                        again with 64 bytes more (a name, a few records);
//                        OUTDIR/all_ids.bin: a monster in sight, then every
//                        id's packets in a row
#include "PacketSeed.h"
#include "mode/game/packets/PacketTable.h"
#include "network/GamePackets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool WriteSeed(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::fprintf(stderr, "packetseeds: cannot write %s\n", path.string().c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: packetseeds OUTDIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    tal::net::ActorInfo monster;
    monster.kind = tal::net::kKindMonster;
    monster.job = 1002;
    monster.gid = 50001;
    monster.x = monster.y = 42;
    std::vector<uint8_t> all = tal::net::BuildActorStand(monster);
    int written = 0;
    for (uint16_t id : tal::packets::GameModePacketTable().Ids()) {
        char name[16];
        std::snprintf(name, sizeof name, "id_%04X.bin", id);
        const std::vector<uint8_t> bytes = tal::tools::PacketSeed(id);
        all.insert(all.end(), bytes.begin(), bytes.end());
        if (!WriteSeed(dir / name, bytes)) return 1;
        ++written;
    }
    if (!WriteSeed(dir / "all_ids.bin", all)) return 1;
    std::printf("packetseeds: %d ids in %s\n", written, dir.string().c_str());
    return 0;
}
