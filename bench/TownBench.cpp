// A crowded town as a player sees it, on the real drawing device (headless,
// SDL's offscreen driver on Mesa) at 1,024 x 768: the busy scene's 200
// figures walking and fighting with their damage digits (BusyScene.h), their
// hats (keyframe animations) and level auras through the program's effect
// host, skill effects of 50 kinds started by skill-use notices through the
// game mode's handlers (50 at the start, one more every other frame), and 20
// windows a player keeps open, among them a chat window holding 200 lines.
// One frame is one logic tick and one drawn frame. The baseline draws a
// recorded frame through the minimal GL loop: the draws the renderer asked
// the device for, run by run with their own textures, blending, depth and
// alpha test (FrameDrawRecorder.h). A second baseline draws the frame's
// queued faces and ground (not the models) from one buffer in as many draw
// calls as the renderer issued, each binding one of 64 small glows, in one
// state.
//
// It also prints the main thread's share of the frame spent before the
// renderer hands the frame to the driver (the tick, the scene and windows
// queued) and the heap bytes a frame allocates: apart for steady frames (no
// new object made) and those in which something started.
#include "BenchRatio.h"
#include "BusyScene.h"
#include "EffectBenchScene.h"
#include "FrameDrawRecorder.h"
#include "SampleData.h"
#include "SampleInterface.h"
#include "StrWriter.h"
#include "StreamSockets.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/skill/TalEffectHost.h"
#include "effect/skill/TalEffectStrFiles.h"
#include "mode/game/CGameMode.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/game/packets/SkillUseRows.h"
#include "network/CConnection.h"
#include "network/SkillUsePackets.h"
#include "ui/controls/ControlKit.h"
#include "ui/framework/UIBitmapCache.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIWhisperWnd.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/progress_events_options/ProgressWindows.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/navigation/NavigationWindows.h"
#include "world/CGameObject.h"

#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

// Heap bytes counted while g_countHeap is set (the main thread only runs),
// with where the allocations came from, kept apart for frames in which
// something new started and steady ones (TOWN_ALLOCATIONS=1 prints them as
// offsets into the program, for addr2line).
namespace {
std::atomic<bool> g_countHeap{false};
std::atomic<uint64_t> g_heapBytes{0};
constexpr size_t kAllocationSites = 8192;
struct AllocationSites {
    void* sites[kAllocationSites];
    size_t count = 0;
    void Add(void* site) {
        if (count < kAllocationSites) sites[count++] = site;
    }
};
// The current frame's; moved to one of the other two when the frame ends.
AllocationSites g_frameSites;
AllocationSites g_steadySites;
AllocationSites g_startingSites;
}  // namespace

