#include "PracticeServerMove.h"

#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr size_t kMapNameBytes = 16;
// The newest form's tail (the next server's name) is not read by the client.
constexpr size_t kServerMoveTail = 128;

}  // namespace

bool IsHopWord(const std::string& line, bool& warp) {
    if (line != "!hop" && line != "!hop warp") return false;
    warp = line == "!hop warp";
    return true;
}

std::vector<uint8_t> BuildServerMove(uint16_t id, const ServerMove& move) {
    tal::ByteWriter w;
    w.U16(id);
    w.FixedString(move.mapName.substr(0, kMapNameBytes - 1), kMapNameBytes);
    w.U16(static_cast<uint16_t>(move.x));
    w.U16(static_cast<uint16_t>(move.y));
    w.U32(move.ip);
    w.U16(move.port);
    if (id == kServerMove) w.Zeros(kServerMoveTail);
    return w.Bytes();
}

}  // namespace tal::practice
