// Skinning a 2,000-vertex mesh on a 40-bone skeleton each frame through the
// skeletal-model layer, against plain loops doing the same linear-blend math
// on raw arrays: the deform alone, and the whole frame (sample the animation,
// build the world pose, deform).
#include "BenchRatio.h"
#include "GltfWriter.h"
#include "resource/SkinnedModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

namespace md = tal::model;

// Array sizes and loop bounds on both sides use this count, and TheScene stops the run if the
// loaded skeleton has any other number of bones.
constexpr size_t kBones = 40;
constexpr size_t kVertices = 2000;
constexpr float kFrameStep = 1.0f / 60.0f;

// The model and mesh pointers are reached through the file, so the file has to live as long as
// they are used. Members are destroyed in reverse order, so the poses, the binding and the
// instance go before the file they were made from.
struct Scene {
    std::unique_ptr<md::File> file;
    const md::Model* model = nullptr;
    const md::Mesh* mesh = nullptr;
    std::unique_ptr<md::ModelInstance> instance;
    std::unique_ptr<md::MeshBinding> binding;
    std::unique_ptr<md::LocalPose> local;
    std::unique_ptr<md::WorldPose> world;
};

// The same mesh, skeleton and animation unpacked into flat arrays.
struct Raw {
    std::vector<float> position, normal, uv, weight;  // 3, 3, 2, 4 per vertex
    // Already translated through the mesh binding, so RawDeform can index the composite matrices
    // directly.
    std::vector<int> bone;                            // 4 per vertex, skeleton indices
    // Negative for a root. RawPose makes one forward pass, so a parent has to stand before its
    // children.
    std::vector<int> parent;
    std::vector<float> restT, restR, restS;  // 3, 4, 3 per bone
    std::vector<float> inverseBind;          // 16 per bone
    std::vector<int> animated;               // 1 when the bone has a rotation track
    std::vector<float> keyTimes, keyRotations;  // shared by every track: 4 floats per key
    float duration = 0;
    // Rewritten by each RawPose call. World places a bone in the model, and composite is the
    // inverse bind matrix times world, which is what vertices are multiplied by.
    std::vector<float> world, composite;  // 16 per bone
    // Position in floats 0 to 2, normal in 3 to 5, uv in 6 and 7.
    std::vector<float> out;               // 8 per vertex, the deformer's layout
};

Scene& TheScene() {
    static Scene s = [] {
        Scene s;
        tal::tools::GltfSample sample;
        sample.withTexture = false;
        // The subtracted numbers are what the sample must bring without extras: 38 extra joints
        // have to end as 40 bones and 1,995 extra vertices as 2,000. The shape check after loading
        // stops the run if the totals differ.
        sample.extraJointCount = kBones - 2;
        sample.extraBodyVertices = kVertices - 5;
        std::vector<uint8_t> glb = tal::tools::WriteSampleGlb(sample);
        std::string error;
        s.file = md::ReadEntireFileFromMemory(glb.size(), glb.data(), &error);
        if (!s.file) {
            std::fprintf(stderr, "sample model failed to load: %s\n", error.c_str());
            std::exit(1);
        }
        const md::FileInfo* info = md::GetFileInfo(s.file.get());
        s.model = &info->models.at(0);
        for (const md::Mesh* m : s.model->meshes)
            if (m->name == "body") s.mesh = m;
        const md::Skeleton& sk = *s.model->skeleton;
        // The raw loops run to kBones and kVertices without looking at the vector sizes, so a
        // model of another shape would make them read past the end.
        if (!s.mesh || sk.bones.size() != kBones || md::GetMeshVertexCount(*s.mesh) != kVertices) {
            std::fprintf(stderr, "sample model has the wrong shape\n");
            std::exit(1);
        }
        s.instance = md::InstantiateModel(*s.model);
        // RawPose wraps the clock with fmod, so this control has to keep repeating as well for the
        // two sides to agree once the clock passes the animation's end.
        md::SetControlLoopCount(md::PlayControlledAnimation(0, info->animations.at(0), *s.instance), 0);
        s.binding = md::NewMeshBinding(*s.mesh, sk, sk);
        s.local = md::NewLocalPose(kBones);
        s.world = md::NewWorldPose(kBones);
        return s;
    }();
    return s;
}

