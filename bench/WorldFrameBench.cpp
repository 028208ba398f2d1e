// A frame of a large map on the CPU fake of the drawing device: a 400 x 400
// cell ground with 2,000 placed models in the world's scene tree, culled the
// way the camera culls (six frustum planes against the tree, whole subtrees
// taken when fully inside) and the visible models and ground cells queued,
// against projecting the same vertices alone.
#include "3dlib/C3dModelRes.h"
#include "3dlib/renderer/CRenderer.h"
#include "BenchRatio.h"
#include "FakeRendererStage.h"
#include "FrameClock.h"
#include "GndWriter.h"
#include "RsmWriter.h"
#include "resource/C3dAttr.h"
#include "resource/CQuadTreeNodeRes.h"
#include "resource/CGndRes.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
#include "world/CWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 400;
constexpr int kModels = 2000;

// Dot(n, p) + d is the signed distance of p, positive on the inner side. The normal has unit
// length, so distances compare directly with box sizes.
struct Plane {
    Vector3 n;
    float d;
};

// The camera's frame: planes, the leaves it keeps and what they hold.
struct Frame {
    // Cut leaves have their models tested one by one, full leaves do not. The pointers lead into
    // the scene tree, so they hold only until it is rebuilt or cleared.
    std::vector<const CQuadTreeNode*> partLeaves, fullLeaves;

    // 0 outside, 1 cut, 2 inside.
    static int Classify(const Plane (&planes)[6], const Vector3& centre, const float half[3], const Vector3 axes[3]) {
        int result = 2;
        for (const Plane& p : planes) {
            const float distance = Dot(p.n, centre) + p.d;
            float radius = 0;
            for (int i = 0; i < 3; ++i) radius += std::fabs(Dot(p.n, axes[i])) * half[i];
            if (distance > radius) continue;
            if (distance > -radius) {
                // A cut does not end the loop, because a later plane may still put the box wholly
                // outside.
                result = 1;
                continue;
            }
            return 0;
        }
        return result;
    }

    // Walks down from a node, dropping a subtree as soon as its box is outside. Once a box is
    // fully inside, the flag passes down and no plane is tested below it. Leaves are recorded only
    // at kMaxDepth, so depth must be the node's true level.
    void Cull(const Plane (&planes)[6], const CQuadTreeNode& node, int depth, bool inside) {
        static const Vector3 kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        int kind = 2;
        if (!inside) {
            const float half[3] = {node.halfSize.x, node.halfSize.y, node.halfSize.z};
            kind = Classify(planes, node.centre, half, kAxes);
            if (kind == 0) return;
        }
        if (depth == CQuadTreeNode::kMaxDepth) {
            (kind == 2 ? fullLeaves : partLeaves).push_back(&node);
            return;
        }
        for (const auto& child : node.children) Cull(planes, *child, depth + 1, kind == 2);
    }
};

struct Stage : tal::bench::FakeRendererStage {
    // The order matters: models are lit with the ground, so it comes first, and the scene tree is
    // built once both exist.
    Stage() {
        tal::Register3dResourceTypes();
        BuildGround();
        BuildModels();
        // Maps carry their scene boxes (the map editor's): made here from the
        // computed leaves, every node spanning the heights below it.
        world.BuildSceneTree();
        stored.Subdivide(0);
        StoreBoxes(world.sceneRoot, stored, 0);
        // The world keeps a pointer to this member, and the second build takes its boxes from
        // there.
        world.storedSceneTree = &stored;
        world.BuildSceneTree();
        const Vector3 target{30, 0, 40};
        // 212.13 up and 212.13 back put the eye 300 units from the target, looking down at 45
        // degrees.
        eye = target + Vector3{0, -212.13f, -212.13f};
        view.LookAt(eye, target, {0, 1, 0});
        // The view-space planes of the 15-degree field of view (through the
        // eye, near at 10, far at 1,500), to world space.
        Matrix toWorld;
        toWorld.Invert(view);
        // The cotangent of half the angle, about 7.6, and a is that scaled by height over width.
        // At depth 100 the view reaches 100 / 7.6, about 13.2, up and down, and on a 4:3 screen
        // about 17.6 to each side.
        const float b = 1.0f / std::tan(7.5f * 3.141592f / 180.0f);
        const float a = b * static_cast<float>(renderer->height) / static_cast<float>(renderer->width);
        // The normals point into the view. The four side planes pass through the eye, so their
        // points are the origin; the last two keep z from 10 to 1,500.
        const Vector3 normals[6] = {{-a, 0, 1}, {a, 0, 1}, {0, -b, 1}, {0, b, 1}, {0, 0, 1}, {0, 0, -1}};
        const Vector3 points[6] = {{}, {}, {}, {}, {0, 0, 10}, {0, 0, 1500}};
        for (int i = 0; i < 6; ++i) {
            const Vector3 n = Unit(toWorld.TransformDirection(normals[i]));
            // Choosing d this way makes the distance zero at the plane's own point. Normalising
            // after the transform keeps distances in world units for Classify.
            planes[i] = {n, -Dot(n, toWorld.TransformPoint(points[i]))};
        }
    }
    ~Stage() {
        // Actors and tree go before the resources, since the actors were made from a model that
        // the manager holds.
        world.models.clear();
        world.ClearSceneTree();
        CResMgr::GetInstance().UnloadAll();
    }

