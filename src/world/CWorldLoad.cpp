// Loading and clearing a map: the world description, the attribute grid, the
// ground, the models near the player at once and the far ones through the
// model loader, the scene tree and the map's effect and sound sources.
#include "3dlib/C3dModelRes.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "app/CMode.h"
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "platform/Clock.h"
#include "resource/C3dAttr.h"
#include "resource/C3dWorldRes.h"
#include "resource/CGndRes.h"
#include "resource/CResMgr.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
#include "world/CGameObject.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/MapWeather.h"
#include "world/WorldHost.h"
#include "world/WorldModelLoader.h"

#include <cmath>
#include <cstdint>

namespace {

// The failure texts of a load (code page 949).
constexpr const char* kNoWorld =
    "world\xbf\xa1 NULL\xb0\xaa\xc0\xcc \xb5\xe9\xbe\xee\xbf\xd4\xbd\xc0\xb4\xcf\xb4\xd9";
constexpr const char* kNoAttrName =
    "attr \xc6\xc4\xc0\xcf\xc0\xcc rsw \xb3\xbb\xbf\xa1 \xc1\xf6\xc1\xa4\xb5\xc7\xbe\xee \xc0\xd6\xc1\xf6 "
    "\xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9";
constexpr const char* kNoAttr = "attr \xc6\xc4\xc0\xcf \xc0\xd0\xb1\xe2\xbf\xa1 \xbd\xc7\xc6\xd0";
constexpr const char* kNoGroundName =
    "gnd \xc6\xc4\xc0\xcf\xc0\xcc rsw \xb3\xbb\xbf\xa1 \xc1\xf6\xc1\xa4\xb5\xc7\xbe\xee \xc0\xd6\xc1\xf6 "
    "\xbe\xca\xbd\xc0\xb4\xcf\xb4\xd9";
constexpr const char* kNoGround = "ground\xbf\xa1 NULL\xc0\xcc \xb5\xe9\xbe\xee\xbf\xd4\xbd\xc0\xb4\xcf\xb4\xd9.";
constexpr const char* kOldGround = "\xb8\xca\xc0\xcc \xbf\xbe \xb9\xf6\xc1\xaf\xc0\xd4\xb4\xcf\xb4\xd9";

Vector3 V(const float v[3]) { return {v[0], v[1], v[2]}; }

}  // namespace

void CWorld::LoadFailed(const std::string& text) {
    CMode::ErrorMsg(text, 0);
    MakeSafeEmpty();
}

// What a failed load leaves: an empty ground and grid, an empty scene tree
// and a player, so that the camera, the input and the packet handlers find
// a world to work on.
void CWorld::MakeSafeEmpty() {
    // Each part is made only where it is absent, so what the load had already set up stays in use.
    // After a missing ground file, for instance, the grid that was just read is kept and only the
    // ground is made empty.
    if (!ground) {
        ground = std::make_unique<C3dGround15>();
        ground->SetSize(0, 0);
    }
    // attr is a plain pointer that normally points at a cached resource, so a grid made here needs
    // emptyAttr_ as its owner.
    if (!attr) {
        emptyAttr_ = std::make_unique<C3dAttr>();
        attr = emptyAttr_.get();
    }
    ground->attr = attr;
    // A first child means the tree has already been built. This has to follow the ground and the
    // grid, because building stores both pointers in every node.
    if (!sceneRoot.children[0]) BuildSceneTree();
    if (!player) CreatePlayer();
}