void* operator new(std::size_t size) {
    if (g_countHeap.load(std::memory_order_relaxed)) {
        g_heapBytes.fetch_add(size, std::memory_order_relaxed);
        g_frameSites.Add(__builtin_return_address(0));
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using tal::bench::kBusyCharacters;

constexpr int kTownWidth = 1024;
constexpr int kTownHeight = 768;
constexpr int kTownSkillKinds = 50;
constexpr int kTownChatLines = 200;
// Keyframe ids whose file names take no random number: the hats.
constexpr int kTownHatEffects[] = {13, 23, 29, 30, 40};
constexpr int kTownStrFrames = 60;
constexpr int kFirstHatIndex = 1934;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A looping hat: two layers of turning squares.
tal::tools::StrFile HatStrFile() {
    tal::tools::StrFile str;
    str.frameCount = kTownStrFrames;
    str.layers.resize(2);
    for (int l = 0; l < 2; ++l) {
        tal::tools::StrLayerFile& layer = str.layers[static_cast<size_t>(l)];
        layer.textures = {"alpha_down.tga"};
        tal::tools::StrKey start = tal::tools::SquareKey(0, 0);
        start.x = 300.0f + static_cast<float>(l) * 16.0f;
        tal::tools::StrKey turn = tal::tools::SquareKey(1, 1);
        turn.rotation = 4.0f;
        layer.keys = {start, turn, tal::tools::SquareKey(kTownStrFrames - 1, 0)};
    }
    return str;
}

// One skill of each of 50 rows that show an effect.
std::vector<uint16_t> TownSkills() {
    std::vector<uint16_t> withEffects;
    for (const tal::skilluse::Row& row : tal::skilluse::AllRows()) {
        if (row.skills.empty()) continue;
        for (const tal::skilluse::Step& step : row.steps)
            if (step.op == tal::skilluse::Op::Effect) {
                withEffects.push_back(row.skills.front());
                break;
            }
    }
    std::vector<uint16_t> chosen;
    for (int i = 0; i < kTownSkillKinds && !withEffects.empty(); ++i)
        chosen.push_back(withEffects[static_cast<size_t>(i) * withEffects.size() / kTownSkillKinds]);
    return chosen;
}

class TownScene {
public:
    bool Open(std::string& error) {
        if (!scene_.Open(error)) return false;
        WriteFiles();
        if (!CEffectMemoryMgr::CreateInstance() || !CEffectMgr::CreateInstance()) {
            error = "the effect managers were not made";
            return false;
        }
        host_ = std::make_unique<TalEffectHost>(*CEffectMgr::GetInstance());
        tal::SetEffectHost(host_.get());
        // The game mode, made once the map is in, serves the world as it
        // serves the client's.
        mode_ = std::make_unique<CGameMode>(connection_);
        mode_->world = &scene_.World();
        skills_ = TownSkills();
        DressFigures();
        OpenWindows();
        for (int i = 0; i < kTownSkillKinds; ++i) UseSkill();
        return true;
    }

    // One frame; the thread's seconds before the driver's part go to `ours`.
    void Frame(double& ours) {
        const double start = ThreadSeconds();
        if (++frames_ % 2 == 0) UseSkill();
        scene_.Tick();
        // The windows that ended go, as the game mode's frame drops them.
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        scene_.Queue(true);
        ours += ThreadSeconds() - start;
        scene_.Flush();
    }

    // The next frame queued but not drawn: its faces, as the baseline's triangles.
    std::vector<LightmapVertex> QueueOnly() {
        scene_.Tick();
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        scene_.Queue(true);
        std::vector<LightmapVertex> out = tal::bench::QueuedTriangles(scene_.Renderer());
        tal::bench::AppendQueuedGround(scene_.Renderer(), out);
        scene_.Flush();
        return out;
    }

    // The next frame as the renderer asks the device to draw it; not drawn.
    tal::bench::RecordedFrame Record() {
        scene_.Tick();
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        // A new frame number before the recording renderer takes it: the
        // ground and models draw once a frame and the last frame took them.
        ++scene_.Renderer().framesTotal;
        return tal::bench::RecordRendererFrame(scene_.Renderer(), [&] { scene_.Queue(true); });
    }

    uint64_t Draws() { return scene_.Renderer().frameDrawStats.draws; }
    size_t Windows() const { return UIWindowMgr::GetInstance().Windows().size(); }
    size_t Objects() { return scene_.World().objects.size(); }
    std::string Error() const { return scene_.Error(); }

    ~TownScene() {
        UIWindowMgr::ResetInstance();
        tal::ui::UninstallControlKit();
        if (mode_) mode_->world = nullptr;
        mode_.reset();
        if (&tal::GetEffectHost() == host_.get()) tal::SetEffectHost(nullptr);
        CEffectMgr::DestroyInstance();
        host_.reset();
        CEffectMemoryMgr::DestroyInstance();
    }

private:
    // The sample data's pictures, sprites and sounds beside the scene's map
    // and characters, the interface pictures and the hats' animations.
    void WriteFiles() {
        const tal::test::TempDir& dir = scene_.Folder();
        auto writeNew = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
            if (!std::filesystem::exists(dir.Path() + "/" + name)) dir.Write(name, bytes);
        };
        const tal::tools::SampleDataSet set = tal::tools::BuildSampleData();
        for (const auto& [name, bytes] : set.archive) writeNew(name, bytes);
        std::map<std::string, std::vector<uint8_t>> interface;
        tal::tools::AddSampleInterface(interface);
        for (const auto& [name, bytes] : interface) writeNew(name, bytes);
        const std::vector<uint8_t> hat = tal::tools::BuildStr(HatStrFile());
        for (int id : kTownHatEffects) dir.Write("data/texture/effect/" + tal::TalEffectStrFile(id, false).name, hat);
        // The sprites the town's skill effects play that the sample data has
        // none of; a figure's 104 actions cover every action they pick.
        const tal::tools::CharacterPart figure = tal::tools::BuildCharacterPart(tal::tools::CharacterPartKind::Body, 3);
        for (const char* base : {"sprite/이팩트/magma_flow", "sprite/이팩트/mashofa", "sprite/이팩트/wink",
                                 "sprite/몬스터/워그", "sprite/몬스터/miyabi_ningyo"})
            scene_.WriteSprite(base, figure);
        // Their textures, and the item icons one of them scatters.
        auto strength = [](int x, int y) {
            return static_cast<uint32_t>(std::max(0, 255 - (std::abs(x - 16) + std::abs(y - 16)) * 16));
        };
        const std::vector<uint8_t> tga =
            tal::tools::EncodeTga32(32, 32, [&](int x, int y) { return strength(x, y) << 24 | 0xFFE8B0u; });
        const std::vector<uint8_t> bmp =
            tal::tools::EncodeBmp24(32, 32, [&](int x, int y) { return strength(x, y) * 0x010101u; });
        for (const std::string name : {"a01.bmp", "ac_center2.tga", "fashasha.tga", "guardK.tga", "guardK2.tga",
                                       "magic_blue.tga", "성체강복.tga"})
            writeNew("data/texture/effect/" + name, name.ends_with(".bmp") ? bmp : tga);
        for (const std::string name : {"갈색반지", "금반지", "금방울", "꽃반지", "낡은펜던트", "눈구슬반지", "상자", "수제초콜렛"})
            writeNew("data/texture/유저인터페이스/item/" + name + ".bmp", bmp);
        tal::ui::PurgeUiBitmaps();
    }

    // Every other character wears a hat; every fourth carries a level aura.
    void DressFigures() {
        std::string lua = "function GetHatEffectID(i) return ({";
        for (int id : kTownHatEffects) lua += std::to_string(id) + ",";
        lua += "})[i % " + std::to_string(std::size(kTownHatEffects)) + " + 1] end";
        luaL_dostring(GetGameState().m_luaMgr->GetState(), lua.c_str());
        const std::vector<CGameActor*>& actors = scene_.Actors();
        for (size_t i = 0; i < actors.size() && i < static_cast<size_t>(kBusyCharacters); ++i) {
            if (i % 2 == 0) actors[i]->ApplyHatEffect(kFirstHatIndex + static_cast<int>(i / 2), true);
            if (i % 4 == 1) actors[i]->SendMsg(actors[i], 125);
        }
    }

    // Twenty windows of a player's screen.
    void OpenWindows() {
        UIWindowMgr::ResetInstance();
        UIWindowMgr& mgr = UIWindowMgr::GetInstance();
        mgr.SetScreenSize(kTownWidth, kTownHeight);
        tal::ui::InstallControlKit();
        RegisterChatWindows();
        RegisterShortcutWindows();
        RegisterNavigationWindows();
        RegisterItemFamilyWindows();
        RegisterGuildPartyMailWindows();
        RegisterProgressWindows();
        RegisterCommonWindows();
        // Basic information, menu bar, status, equipment, shortcut bar, mini
        // map, chat, inventory, party, guild, quest list, skill list,
        // emotions, a shop.
        for (int id : {0, 307, 11, 10, 36, 273, 1, 8, 34, 60, 321, 37, 87, 22}) mgr.MakeWindow(id);
        if (auto* chat = dynamic_cast<UINewChatWnd*>(mgr.GetWindow(UINewChatWnd::kWindowId))) {
            const char* speakers[] = {"Mirelda", "Orrin", "Tamsin Vell", "Corvath"};
            for (int i = 0; i < kTownChatLines; ++i) {
                const std::string line = std::string(speakers[i % 4]) + " : meet at the east gate, line " +
                                         std::to_string(i);
                chat->SendMsg(nullptr, UINewChatWnd::kMsgChatLine, reinterpret_cast<intptr_t>(line.c_str()),
                              0xFFFFFF, i % 5);
            }
        }
        // Whisper windows to the rest of twenty.
        const char* friends[] = {"Elsbeth Morrow", "Kaidan", "Wren Aldous", "Petrel", "Ossian Fairweather", "Lumi"};
        for (size_t i = 0; i < std::size(friends) && mgr.Windows().size() < 20; ++i) {
            auto* window = new UIWhisperWnd;
            window->Create(280, 120);
            mgr.AddWindow(window);
            window->SetPartner(friends[i], friends[i], "");
            window->Move(700, 40 + static_cast<int>(i) * 60);
            const std::string text = std::string(friends[i]) + " : see you at the well";
            window->SendMsg(nullptr, 37, reinterpret_cast<intptr_t>(text.c_str()), 0x222222);
        }
        for (int i = 0; i < 3; ++i) {
            mgr.ProcessWindows();
            mgr.DeleteRemovedWindows();
        }
    }

    void UseSkill() {
        if (skills_.empty()) return;
        const std::vector<CGameActor*>& actors = scene_.Actors();
        tal::net::SkillUseNotice n;
        n.skillId = skills_[static_cast<size_t>(skillTurn_) % skills_.size()];
        n.value = 10 + skillTurn_ % 90;
        n.source = actors[static_cast<size_t>(skillTurn_ * 7) % actors.size()]->gid;
        n.target = actors[static_cast<size_t>(skillTurn_ * 13 + 5) % actors.size()]->gid;
        n.result = 1;
        ++skillTurn_;
        const std::vector<uint8_t> p = tal::net::BuildSkillUseNotice(n);
        const uint16_t id = static_cast<uint16_t>(p[0] | p[1] << 8);
        if (const tal::packets::PacketRoute* route = tal::packets::GameModePacketTable().Find(id))
            route->handler(*mode_, p.data(), static_cast<int>(p.size()), route->form);
    }

    tal::bench::BusyScene scene_{kTownWidth, kTownHeight};
    const std::vector<uint8_t> noBytes_{};
    tal::bench::StreamSockets sockets_{noBytes_};
    CTalConnection connection_{sockets_};
    std::unique_ptr<CGameMode> mode_;
    std::unique_ptr<TalEffectHost> host_;
    std::vector<uint16_t> skills_;
    int skillTurn_ = 0;
    uint64_t frames_ = 0;
};

void PrintAllocationSites(const char* frames, const AllocationSites& sites) {
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&PrintAllocationSites), &self);
    std::map<uintptr_t, int> counts;
    for (size_t i = 0; i < sites.count; ++i)
        ++counts[reinterpret_cast<uintptr_t>(sites.sites[i]) - reinterpret_cast<uintptr_t>(self.dli_fbase)];
    std::vector<std::pair<int, uintptr_t>> sorted;
    for (const auto& [site, count] : counts) sorted.push_back({count, site});
    std::sort(sorted.rbegin(), sorted.rend());
    for (size_t i = 0; i < sorted.size() && i < 25; ++i)
        std::fprintf(stderr, "%s frames: allocations %d at 0x%zx\n", frames, sorted[i].first,
                     static_cast<size_t>(sorted[i].second));
}

