/*
 * Builds a small skinned glTF scene in memory as a tinygltf model and returns it as .glb bytes,
 * with a tiny PNG encoder for its embedded texture. WriteSampleGlb sets up nodes and skin first,
 * then the texture, body, rigid mesh and animations, and serializes last. A Builder appends all
 * vertex, index, key and image bytes to one buffer and hands back the indices by which meshes,
 * skin and samplers refer to them. Node, mesh and skin numbers are written as literals, so the
 * order in which these are added is part of the design.
 */
#include "GltfWriter.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <tiny_gltf.h>
#include <zlib.h>

#include "foundation/ByteWriter.h"

namespace tal::tools {

// The extern declaration in the header gives this const array external linkage; without it, a
// namespace-scope const would be local to this file.
const float kBodyPositions[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 1, 0}};

namespace {

namespace gl = tinygltf;

// PNG stores integers with the high byte first, so the length 13 of IHDR becomes 00 00 00 0D.
void U32BE(ByteWriter& w, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) w.U8(static_cast<uint8_t>(v >> s));
}

// The type must have four characters. The length counts the data alone, while the checksum covers
// type and data, which is why both are joined in one array first.
void Chunk(ByteWriter& w, const char* type, const std::vector<uint8_t>& data) {
    U32BE(w, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> crcData(type, type + 4);
    crcData.insert(crcData.end(), data.begin(), data.end());
    w.Raw(crcData.data(), crcData.size());
    U32BE(w, static_cast<uint32_t>(crc32(0, crcData.data(), static_cast<uInt>(crcData.size()))));
}

// Collects accessors over one growing binary buffer.
class Builder {
public:
    explicit Builder(gl::Model& m) : m_(m) {}

    // Pads the buffer to a multiple of four before taking the offset, so float and 32-bit data
    // start aligned: after 75 bytes, the next view begins at 76. The padding belongs to no view.
    int View(const std::vector<uint8_t>& bytes) {
        while (bin_.Size() % 4) bin_.U8(0);
        gl::BufferView v;
        v.buffer = 0;
        v.byteOffset = bin_.Size();
        v.byteLength = bytes.size();
        bin_.Raw(bytes.data(), bytes.size());
        m_.bufferViews.push_back(v);
        return static_cast<int>(m_.bufferViews.size()) - 1;
    }

    // The type and comps must agree, since comps turns the value count into an element count: 32
    // floats as MAT4 with 16 comps give 2 matrices.
    int Floats(const std::vector<float>& values, int type, size_t comps) {
        ByteWriter w;
        for (float f : values) w.F32(f);
        gl::Accessor a;
        a.bufferView = View(w.Bytes());
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.type = type;
        a.count = values.size() / comps;
        // The first and last values serve as the bounds, so scalar input has to be in ascending
        // order, as key times are. glTF requires these bounds on animation input.
        if (type == TINYGLTF_TYPE_SCALAR && !values.empty()) {
            a.minValues = {values.front()};
            a.maxValues = {values.back()};
        }
        m_.accessors.push_back(a);
        return static_cast<int>(m_.accessors.size()) - 1;
    }

    int Shorts(const std::vector<uint16_t>& values, int type, size_t comps) {
        ByteWriter w;
        for (uint16_t v : values) w.U16(v);
        gl::Accessor a;
        a.bufferView = View(w.Bytes());
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        a.type = type;
        a.count = values.size() / comps;
        m_.accessors.push_back(a);
        return static_cast<int>(m_.accessors.size()) - 1;
    }

    int Ints(const std::vector<uint32_t>& values) {
        ByteWriter w;
        for (uint32_t v : values) w.U32(v);
        gl::Accessor a;
        a.bufferView = View(w.Bytes());
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        a.type = TINYGLTF_TYPE_SCALAR;
        a.count = values.size();
        m_.accessors.push_back(a);
        return static_cast<int>(m_.accessors.size()) - 1;
    }

    // Every view names buffer 0, which exists only once this has run. It copies the bytes gathered
    // so far, so it must follow the last View, Floats, Shorts or Ints call.
    void Finish() {
        gl::Buffer b;
        b.data = bin_.Bytes();
        m_.buffers.push_back(std::move(b));
    }

private:
    gl::Model& m_;
    ByteWriter bin_;
};

}  // namespace

