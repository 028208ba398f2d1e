/*
 * Turns a layer order table into bytes, nesting layers, actions and frames with a count ahead of
 * each list, and supplies a small sample table.
 */
#include "ImfWriter.h"

#include "foundation/ByteWriter.h"

namespace tal::tools {

std::vector<uint8_t> BuildImf(const ImfFile& imf) {
    ByteWriter w;
    w.F32(imf.version);
    w.I32(imf.spare);
    // Stores the highest index, not the count: two layers give 1, none gives -1.
    w.I32(static_cast<int32_t>(imf.layers.size()) - 1);
    for (const auto& layer : imf.layers) {
        w.I32(static_cast<int32_t>(layer.size()));
        for (const ImfActionFrames& action : layer) {
            w.I32(static_cast<int32_t>(action.size()));
            for (const ImfFrame& f : action) {
                w.I32(f.priority);
                w.I32(f.offsetX);
                w.I32(f.offsetY);
            }
        }
    }
    return w.Bytes();
}

ImfFile SampleImf() {
    ImfFile imf;
    // Frame counts of 1, 3, 2 and 2 make a misread count shift what follows.
    imf.layers = {
        {{{1, 3, -4}}, {{0, 5, 6}, {1, 7, 8}, {0, 9, 10}}},
        {{{0, -1, -2}, {0, -3, -4}}, {{1, 11, 12}, {0, 13, 14}}},
    };
    return imf;
}

}  // namespace tal::tools