void CWorld::LoadWorld() {
    tal::WorldHost* mode = gameMode ? gameMode : tal::GetWorldHost();
    // Cleared before anything can fail, so every early return below leaves the world marked as not
    // loaded.
    loaded_ = false;
    CResMgr& resources = CResMgr::GetInstance();
    const std::string mapName = mode ? mode->GetMapName() : std::string();
    // The cast gives null both when the resource is absent and when it is of another type, so one
    // test covers both. The casts for the grid and the ground work the same way.
    auto* world = dynamic_cast<C3dWorldRes*>(resources.GetByName(mapName));
    if (!world) return LoadFailed(kNoWorld);

    // Step 2: the video textures, the stored scene boxes and the ground extents.
    videoTextures = std::make_unique<CVideoTextureMgr>();
    // Borrowed from the map resource, not owned. BuildSceneTree takes its boxes from here when it
    // is set.
    storedSceneTree = world->quadTree.get();
    if (mode) mode->SetGroundExtents(world->groundTop, world->groundBottom, world->groundLeft, world->groundRight);

    // Step 3: the map's light, for the renderer, the ground, the models and the weather.
    WorldLight& light = GetWorldLight();
    for (int i = 0; i < 3; ++i) {
        light.direction[i] = world->lightDirection[i];
        light.diffuse[i] = world->diffuse[i];
        light.ambient[i] = world->ambient[i];
    }
    MapWeather& weather = GetMapWeather();
    for (int i = 0; i < 3; ++i) {
        weather.WorldLightColour[i] = world->ambient[i];
        weather.lightFactor[i] = world->diffuse[i];
        weather.lightTarget[i] = world->diffuse[i];
    }
    if (g_renderer) g_renderer->SetSunLight(light.direction, light.diffuse, light.ambient);

    // Step 4: the attribute grid.
    if (world->attrFile.empty()) return LoadFailed(kNoAttrName);
    auto* grid = dynamic_cast<C3dAttr*>(resources.GetByName(world->attrFile));
    if (!grid) return LoadFailed(kNoAttr);
    attr = grid;
    // World units per cell. BuildSceneTree divides by this to turn box edges into cells, so it
    // must be set before the tree is built.
    attr->cellSize = 5;

    // Step 5 and 6: the ground, built and then dropped from the cache.
    if (world->groundFile.empty()) return LoadFailed(kNoGroundName);
    auto* gnd = dynamic_cast<CGndRes*>(resources.GetByName(world->groundFile));
    if (!gnd) return LoadFailed(kNoGround);
    if (!gnd->hasSignature) return LoadFailed(kOldGround);
    ground = std::make_unique<C3dGround15>();
    ground->Build(gnd, V(light.direction), light.diffuse, light.ambient);
    ground->attr = attr;
    resources.Unload(gnd);

    // Steps 7 and 8: the near models now, the others left for the loader.
    models.clear();
    models.reserve(world->models.size());
    float playerX = 0.0f, playerZ = 0.0f;
    const WorldBlock& start = GetGameState().m_worldBlock;
    // The fallback uses the grid's own conversion, which gives a cell's corner. Adding 2.5, half
    // of the 5-unit cell, moves the point to the cell's middle.
    if (!mode || !mode->CellToWorld(start.startX, start.startY, playerX, playerZ)) {
        CellToWorld(start.startX, start.startY, playerX, playerZ);
        playerX += 2.5f;
        playerZ += 2.5f;
    }
    std::vector<tal::WorldModelLoader::Deferred> deferred;
    const size_t count = world->models.size();
    // Starts at -1 so that the first percentage is shown even when it is 0, as with 300 models,
    // where 100 * 1 / 300 gives 0.
    int shown = -1;
    // Counts from 1 so that the progress ends at 100: three models give 33, 66 and 100.
    for (size_t k = 1; k <= count; ++k) {
        const RswModel& record = *world->models[k - 1];
        const int percent = static_cast<int>(100 * k / count);
        if (percent != shown) {
            shown = percent;
            if (mode) mode->ShowLoadProgress(percent);
        }
        // The height is measured from 0, not from the player's height. A model 120 units aside and
        // 160 up is at distance 200, which still counts as near because the test below is strict.
        const float dx = record.position[0] - playerX, dy = record.position[1], dz = record.position[2] - playerZ;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (distance > kNearModelDistance) {
            deferred.push_back({distance, record});
            continue;
        }
        auto* model = dynamic_cast<C3dModelRes*>(resources.GetByName(record.modelFile));
        if (std::unique_ptr<C3dActor> instance = MakeModel(record, model)) models.push_back(std::move(instance));
    }

    // Steps 9 to 12.
    BuildSceneTree();
    LoadEffectSources();
    ground->BuildLightGrid();
    ground->SetWater(world->waterLevel, world->waterType, world->waterAnimSpeed,
                     static_cast<int32_t>(world->wavePitch), static_cast<int32_t>(world->waveSpeed),
                     world->waveHeight);
    placedModelCount = static_cast<int32_t>(models.size());

    // Step 13: the far models.
    loader_ = std::make_shared<tal::WorldModelLoader>(std::move(deferred), loaderFetch);
    // If the loader cannot start, its work is done here in the calling thread, so the load takes
    // longer but the far models still arrive through the same hand-over.
    if (!loader_->Start()) loader_->Run();

    // Step 14.
    CreatePlayer();
    loaded_ = true;
}