    // The node's box with the y range of the leaves below it; answers that range.
    static std::pair<float, float> StoreBoxes(const CQuadTreeNode& node, CQuadTreeNodeRes& out, int depth) {
        std::pair<float, float> range{node.boxMin.y, node.boxMax.y};
        if (depth < CQuadTreeNode::kMaxDepth) {
            // An inverted range, so the first child's values always replace it.
            range = {999999.0f, -999999.0f};
            for (size_t i = 0; i < 4; ++i) {
                // Children are paired by index, which needs the stored tree to be subdivided
                // beforehand.
                const auto child = StoreBoxes(*node.children[i], *out.children[i], depth + 1);
                range = {std::min(range.first, child.first), std::max(range.second, child.second)};
            }
        }
        const float cy = (range.first + range.second) * 0.5f;
        // Four x, y, z triples: maximum, minimum, half size and centre. Heights from -4.5 to -1.5
        // give a centre of -3 and a half size of 1.5.
        out.values = {node.boxMax.x, range.second, node.boxMax.z, node.boxMin.x, range.first, node.boxMin.z,
                      node.boxMax.x - node.centre.x, range.second - cy, node.boxMax.z - node.centre.z,
                      node.centre.x, cy, node.centre.z};
        return range;
    }

    void BuildGround() {
        tal::tools::GndFile gnd;
        gnd.minor = 7;
        gnd.width = gnd.height = kSide;
        gnd.cellSize = 10.0f;
        gnd.textures = {"ground\\a.bmp", "ground\\b.bmp"};
        gnd.lightmaps.resize(64);
        for (size_t i = 0; i < gnd.lightmaps.size(); ++i) gnd.lightmaps[i].fill(static_cast<uint8_t>(i * 4));
        gnd.surfaces.resize(static_cast<size_t>(kSide) * kSide);
        gnd.cells.resize(gnd.surfaces.size());
        for (size_t i = 0; i < gnd.cells.size(); ++i) {
            auto& s = gnd.surfaces[i];
            // The 160,000 cells share 64 lightmaps in turn, and every seventh cell uses the second
            // texture, so neighbouring cells differ in what they bind.
            s.lightmap = static_cast<uint16_t>(i % 64);
            s.texture = static_cast<int16_t>(i % 7 == 0);
            s.u[1] = s.u[3] = s.v[2] = s.v[3] = 1.0f;
            gnd.cells[i].top = static_cast<int32_t>(i);
            // Above the water level (0) everywhere: the map has no water.
            for (float& h : gnd.cells[i].h) h = -3.0f + std::sin(static_cast<float>(i) * 0.1f) * 1.5f;
        }
        dir.Write("data/frame.gnd", tal::tools::BuildGnd(gnd));
        res.Load("frame.gnd");
        world.ground = std::make_unique<C3dGround15>();
        const float diffuse[3] = {1, 1, 1}, ambient[3] = {0.3f, 0.3f, 0.3f};
        // The ground is given the address of res, which is declared before world and so outlives
        // it.
        world.ground->Build(&res, Unit(Vector3{1, -1, 1}), diffuse, ambient);
        // The attribute grid has two cells per ground cell along each side, 800 x 800. The world
        // only points to it.
        grid.SetSize(2 * kSide, 2 * kSide);
        world.attr = &grid;
    }