// Heap bytes of frames after the first ones, split by whether the frame made
// any new object (a skill's effect, a primitive, a hit, a digit) or none.
struct FrameHeap {
    uint64_t steadyFrames = 0, steadyBytes = 0;
    uint64_t startingFrames = 0, startingBytes = 0;

    template <typename FrameFn>
    void Count(FrameFn&& frame) {
        const uint64_t lastObject = CGameObjectIDGenerator::Last();
        g_frameSites.count = 0;
        g_heapBytes = 0;
        g_countHeap = true;
        frame();
        g_countHeap = false;
        const bool steady = CGameObjectIDGenerator::Last() == lastObject;
        AllocationSites& into = steady ? g_steadySites : g_startingSites;
        for (size_t i = 0; i < g_frameSites.count; ++i) into.Add(g_frameSites.sites[i]);
        (steady ? steadyFrames : startingFrames) += 1;
        (steady ? steadyBytes : startingBytes) += g_heapBytes;
    }
    static double PerFrame(uint64_t bytes, uint64_t frames) {
        return frames ? static_cast<double>(bytes) / static_cast<double>(frames) : 0.0;
    }
};

std::vector<LightmapVertex> g_townTriangles;
uint64_t g_townDraws = 1;
tal::bench::RecordedFrame g_townFrame;

