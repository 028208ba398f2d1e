// packetseeds: writes the seed inputs of the packet-handler fuzz target, one
// per id of the game mode's handler table, so that the seeds follow the table
// as handlers are added.
//   packetseeds OUTDIR   OUTDIR/id_XXXX.bin: the id's packet at its framed
//                        length; a variable-length id at its minimum and
//                        again with 64 bytes more (a name, a few records);
//                        OUTDIR/all_ids.bin: a monster in sight, then every
//                        id's packets in a row
#include "foundation/ByteWriter.h"
#include "mode/game/packets/PacketTable.h"
#include "network/CPacketLengthTable.h"
#include "network/GamePackets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kExtraBytes = 64;

// Small values every third byte: counts, types and list kinds stay near the
// ones a server sends, and the fuzzer has something to change.
void Packet(tal::ByteWriter& w, uint16_t id, int length, bool variable) {
    w.U16(id);
    int at = 2;
    if (variable) {
        w.U16(static_cast<uint16_t>(length));
        at = 4;
    }
    for (; at < length; ++at) w.U8(static_cast<uint8_t>(at % 3 == 0 ? 1 + at / 3 % 7 : 0));
}

std::vector<uint8_t> Seed(uint16_t id) {
    const auto [kind, size] = PacketLengthTable().Find(id);
    tal::ByteWriter w;
    if (kind == 1) {
        Packet(w, id, size, false);
    } else {
        // An id the length table does not know is framed by its length field too.
        const int minimum = size < 4 ? 4 : size;
        Packet(w, id, minimum, true);
        Packet(w, id, minimum + kExtraBytes, true);
    }
    return w.Bytes();
}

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
        const std::vector<uint8_t> bytes = Seed(id);
        all.insert(all.end(), bytes.begin(), bytes.end());
        if (!WriteSeed(dir / name, bytes)) return 1;
        ++written;
    }
    if (!WriteSeed(dir / "all_ids.bin", all)) return 1;
    std::printf("packetseeds: %d ids in %s\n", written, dir.string().c_str());
    return 0;
}