    // A house-sized box with a roof: 10 vertices, 16 faces.
    void BuildModels() {
        tal::tools::RsmFile f;
        f.major = 1;
        f.minor = 5;
        f.shadeType = 1;
        f.textures = {"a.bmp"};
        f.rootNames = {"house"};
        tal::tools::RsmNode n;
        n.name = "house";
        n.textureIndices = {0};
        n.texVertices = {{0xFFFFFFFF, 0, 0}, {0xFFFFFFFF, 1, 0}, {0xFFFFFFFF, 1, 1}};
        // Vertices 0 to 3 are the base at y 0 and 4 to 7 the top of the walls at y -12. The two
        // ridge ends pushed next become 8 and 9.
        for (float y : {0.0f, -12.0f})
            for (auto [x, z] : {std::pair{-6.f, -6.f}, {6.f, -6.f}, {6.f, 6.f}, {-6.f, 6.f}}) n.vertices.push_back({x, y, z});
        n.vertices.push_back({0, -18, -6});
        n.vertices.push_back({0, -18, 6});
        const uint16_t q[5][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 9, 8}};
        for (const auto& k : q) {
            n.faces.push_back(tal::tools::MakeRsmFace(k[0], k[1], k[2], 0));
            n.faces.push_back(tal::tools::MakeRsmFace(k[0], k[2], k[3], 0));
        }
        // The five quads gave ten triangles; these six, the last two of them the floor, make 16.
        for (const auto& t : {std::array<uint16_t, 3>{4, 8, 7}, {5, 6, 9}, {7, 6, 8}, {6, 9, 8}, {0, 1, 2}, {0, 2, 3}})
            n.faces.push_back(tal::tools::MakeRsmFace(t[0], t[1], t[2], 0));
        f.nodes = {n};
        dir.Write("data/model/house.rsm", tal::tools::BuildRsm(f));
        auto* model = dynamic_cast<C3dModelRes*>(CResMgr::GetInstance().Get("house.rsm"));
        // A fixed seed gives the same placement on every run, so results can be compared. The
        // multiplication wraps as unsigned arithmetic, and the low 8 bits, the least random of
        // such a generator, are dropped before scaling to 0 up to 1.
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<float>((seed >> 8) % 100000) / 100000.0f;
        };
        const float extent = kSide * 10.0f;
        for (int i = 0; i < kModels && model; ++i) {
            std::unique_ptr<C3dActor> actor = MakeC3dActor(model);
            // The map is 4,000 units wide and the factor 0.98 keeps positions within 1,960 of the
            // centre: a draw of 0.75 gives 980. Braces evaluate left to right, so x is always
            // drawn before z.
            actor->SetPosition({(next() - 0.5f) * extent * 0.98f, 0, (next() - 0.5f) * extent * 0.98f});
            actor->SetRotation({0, next() * 360.0f, 0});
            actor->Init(model);
            actor->ApplyLighting(Unit(Vector3{1, -1, 1}), {1, 1, 1}, {0.3f, 0.3f, 0.3f}, world.ground.get());
            world.models.push_back(std::move(actor));
        }
    }

    tal::bench::FrameClock clock;
    tal::test::TempDir dir{true};
    CGndRes res;
    C3dAttr grid;
    CWorld world;
    CQuadTreeNodeRes stored;
    Vector3 eye;
    Matrix view;
    Plane planes[6];
};

// Built on the first call, outside the timed loops, and shared by all three benchmarks. The
// library may call a benchmark several times to settle its iteration count, and the map is not
// rebuilt for that.
Stage& TheStage() {
    static Stage stage;
    return stage;
}

// Culls, then queues each visible model once and every visible leaf's cells.
void DrawFrame(Stage& stage, Frame& frame) {
    frame.partLeaves.clear();
    frame.fullLeaves.clear();
    CRenderer& renderer = *stage.renderer;
    // A new frame number makes all earlier stamps stale.
    ++renderer.framesTotal;
    // Starts at the four quadrants, hence depth 1; the root's own box is not tested.
    for (const auto& quadrant : stage.world.sceneRoot.children) frame.Cull(stage.planes, *quadrant, 1, false);
    auto draw = [&](const CQuadTreeNode* leaf, bool cut) {
        for (C3dActor* model : leaf->models) {
            if (model->frameStamp == renderer.framesTotal) continue;
            // A model can be listed in several leaves. Stamping it before the test means a
            // rejected one is not tested again in the next leaf either.
            model->frameStamp = renderer.framesTotal;
            int kind = 2;
            // Models can be rotated, so the test uses the box's own axes. In a full leaf the test
            // is skipped and kind stays 2.
            if (cut) kind = Frame::Classify(stage.planes, model->box.centre, model->box.halfExtents, model->box.axes);
            if (kind) model->Render(stage.view, kind == 1);
        }
        stage.world.ground->RenderCells(
            stage.view, {leaf->groundCells[0], leaf->groundCells[1], leaf->groundCells[2], leaf->groundCells[3]}, cut);
    };
    // Cut leaves go first, so a model that also lies in a full leaf is judged by its own box, and
    // may be drawn as fully inside or left out.
    for (const CQuadTreeNode* leaf : frame.partLeaves) draw(leaf, true);
    for (const CQuadTreeNode* leaf : frame.fullLeaves) draw(leaf, false);
}