void BM_TownFrame(benchmark::State& state) {
    TownScene town;
    std::string error;
    if (!town.Open(error)) {
        state.SkipWithError(("no town: " + error).c_str());
        return;
    }
    double ours = 0.0;
    // Walks, hits, hats and skills under way before the measured frames; the
    // heap is counted over the second half, once the first starts have filled
    // the pools.
    FrameHeap heap;
    for (int i = 0; i < 120; ++i) {
        if (i < 60)
            town.Frame(ours);
        else
            heap.Count([&] { town.Frame(ours); });
    }
    ours = 0.0;
    double total = 0.0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        heap.Count([&] { town.Frame(ours); });
        total += ThreadSeconds() - start;
    }
    if (std::getenv("TOWN_ALLOCATIONS")) {
        PrintAllocationSites("steady", g_steadySites);
        PrintAllocationSites("starting", g_startingSites);
    }
    state.counters["ours_share"] = total > 0 ? ours / total : 0.0;
    state.counters["heap_steady_frame"] = FrameHeap::PerFrame(heap.steadyBytes, heap.steadyFrames);
    state.counters["heap_starting_frame"] = FrameHeap::PerFrame(heap.startingBytes, heap.startingFrames);
    state.counters["steady_frames"] = static_cast<double>(heap.steadyFrames);
    state.counters["starting_frames"] = static_cast<double>(heap.startingFrames);
    state.counters["windows"] = static_cast<double>(town.Windows());
    state.counters["objects"] = static_cast<double>(town.Objects());
    g_townTriangles = town.QueueOnly();
    g_townDraws = std::max<uint64_t>(1, town.Draws());
    state.counters["quads"] = static_cast<double>(g_townTriangles.size() / 6);
    state.counters["draws"] = static_cast<double>(g_townDraws);
    if (g_townFrame.runs.empty()) g_townFrame = town.Record();
    if (!town.Error().empty()) state.SkipWithError(town.Error().c_str());
}

