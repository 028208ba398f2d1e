/*
 * Serialises an RswFile as one stream: versioned header, object records, then the quadtree. Which
 * fields appear depends on the major and minor version, and a field the version lacks is skipped
 * without notice. The fields follow file order, not the order in which versions brought them in,
 * so the version tests do not ascend.
 */
#include "RswWriter.h"

#include "foundation/ByteWriter.h"

namespace tal::tools {
namespace {

void Floats(ByteWriter& w, const float* v, int n) {
    for (int i = 0; i < n; ++i) w.F32(v[i]);
}

}  // namespace

std::vector<uint8_t> BuildRsw(const RswFile& f) {
    // Major 2 passes every test whatever its minor, so 2.0 still gets the 1.9 fields; major 0
    // passes none.
    auto atLeast = [&f](uint8_t minor) { return f.major == 2 || (f.major == 1 && f.minor >= minor); };
    ByteWriter w;
    w.Raw("VTSW", 4);
    w.U8(f.major);
    w.U8(f.minor);
    if (f.major == 2 && f.minor >= 2) w.U8(f.renderFlag);
    w.FixedString(f.mapName, 40);
    w.FixedString(f.groundFile, 40);
    if (atLeast(4)) w.FixedString(f.attrFile, 40);
    w.FixedString(f.sourceFile, 40);
    if (atLeast(3)) w.F32(f.waterLevel);
    if (atLeast(8)) {
        w.I32(f.waterType);
        w.F32(f.waveHeight);
        w.F32(f.waveSpeed);
        w.F32(f.wavePitch);
    }
    if (atLeast(9)) w.I32(f.waterAnimSpeed);
    if (atLeast(5)) {
        w.I32(f.lightLongitude);
        w.I32(f.lightLatitude);
        Floats(w, f.diffuse, 3);
        Floats(w, f.ambient, 3);
    }
    // This 1.7 field comes before the 1.6 extents; swapping the two blocks would shift everything
    // after them.
    if (atLeast(7)) w.U32(f.extra);
    if (atLeast(6)) {
        w.I32(f.groundTop);
        w.I32(f.groundBottom);
        w.I32(f.groundLeft);
        w.I32(f.groundRight);
    }
    w.U32(static_cast<uint32_t>(f.objects.size()));
    for (const RswObjectSpec& o : f.objects) {
        // The type is written as given. An unknown one adds no body, so such a record is just
        // these four bytes.
        w.I32(o.type);
        if (o.type == 1) {
            const RswModelSpec& m = o.model;
            if (atLeast(3)) {
                w.FixedString(m.name, 40);
                w.I32(m.animType);
                w.F32(m.animSpeed);
                w.I32(m.blockType);
            }
            w.FixedString(m.modelFile, 80);
            w.FixedString(m.nodeName, 80);
            Floats(w, m.position, 3);
            Floats(w, m.rotation, 3);
            Floats(w, m.scale, 3);
        } else if (o.type == 2) {
            for (int i = 0; i < 108; ++i) w.U8(o.filler);
        } else if (o.type == 3) {
            const RswSoundSpec& s = o.sound;
            w.FixedString(s.name, 80);
            w.FixedString(s.waveFile, 80);
            Floats(w, s.position, 3);
            w.F32(s.volume);
            w.I32(s.width);
            w.I32(s.height);
            w.F32(s.range);
            if (f.major == 2) w.F32(s.cycle);
        } else if (o.type == 4) {
            const RswEffectSpec& e = o.effect;
            w.FixedString(e.name, 80);
            Floats(w, e.position, 3);
            w.I32(e.effectId);
            w.F32(e.emitSpeed);
            Floats(w, e.params, 4);
        }
    }
    // Always writes 1,365 x 12 = 16,380 floats, 65,520 bytes: a short list is filled up with zeros
    // and surplus values are ignored.
    if (f.major == 2 && f.minor >= 1)
        for (size_t i = 0; i < kRswQuadTreeNodes * kRswQuadTreeFloats; ++i)
            w.F32(i < f.quadTree.size() ? f.quadTree[i] : 0.0f);
    return std::move(w.Bytes());
}

}  // namespace tal::tools