Raw& TheRaw() {
    // Built on first use from TheScene, which is thereby loaded first. Later calls return the same
    // arrays.
    static Raw r = [] {
        Scene& s = TheScene();
        Raw r;
        const int* map = md::GetMeshBindingToBoneIndices(*s.binding);
        for (const md::SkinVertex& v : s.mesh->vertices) {
            r.position.insert(r.position.end(), v.pnt.position, v.pnt.position + 3);
            r.normal.insert(r.normal.end(), v.pnt.normal, v.pnt.normal + 3);
            r.uv.insert(r.uv.end(), v.pnt.uv, v.pnt.uv + 2);
            r.weight.insert(r.weight.end(), v.weights, v.weights + 4);
            // The vertex holds indices into the mesh's own bone list, and the map turns them into
            // skeleton indices once, here, outside the timed loops.
            for (uint16_t b : v.bones) r.bone.push_back(map[b]);
        }
        const md::Skeleton& sk = *s.model->skeleton;
        const md::Animation& anim = md::GetFileInfo(s.file.get())->animations.at(0);
        for (const md::Bone& b : sk.bones) {
            r.parent.push_back(b.parent);
            r.restT.insert(r.restT.end(), b.translation, b.translation + 3);
            r.restR.insert(r.restR.end(), b.rotation, b.rotation + 4);
            r.restS.insert(r.restS.end(), b.scale, b.scale + 3);
            r.inverseBind.insert(r.inverseBind.end(), b.inverseBind, b.inverseBind + 16);
            int has = 0;
            // Tracks are matched to bones by name. The flag becomes 1 if at least one matching
            // track has rotation keys; translation and scale are taken from the rest pose either
            // way.
            for (const auto& t : anim.tracks) has |= t.boneName == b.name && !t.rotationTimes.empty();
            r.animated.push_back(has);
        }
        // Every track of the sample carries the same keys, so one copy serves all bones.
        r.keyTimes = anim.tracks.at(0).rotationTimes;
        r.keyRotations = anim.tracks.at(0).rotations;
        r.duration = anim.duration;
        // RawPose and RawDeform write these by index and never grow them, so they need their full
        // size now.
        r.world.assign(kBones * 16, 0);
        r.composite.assign(kBones * 16, 0);
        r.out.assign(kVertices * 8, 0);
        return r;
    }();
    return r;
}

// The three steps depend on each other: the clock picks the moment, sampling fills the local pose
// at that moment, and the world pose is built from the local one. The result stays in s.world,
// where callers fetch the composite matrices for the deform.
void LayerFrame(Scene& s, float clock) {
    const md::Skeleton& sk = *s.model->skeleton;
    md::SetModelClock(*s.instance, clock);
    md::SampleModelAnimations(*s.instance, 0, kBones, *s.local);
    md::BuildWorldPose(sk, 0, kBones, *s.local, nullptr, *s.world);
}

// Row-vector 4x4 product, out = a x b; out must not alias a or b.
inline void Mul(const float* a, const float* b, float* out) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + a[i * 4 + 3] * b[12 + j];
}

