// The town bench's scene on the bench's clock: opened twice in one process,
// its frames queue the same faces with the same vertices, frame by frame,
// however long each frame took to make.
#include "QueuedFaces.h"
#include "TownScene.h"
#include "support/GlTestDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 120;

struct QueuedFrame {
    size_t faces = 0;
    size_t vertices = 0;
    uint64_t hash = 0;
    bool operator==(const QueuedFrame&) const = default;
};

std::ostream& operator<<(std::ostream& out, const QueuedFrame& f) {
    return out << f.faces << " faces, " << f.vertices << " vertices, hash " << std::hex << f.hash << std::dec;
}

// FNV-1a over the vertices' bytes.
uint64_t HashVertices(const std::vector<LightmapVertex>& vertices) {
    uint64_t h = 14695981039346656037ull;
    for (const LightmapVertex& v : vertices) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

// The scene's first frames, each queued and dropped undrawn: the queue is
// what the frame holds, and drawing it would only add the rasteriser's time.
std::vector<QueuedFrame> QueueFrames(std::string& error) {
    tal::bench::TownScene town;
    if (!town.Open(error)) return {};
    tal::test::KeepLoadedLibraries();
    std::vector<QueuedFrame> frames;
    for (int i = 0; i < kFrames; ++i) {
        town.Step();
        town.Queue();
        std::vector<LightmapVertex> vertices = tal::bench::QueuedTriangles(town.Renderer());
        tal::bench::AppendQueuedGround(town.Renderer(), vertices);
        frames.push_back({tal::bench::QueuedFaces(town.Renderer()), vertices.size(), HashVertices(vertices)});
        town.Renderer().ClearRenderLists();
    }
    return frames;
}

TEST(TownSceneTest, TwoOpeningsQueueTheSameFramesOnTheBenchClock) {
    std::string error;
    const std::vector<QueuedFrame> first = QueueFrames(error);
    if (first.empty()) GTEST_SKIP() << "no town scene here: " << error;
    const std::vector<QueuedFrame> second = QueueFrames(error);
    ASSERT_EQ(second.size(), first.size()) << error;
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i], first[i]) << "frame " << i + 1;
    // A scene that moves: figures, digits and effects, a different queue as the frames go.
    EXPECT_GT(first.back().faces, 1000u);
    EXPECT_NE(first.front().hash, first.back().hash);
}

}  // namespace