// Expects width * height * 4 bytes, top row first. Each row gains a leading filter byte, so a 2x2
// picture becomes 18 bytes before compression.
std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        auto row = rgba.begin() + static_cast<long>(y) * width * 4;
        raw.insert(raw.end(), row, row + width * 4);
    }
    // zsize goes into compress as the room available and comes out as the length used; the resize
    // then drops the unused tail so that IDAT holds only the stream.
    uLongf zsize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zsize);
    compress(z.data(), &zsize, raw.data(), static_cast<uLong>(raw.size()));
    z.resize(zsize);
    ByteWriter w;
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    w.Raw(sig, 8);
    ByteWriter ihdr;
    U32BE(ihdr, static_cast<uint32_t>(width));
    U32BE(ihdr, static_cast<uint32_t>(height));
    ihdr.U8(8);  // bit depth
    ihdr.U8(6);  // RGBA
    ihdr.U8(0);
    ihdr.U8(0);
    ihdr.U8(0);
    Chunk(w, "IHDR", ihdr.Bytes());
    Chunk(w, "IDAT", z);
    Chunk(w, "IEND", {});
    return w.Bytes();
}

std::vector<uint8_t> WriteSampleGlb(const GltfSample& sample) {
    gl::Model m;
    m.asset.version = "2.0";
    m.asset.generator = "talvenor modeltool";
    Builder b(m);

    // Nodes: 0 root joint, 1 arm joint, 2 body (skinned), 3 hair_pivot (rigid, under arm).
    gl::Node root, arm, body, hair;
    root.name = "root";
    root.children = {1};
    if (sample.scale != 1.0f) root.scale = {sample.scale, sample.scale, sample.scale};
    arm.name = "arm";
    arm.translation = {0, 1, 0};
    arm.children = {3};
    body.name = "body";
    body.mesh = 0;
    body.skin = 0;
    hair.name = "hair_pivot";
    hair.mesh = 1;
    hair.translation = {0, 0.5, 0};  // baked into the rigid vertices
    // This order fixes the indices used elsewhere: the skin's joints 0 and 1, the animation target
    // 1, hair_pivot as child 3 and the scene roots 0 and 2.
    m.nodes = {root, arm, body, hair};
    // Extra joints go after the fixed nodes so the default file is unchanged.
    const size_t jointCount = 2 + sample.extraJointCount;
    for (size_t k = 0; k < sample.extraJointCount; ++k) {
        gl::Node j;
        j.name = "joint" + std::to_string(k + 2);
        j.translation = {0, 1, 0};
        // Before the push, the node count equals this joint's own index, so one more is the next
        // joint: the first extra joint is node 4 and points to 5. The last one gets no child.
        if (k + 1 < sample.extraJointCount) j.children = {static_cast<int>(m.nodes.size()) + 1};
        m.nodes.push_back(j);
    }
    if (sample.extraJointCount) m.nodes[1].children.push_back(4);

    gl::Skin skin;
    skin.name = "skeleton";
    skin.joints = {0, 1};
    // JOINTS_0 holds positions in this list, not node numbers. From slot 2 on they differ by two,
    // as nodes 2 and 3 are no joints: slot 2 is node 4.
    for (size_t k = 0; k < sample.extraJointCount; ++k) skin.joints.push_back(static_cast<int>(4 + k));
    skin.skeleton = 0;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<float> ibm(identity, identity + 16);
    ibm.insert(ibm.end(), identity, identity + 16);
    ibm[16 + 13] = -1;  // arm's inverse bind: one unit down
    for (size_t j = 2; j < jointCount; ++j) {
        ibm.insert(ibm.end(), identity, identity + 16);
        // Matrices are stored by column, so element 13 is the y translation. Joint j rests j units
        // up, and its inverse bind moves it back down by j. The root scale is left out here, which
        // lets it enlarge the skinned body.
        ibm[j * 16 + 13] = -static_cast<float>(j);
    }
    skin.inverseBindMatrices = b.Floats(ibm, TINYGLTF_TYPE_MAT4, 16);
    m.skins.push_back(skin);

    if (sample.withTexture) {
        std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0};
        gl::Image img;
        img.name = "body.bmp";
        img.mimeType = "image/png";
        // The PNG lies in the model's own buffer, so the .glb needs no image file beside it. The
        // MIME type states the format, whatever the name's ending.
        img.bufferView = b.View(EncodePngRgba(2, 2, px));
        m.images.push_back(img);
        gl::Texture tex;
        tex.source = 0;
        m.textures.push_back(tex);
    }
    gl::Material mat;
    mat.name = "skin";
    if (sample.withTexture) mat.pbrMetallicRoughness.baseColorTexture.index = 0;
    m.materials.push_back(mat);

    // Skinned body.
    std::vector<float> pos, nrm, uv, wts;
    std::vector<uint16_t> joints;
    const float weights[5][2] = {{1, 0}, {1, 0}, {0, 1}, {0, 1}, {0.5f, 0.5f}};
    for (int i = 0; i < 5; ++i) {
        pos.insert(pos.end(), kBodyPositions[i], kBodyPositions[i] + 3);
        nrm.insert(nrm.end(), {0, 0, 1});
        uv.insert(uv.end(), {kBodyPositions[i][0], kBodyPositions[i][1] / 2});
        // Slots 2 and 3 are fillers with weight 0; the first two weights blend root and arm.
        joints.insert(joints.end(), {0, 1, 0, 0});
        wts.insert(wts.end(), {weights[i][0], weights[i][1], 0, 0});
    }
    // The strip: pairs of vertices rising from root to the top joint.
    const size_t pairs = (sample.extraBodyVertices + 1) / 2;
    const float top = static_cast<float>(jointCount - 1);
    float maxY = 2;
    for (size_t k = 0; k < sample.extraBodyVertices; ++k) {
        // Both vertices of a pair share a height because k / 2 is an integer division. With 4
        // joints and 8 vertices, top is 3 and the pairs lie at 0, 1, 2 and 3. A single pair stays
        // at 0, avoiding a division by zero.
        float y = pairs > 1 ? top * static_cast<float>(k / 2) / static_cast<float>(pairs - 1) : 0;
        float x = static_cast<float>(k % 2);
        maxY = std::max(maxY, y);
        pos.insert(pos.end(), {x, y, 0});
        nrm.insert(nrm.end(), {0, 0, 1});
        uv.insert(uv.end(), {x, y / top});
        size_t below = std::min(static_cast<size_t>(y), jointCount - 1);
        for (int d = -1; d <= 2; ++d) {
            // Takes the joint below, its lower neighbour and the two above, held to the joints
            // that exist. With 4 joints, y = 1.5 gives 0, 1, 2, 3 and y = 0 gives 0, 0, 1, 2.
            long j = std::clamp(static_cast<long>(below) + d, 0L, static_cast<long>(jointCount) - 1);
            joints.push_back(static_cast<uint16_t>(j));
        }
        wts.insert(wts.end(), {0.1f, 0.4f, 0.4f, 0.1f});
    }
    std::vector<uint16_t> bodyIndices = {0, 1, 4, 4, 1, 3, 4, 3, 2};
    // Each run of three neighbouring strip vertices forms a triangle, offset by the 5 fixed body
    // vertices. Writing k + 2 on the left keeps counts below 2 from wrapping around.
    for (size_t k = 0; k + 2 < sample.extraBodyVertices; ++k)
        for (size_t c = 0; c < 3; ++c) bodyIndices.push_back(static_cast<uint16_t>(5 + k + c));
    gl::Primitive bp;
    bp.mode = TINYGLTF_MODE_TRIANGLES;
    bp.material = 0;
    bp.attributes["POSITION"] = b.Floats(pos, TINYGLTF_TYPE_VEC3, 3);
    // glTF requires bounds on POSITION, and Floats sets them only for scalars. maxY starts at the
    // fixed body's height of 2 and grows with the strip.
    m.accessors[static_cast<size_t>(bp.attributes["POSITION"])].minValues = {0, 0, 0};
    m.accessors[static_cast<size_t>(bp.attributes["POSITION"])].maxValues = {1, maxY, 0};
    bp.attributes["NORMAL"] = b.Floats(nrm, TINYGLTF_TYPE_VEC3, 3);
    bp.attributes["TEXCOORD_0"] = b.Floats(uv, TINYGLTF_TYPE_VEC2, 2);
    bp.attributes["JOINTS_0"] = b.Shorts(joints, TINYGLTF_TYPE_VEC4, 4);
    bp.attributes["WEIGHTS_0"] = b.Floats(wts, TINYGLTF_TYPE_VEC4, 4);
    bp.indices = b.Shorts(bodyIndices, TINYGLTF_TYPE_SCALAR, 1);
    gl::Mesh bodyMesh;
    bodyMesh.name = "body";
    bodyMesh.primitives.push_back(bp);
    m.meshes.push_back(bodyMesh);

    // Rigid mesh: a fan of triangles in the hair node's space.
    size_t n = std::max<size_t>(sample.rigidVertexCount, 3);
    std::vector<float> rpos, rnrm;
    std::vector<uint32_t> ridx;
    for (size_t i = 0; i < n; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(n) * 6.2831853f;
        rpos.insert(rpos.end(), {std::cos(a) * 0.25f, 0, std::sin(a) * 0.25f});
        rnrm.insert(rnrm.end(), {0, 1, 0});
    }
    // All triangles share vertex 0: n = 5 gives (0,1,2), (0,2,3) and (0,3,4).
    for (size_t i = 1; i + 1 < n; ++i)
        ridx.insert(ridx.end(), {0, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1)});
    gl::Primitive rp;
    rp.mode = TINYGLTF_MODE_TRIANGLES;
    rp.attributes["POSITION"] = b.Floats(rpos, TINYGLTF_TYPE_VEC3, 3);
    m.accessors[static_cast<size_t>(rp.attributes["POSITION"])].minValues = {-0.25, 0, -0.25};
    m.accessors[static_cast<size_t>(rp.attributes["POSITION"])].maxValues = {0.25, 0, 0.25};
    rp.attributes["NORMAL"] = b.Floats(rnrm, TINYGLTF_TYPE_VEC3, 3);
    rp.indices = b.Ints(ridx);
    gl::Mesh hairMesh;
    hairMesh.name = "hair_pivot";
    hairMesh.primitives.push_back(rp);
    m.meshes.push_back(hairMesh);

    for (int k = 0; k < sample.animationCount; ++k) {
        const float s = std::sqrt(0.5f);
        int times = b.Floats({0, 1, 2}, TINYGLTF_TYPE_SCALAR, 1);
        // Quaternions in x, y, z, w order. The middle key has sine and cosine of 45 degrees, half
        // the angle, which makes a 90 degree turn about Z.
        int rots = b.Floats({0, 0, 0, 1, 0, 0, s, s, 0, 0, 0, 1}, TINYGLTF_TYPE_VEC4, 4);
        gl::Animation anim;
        anim.name = "wave" + std::to_string(k);
        gl::AnimationSampler smp;
        smp.input = times;
        smp.output = rots;
        smp.interpolation = "LINEAR";
        anim.samplers.push_back(smp);
        gl::AnimationChannel ch;
        ch.sampler = 0;
        ch.target_node = 1;
        ch.target_path = "rotation";
        anim.channels.push_back(ch);
        // The extra joints reuse sampler 0. Each turns relative to its parent, so the angles add
        // up along the chain: at t = 1 arm stands at 90 degrees, joint2 at 180.
        for (size_t j = 0; j < sample.extraJointCount; ++j) {
            ch.target_node = static_cast<int>(4 + j);
            anim.channels.push_back(ch);
        }
        m.animations.push_back(anim);
    }
    b.Finish();

    gl::Scene scene;
    scene.name = "sample";
    // Arm, hair and the extra joints are reached through root. The body is a root of its own, as
    // its skin places it by the joints.
    scene.nodes = {0, 2};
    m.scenes.push_back(scene);
    m.defaultScene = 0;

    std::ostringstream out;
    gl::TinyGLTF writer;
    // The flags turn pretty printing off and binary output on, giving a .glb with the buffer
    // inside.
    writer.WriteGltfSceneToStream(&m, out, false, true);
    std::string s = out.str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

}  // namespace tal::tools