// Samples the shared rotation track once, then walks the bones to fill world and composite. It
// needs at least two keys, since it reads a key on either side of the time.
void RawPose(Raw& r, float clock) {
    // Wraps the clock into one pass of the animation: with a duration of 1 second, clock 1.4
    // samples at 0.4. A zero duration gives time 0 instead of a division by zero inside fmod.
    float t = r.duration > 0 ? std::fmod(clock, r.duration) : 0;
    // The upper key of the interval, kept between 1 and the last index so that hi - 1 and hi are
    // both valid. With keys at 0, 0.5 and 1 and t = 0.5, it moves on to 2 and the fraction below
    // becomes 0.
    size_t hi = 1;
    while (hi + 1 < r.keyTimes.size() && r.keyTimes[hi] <= t) ++hi;
    float f = (t - r.keyTimes[hi - 1]) / (r.keyTimes[hi] - r.keyTimes[hi - 1]);
    // Holds the first key before the track starts and the last key after it ends, rather than
    // extrapolating.
    f = std::fmin(std::fmax(f, 0.0f), 1.0f);
    const float* qa = &r.keyRotations[(hi - 1) * 4];
    const float* qb = &r.keyRotations[hi * 4];
    // A quaternion and its negative are the same rotation. Flipping the second key when the dot
    // product is negative makes the blend take the short way round.
    float sign = qa[0] * qb[0] + qa[1] * qb[1] + qa[2] * qb[2] + qa[3] * qb[3] < 0 ? -1.0f : 1.0f;
    float q[4], len = 0;
    for (int c = 0; c < 4; ++c) {
        // A component-wise blend does not keep unit length, so the sum of squares is gathered here
        // for the normalising below, which the matrix formula relies on.
        q[c] = qa[c] + (sign * qb[c] - qa[c]) * f;
        len += q[c] * q[c];
    }
    len = std::sqrt(len);
    for (float& c : q) c /= len;

    for (size_t i = 0; i < kBones; ++i) {
        const float* rq = r.animated[i] ? q : &r.restR[i * 4];
        const float* tr = &r.restT[i * 3];
        const float* sc = &r.restS[i * 3];
        float x = rq[0], y = rq[1], z = rq[2], w = rq[3];
        // Rows are the scaled rotation axes and the last row is the translation, so a row vector
        // is scaled first, then rotated, then moved.
        const float m[16] = {(1 - 2 * (y * y + z * z)) * sc[0], 2 * (x * y + w * z) * sc[0], 2 * (x * z - w * y) * sc[0], 0,
                             2 * (x * y - w * z) * sc[1], (1 - 2 * (x * x + z * z)) * sc[1], 2 * (y * z + w * x) * sc[1], 0,
                             2 * (x * z + w * y) * sc[2], 2 * (y * z - w * x) * sc[2], (1 - 2 * (x * x + y * y)) * sc[2], 0,
                             tr[0], tr[1], tr[2], 1};
        float* wm = &r.world[i * 16];
        if (r.parent[i] >= 0)
            Mul(m, &r.world[static_cast<size_t>(r.parent[i]) * 16], wm);
        else
            for (int e = 0; e < 16; ++e) wm[e] = m[e];
        // Read left to right: the inverse bind takes a vertex from the bind pose into the bone's
        // space, then world carries it to the animated place.
        Mul(&r.inverseBind[i * 16], wm, &r.composite[i * 16]);
    }
}