void BM_CullAndQueueFrame(benchmark::State& state) {
    Stage& stage = TheStage();
    Frame frame;
    size_t queued = 0;
    for (auto _ : state) {
        stage.clock.Step();
        DrawFrame(stage, frame);
        // Read before ClearRenderLists, while this frame's entries are still borrowed. Only the
        // last iteration's sum is reported.
        queued = stage.renderer->FacePool().Borrowed() + stage.renderer->QuadPool().Borrowed() +
                 stage.renderer->LightmapHeaderPool().Borrowed();
        stage.renderer->ClearRenderLists();
    }
    state.counters["leaves"] = static_cast<double>(frame.partLeaves.size() + frame.fullLeaves.size());
    state.counters["queued"] = static_cast<double>(queued);
}

// The vertices the frame above projects: the top surfaces of every visible
// cell and every visible model's mesh.
void BM_ProjectSameVerticesOnly(benchmark::State& state) {
    Stage& stage = TheStage();
    Frame frame;
    // One untimed frame stamps the models and cells it reaches; the loops below gather their
    // vertices by that stamp.
    DrawFrame(stage, frame);
    stage.renderer->ClearRenderLists();
    std::vector<Vector3> points;
    std::vector<Matrix> models;
    const int stamp = stage.renderer->framesTotal;
    for (const auto& model : stage.world.models)
        if (model->frameStamp == stamp) {
            const auto* v1 = dynamic_cast<const C3dActorV1*>(model.get());
            Matrix m;
            // Local to world to view is combined here, outside the timing, so the loop measures
            // projection alone.
            m.Multiply(v1->root->localMatrix, model->worldMatrix);
            m.Multiply(m, stage.view);
            models.push_back(m);
        }
    for (const GroundCell& cell : stage.world.ground->cells)
        if (cell.frameStamp == stamp && cell.top)
            for (const GroundVertex& v : cell.top->vertices) points.push_back({v.x, v.y, v.z});
    // All actors come from the same house model, so the first one's mesh serves for every matrix.
    const auto* mesh = dynamic_cast<const C3dActorV1*>(stage.world.models[0].get())->root->mesh;
    std::vector<TLVertex> out(points.size() + mesh->vertices.size());
    for (auto _ : state) {
        size_t k = 0;
        for (const Vector3& p : points) {
            const float xyz[3] = {p.x, p.y, p.z};
            stage.renderer->ProjectVertex(xyz, stage.view, &out[k++]);
        }
        for (const Matrix& m : models)
            for (size_t i = 0; i < mesh->vertices.size(); ++i) {
                const float xyz[3] = {mesh->vertices[i].x, mesh->vertices[i].y, mesh->vertices[i].z};
                // Each model writes to the same slots after the ground points, so the buffer needs
                // room for only one mesh.
                stage.renderer->ProjectVertex(xyz, m, &out[points.size() + i]);
            }
        benchmark::DoNotOptimize(out.data());
    }
    // With 4,000 ground points and 50 models of 10 vertices this shows 4,500.
    state.counters["vertices"] = static_cast<double>(points.size() + models.size() * mesh->vertices.size());
}

// The culling of the frame alone.
void BM_CullOnly(benchmark::State& state) {
    Stage& stage = TheStage();
    Frame frame;
    for (auto _ : state) {
        // Clearing keeps the capacity, so after the first iteration the lists no longer need to
        // grow. The frame number stays as it is, because culling alone stamps nothing.
        frame.partLeaves.clear();
        frame.fullLeaves.clear();
        for (const auto& quadrant : stage.world.sceneRoot.children) frame.Cull(stage.planes, *quadrant, 1, false);
        benchmark::DoNotOptimize(frame.partLeaves.data());
    }
}

BENCHMARK(BM_CullAndQueueFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CullOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectSameVerticesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // BM_CullOnly is in no pair; it shows how much of the frame's time is culling.
    return tal::bench::RunWithRatios(argc, argv, {{"BM_CullAndQueueFrame", "BM_ProjectSameVerticesOnly"}});
}