std::unique_ptr<C3dActor> CWorld::MakeModel(const RswModel& record, C3dModelRes* model) {
    if (!model) return nullptr;
    model->ResolveTextures();
    // The textures above opened the model's movies; the sound of each
    // follows the player's distance to the places that show it.
    if (videoTextures)
        for (const std::string& movie : model->videoTextures)
            if (CVideoTextureMgr::Entry* video = videoTextures->Get(movie, 1))
                videoTextures->AddPosition(video, record.position[0], record.position[1], record.position[2]);
    // An unknown node name alone does not reject the record. It is dropped only when the model has
    // no nodes at all.
    if (!model->FindNode(record.nodeName.c_str()) && model->nodes.empty()) return nullptr;
    std::unique_ptr<C3dActor> instance = MakeC3dActor(model);
    if (!instance) return nullptr;
    instance->CopyVolumeBoxes(model);
    instance->SetAnimSpeed(record.animSpeed);
    instance->animType = record.animType;
    instance->SetPosition(V(record.position));
    instance->SetRotation(V(record.rotation));
    instance->SetScale(V(record.scale));
    instance->Init(model);
    instance->occlusionFade = 0;
    const WorldLight& light = GetWorldLight();
    instance->ApplyLighting(V(light.direction), V(light.diffuse), V(light.ambient), ground.get());
    // The instance reads the model's meshes for as long as it lives.
    model->AddRef();
    // One entry and one reference per instance, even for a shared model: two instances of one
    // model give two entries, and ClearWorld releases it twice.
    heldModels_.push_back(model);
    return instance;
}

void CWorld::PlaceLoadedModels() {
    if (!loader_ || loader_->PendingCount() <= 0) return;
    // The budget is checked after each model, so at least one is taken per call, and a record that
    // yields no instance uses up time too.
    const uint32_t start = tal::platform::TimeGetTime();
    tal::WorldModelLoader::Loaded loaded;
    while (loader_->TakeNext(loaded)) {
        if (std::unique_ptr<C3dActor> instance = MakeModel(loaded.record, loaded.model)) {
            // A model that straddles quadrants goes into each one it overlaps. The tree keeps only
            // the raw pointer, which stays valid after the move below because the instance itself
            // does not move, even when the models array grows.
            for (auto& quadrant : sceneRoot.children)
                if (quadrant && OrientedBoxOverlapsBox(instance->box, *quadrant))
                    quadrant->InsertModel(instance.get(), 1);
            models.push_back(std::move(instance));
            ++placedModelCount;
        }
        // The unsigned difference stays right when the clock wraps: from 0xFFFFFFFE to 3 it gives
        // 5, which ends the loop.
        if (tal::platform::TimeGetTime() - start >= kPlaceBudgetMs) break;
    }
}

int32_t CWorld::PendingModelCount() const { return loader_ ? loader_->PendingCount() : 0; }

void CWorld::LoadEffectSources() {
    tal::WorldHost* mode = gameMode ? gameMode : tal::GetWorldHost();
    auto* world = dynamic_cast<C3dWorldRes*>(CResMgr::GetInstance().GetByName(mode ? mode->GetMapName() : ""));
    if (!world) return;
    tal::EffectHost& effects = tal::GetEffectHost();
    for (const auto& source : world->effects) {
        // A registered effect is launched directly and needs no object. Any other source gets a
        // maker object, which receives the source's address as an integer in message 14 and then
        // belongs to the object list.
        if (effects.IsRegistered(source->effectId)) {
            effects.LaunchEffect(0, source->effectId, source->position, 0, -1, false);
            continue;
        }
        if (CGameObject* maker = mode ? mode->MakeEffectMaker() : nullptr) {
            maker->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(source.get()));
            AddObject(maker);
        }
    }
    effects.LoadEffectToolInfo(1);
    // With environment sound off, no sound makers are made. The effects above do not depend on
    // this setting.
    if (!GetGameState().m_worldWords.environmentSound) return;
    for (const auto& source : world->sounds)
        if (CGameObject* maker = mode ? mode->MakeSoundMaker() : nullptr) {
            maker->SendMsg(nullptr, 14, reinterpret_cast<intptr_t>(source.get()));
            AddObject(maker);
        }
}