// Blends up to four bone matrices into one, then transforms position and normal by it, so the
// vertex is multiplied once and not once per bone.
void RawDeform(Raw& r, const float* composite) {
    for (size_t i = 0; i < kVertices; ++i) {
        float m[16] = {};
        for (int k = 0; k < 4; ++k) {
            float wk = r.weight[i * 4 + k];
            // An unused influence costs nothing, and its bone index is not looked at.
            if (wk == 0) continue;
            const float* b = composite + static_cast<size_t>(r.bone[i * 4 + k]) * 16;
            for (int e = 0; e < 16; ++e) m[e] += wk * b[e];
        }
        const float* p = &r.position[i * 3];
        const float* n = &r.normal[i * 3];
        float* o = &r.out[i * 8];
        float len = 0;
        for (int c = 0; c < 3; ++c) {
            // Only the position adds the translation in elements 12 to 14; a normal is a direction
            // and takes the upper three rows alone.
            o[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
            o[3 + c] = n[0] * m[c] + n[1] * m[4 + c] + n[2] * m[8 + c];
            len += o[3 + c] * o[3 + c];
        }
        // Blending and scale change the normal's length, so it is brought back to 1. A zero normal
        // stays zero instead of being divided by zero.
        if (len > 0) {
            len = std::sqrt(len);
            for (int c = 3; c < 6; ++c) o[c] /= len;
        }
        o[6] = r.uv[i * 2];
        o[7] = r.uv[i * 2 + 1];
    }
}

// Both paths must produce the same vertices, or the comparison means nothing.
void CheckAgreement() {
    // Each benchmark calls this first and the library may enter a benchmark function several
    // times, so the comparison runs just once per process, ahead of the timed loops.
    static bool checked = false;
    if (checked) return;
    checked = true;
    Scene& s = TheScene();
    Raw& r = TheRaw();
    std::vector<md::PNT332Vertex> out(kVertices);
    for (float clock : {0.0f, 0.37f, 1.4f}) {
        LayerFrame(s, clock);
        md::DeformVertices(*s.mesh, md::GetMeshBindingToBoneIndices(*s.binding),
                           md::GetWorldPoseComposite4x4Array(*s.world), kVertices, out.data());
        RawPose(r, clock);
        RawDeform(r, r.composite.data());
        for (size_t i = 0; i < kVertices; ++i) {
            // Reads eight floats in a row starting at the position, which relies on the layer's
            // vertex having the same packed order as Raw::out.
            const float* a = &out[i].position[0];
            const float* b = &r.out[i * 8];
            // The tolerance grows with the value: 0.001 near 0, and 0.01 for a coordinate of 9.
            for (int c = 0; c < 8; ++c)
                if (std::fabs(a[c] - b[c]) > 1e-3f * (1 + std::fabs(b[c]))) {
                    std::fprintf(stderr, "layer and raw loop disagree at vertex %zu, t=%g\n", i, clock);
                    std::exit(1);
                }
        }
    }
}

void BM_LayerDeform(benchmark::State& state) {
    CheckAgreement();
    Scene& s = TheScene();
    // Posed once before the loop, so only the deform is timed. BM_RawDeform poses at the same 0.5
    // seconds.
    LayerFrame(s, 0.5f);
    std::vector<md::PNT332Vertex> out(kVertices);
    const int* map = md::GetMeshBindingToBoneIndices(*s.binding);
    const float* composite = md::GetWorldPoseComposite4x4Array(*s.world);
    for (auto _ : state) {
        md::DeformVertices(*s.mesh, map, composite, kVertices, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kVertices));
}

void BM_RawDeform(benchmark::State& state) {
    CheckAgreement();
    Raw& r = TheRaw();
    RawPose(r, 0.5f);
    for (auto _ : state) {
        RawDeform(r, r.composite.data());
        benchmark::DoNotOptimize(r.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kVertices));
}

void BM_LayerFrame(benchmark::State& state) {
    CheckAgreement();
    Scene& s = TheScene();
    std::vector<md::PNT332Vertex> out(kVertices);
    const int* map = md::GetMeshBindingToBoneIndices(*s.binding);
    float clock = 0;
    for (auto _ : state) {
        LayerFrame(s, clock);
        md::DeformVertices(*s.mesh, map, md::GetWorldPoseComposite4x4Array(*s.world), kVertices, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        // Moves one frame at 60 per second, so the sampled time changes with each iteration, and
        // BM_RawFrame steps through the same clock values.
        clock += kFrameStep;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kVertices));
}

void BM_RawFrame(benchmark::State& state) {
    CheckAgreement();
    Raw& r = TheRaw();
    float clock = 0;
    for (auto _ : state) {
        RawPose(r, clock);
        RawDeform(r, r.composite.data());
        benchmark::DoNotOptimize(r.out.data());
        benchmark::ClobberMemory();
        clock += kFrameStep;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kVertices));
}

BENCHMARK(BM_LayerDeform);
BENCHMARK(BM_RawDeform);
BENCHMARK(BM_LayerFrame);
BENCHMARK(BM_RawFrame);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(argc, argv,
                                     {{"BM_LayerDeform", "BM_RawDeform"}, {"BM_LayerFrame", "BM_RawFrame"}});
}