void BM_TownRecordedBaseline(benchmark::State& state) {
    tal::bench::RunRecordedFrameBaseline(state, kTownWidth, kTownHeight, g_townFrame, "BM_TownFrame");
    state.counters["skipped"] = static_cast<double>(g_townFrame.skipped);
}

// The town frame's faces in as many draw calls as the renderer issued, each
// after a texture bind of its own (of 64 glows in turn).
void BM_TownQuadsBaseline(benchmark::State& state) {
    tal::bench::GlLoop gl(kTownWidth, kTownHeight);
    std::string error;
    if (!gl.Init(error)) {
        state.SkipWithError(("no OpenGL: " + error).c_str());
        return;
    }
    if (g_townTriangles.empty()) {
        state.SkipWithError("run with BM_TownFrame, whose faces it draws");
        return;
    }
    std::vector<GLuint> textures;
    for (int i = 0; i < 64; ++i) textures.push_back(gl.Texture(16, tal::bench::EffectGlowTexels(), false));
    const GLuint lightmap = gl.Texture(256, std::vector<uint32_t>(256 * 256, 0xFF000000u), false);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lightmap);
    glActiveTexture(GL_TEXTURE0);
    const size_t triangles = g_townTriangles.size() / 3;
    const size_t draws = std::min<size_t>(g_townDraws, triangles);
    for (auto _ : state) {
        gl.Begin(g_townTriangles);
        for (size_t d = 0; d < draws; ++d) {
            const size_t first = d * triangles / draws, last = (d + 1) * triangles / draws;
            glBindTexture(GL_TEXTURE_2D, textures[d % textures.size()]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 3), static_cast<GLsizei>((last - first) * 3));
        }
        glFinish();
    }
    state.counters["quads"] = static_cast<double>(g_townTriangles.size() / 6);
    state.counters["draws"] = static_cast<double>(draws);
}

BENCHMARK(BM_TownFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TownRecordedBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TownQuadsBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tal::bench::RunWithRatios(
        argc, argv, {{"BM_TownFrame", "BM_TownRecordedBaseline"}, {"BM_TownFrame", "BM_TownQuadsBaseline"}});
}