// Cancels first and then waits for a bounded time. The world drops its loader whether or not it
// ended, so a second call returns true at once.
bool CWorld::WaitForLoader() {
    if (!loader_) return true;
    loader_->Cancel();
    const bool ended = loader_->WaitFor(loaderWaitMs);
    if (!ended) {
        tal::Logf("The map's model loader did not stop within %u ms; the map is left without it.", loaderWaitMs);
        loader_->Abandon();
    }
    loader_.reset();
    return ended;
}

bool CWorld::WaitForLoadedModels(uint32_t ms) { return !loader_ || loader_->WaitFor(ms); }

void CWorld::ClearSceneTree() { sceneRoot.Clear(); }

// The order matters. The loader stops first, the tree goes before the models it points at, and the
// instances go before the references to the meshes they read. The purges come last, when those
// references have been given up.
void CWorld::ClearWorld() {
    WaitForLoader();
    ClearSceneTree();
    ClearObjects();
    models.clear();
    placedModelCount = 0;
    for (C3dModelRes* model : heldModels_) model->Release();
    heldModels_.clear();
    ground.reset();
    loaded_ = false;
    CResMgr::GetInstance().PurgeIdle();
    CTexMgr::GetInstance().PurgeTextures();
}

void CWorld::BuildSceneTree() {
    ClearSceneTree();
    const float cells = ground ? ground->cellSize : 10.0f;
    const float w = ground ? static_cast<float>(ground->width) : 0.0f;
    const float h = ground ? static_cast<float>(ground->height) : 0.0f;
    sceneRoot.parent = nullptr;
    // The map is centred on the origin: 200 cells of 10 units run from -1000 to 999. The heights
    // stay 0 until the end of this function, where they are copied or computed.
    sceneRoot.boxMin = {w * cells * -0.5f, 0.0f, h * cells * -0.5f};
    sceneRoot.boxMax = {w * cells * 0.5f - 1.0f, 0.0f, h * cells * 0.5f - 1.0f};
    sceneRoot.Subdivide(0);
    sceneRoot.centre.x = sceneRoot.centre.z = 0.0f;

    for (const auto& model : models)
        for (auto& quadrant : sceneRoot.children)
            if (OrientedBoxOverlapsBox(model->box, *quadrant)) quadrant->InsertModel(model.get(), 1);

    const int attrW = attr ? attr->width : 0, attrH = attr ? attr->height : 0;
    const float attrSize = attr ? static_cast<float>(attr->cellSize) : 5.0f;
    // A lambda cannot name itself, so it is passed in as self to recurse. It visits the root and
    // every child down to kMaxDepth.
    auto fill = [&](auto&& self, CQuadTreeNode& node, int depth) -> void {
        node.dirty = 1;
        node.ground = ground.get();
        if (ground) {
            ground->GetCell(node.boxMin.x, node.boxMin.z, node.groundCells[0], node.groundCells[1]);
            ground->GetCell(node.boxMax.x, node.boxMax.z, node.groundCells[2], node.groundCells[3]);
        }
        node.attr = attr;
        // Floor rounds down on the negative side too, where a plain cast would round towards zero.
        // With 400 cells of 5 units, x = -1000 gives 200 - 200 = 0 and x = 999 gives 200 + 199 =
        // 399, the last cell. The unit taken off the far edge matters here, since 1000 would give
        // 400.
        node.attrCells[0] = attrW / 2 + static_cast<int>(std::floor(node.boxMin.x / attrSize));
        node.attrCells[1] = attrH / 2 + static_cast<int>(std::floor(node.boxMin.z / attrSize));
        node.attrCells[2] = attrW / 2 + static_cast<int>(std::floor(node.boxMax.x / attrSize));
        node.attrCells[3] = attrH / 2 + static_cast<int>(std::floor(node.boxMax.z / attrSize));
        if (depth >= CQuadTreeNode::kMaxDepth) return;
        for (auto& child : node.children)
            if (child) self(self, *child, depth + 1);
    };
    fill(fill, sceneRoot, 0);

    // Stored boxes take the place of the height pass below, so the function ends here when the map
    // has them.
    if (storedSceneTree) {
        sceneRoot.CopyBoxes(0, *storedSceneTree);
        return;
    }
    // The fill marked every node dirty. The root's mark is cleared here and the height pass starts
    // from its children.
    sceneRoot.dirty = 0;
    for (auto& quadrant : sceneRoot.children)
        if (quadrant->dirty) quadrant->UpdateHeights(1);
}
