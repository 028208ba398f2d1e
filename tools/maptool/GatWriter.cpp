/*
 * Serialises a GatFile in one pass; no cell count is written, so cells must hold exactly width x
 * height entries.
 */
#include "GatWriter.h"

#include "foundation/ByteWriter.h"

namespace tal::tools {

std::vector<uint8_t> BuildGat(const GatFile& gat) {
    ByteWriter w;
    w.Raw("VTAT", 4);
    w.U8(gat.major);
    w.U8(gat.minor);
    w.I32(gat.width);
    w.I32(gat.height);
    for (const GatCell& cell : gat.cells) {
        for (float v : cell.h) w.F32(v);
        w.I32(cell.type);
    }
    return w.Bytes();
}

}  // namespace tal::tools
