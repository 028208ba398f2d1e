/*
 * Plays a small generated clip under a clock that moves only when a test adds to it, and checks
 * which frame is shown, how loud it is and what damaged files do. A test writes the clip to a
 * temporary folder, opens it directly or through the texture manager, and steps the clock so that
 * a frame is due or not. Frames are told apart by colour, read back from a copied buffer or from
 * the texture. The clock source is global, so it is set before a video is opened and put back to
 * null at the end.
 */
#include "app/CBinkVideo.h"
#include "app/CVideoTextureMgr.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "support/ClipWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

uint32_t g_videoNow = 50000;
uint32_t VideoNow() { return g_videoNow; }

constexpr int kWidth = 32, kHeight = 24, kFrames = 6, kFps = 25;  // 40 ms a frame

class CBinkVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tal::test::WriteTestClip(dir_.Path() + "/clip.avi", kWidth, kHeight, kFrames, kFps));
        tal::platform::SetClockSource(VideoNow);
        g_videoNow = 50000;
    }
    void TearDown() override { tal::platform::SetClockSource(nullptr); }

    // The colour of the frame copied into a 32-bit buffer with a wider pitch.
    uint32_t CopiedColour(const CBinkVideo& video) {
        // Rows are 160 bytes apart but hold 128 of picture, so a copy that ignored the pitch would
        // spill into the 0xEE padding.
        const int pitch = (kWidth + 8) * 4;
        std::vector<uint8_t> buffer(static_cast<size_t>(pitch) * kHeight, 0xEE);
        EXPECT_TRUE(video.CopyToBuffer(buffer.data(), pitch, kHeight));
        // The pitch's padding stays untouched.
        EXPECT_EQ(buffer[kWidth * 4], 0xEE);
        // This is the last pixel of the last row, at 160 * 23 + 4 * 31 = 3804, which a copy with a
        // shorter pitch would not reach.
        const size_t at = static_cast<size_t>(pitch) * (kHeight - 1) + 4 * (kWidth - 1);
        return buffer[at] | buffer[at + 1] << 8 | static_cast<uint32_t>(buffer[at + 2]) << 16;
    }

    tal::test::TempDir dir_{true};
};

TEST_F(CBinkVideoTest, FramesComeWithTheirTimingAndEndTheVideo) {
    CBinkVideo video;
    ASSERT_TRUE(video.Open("clip.avi", 0, false));
    EXPECT_EQ(video.Width(), kWidth);
    EXPECT_EQ(video.Height(), kHeight);
    EXPECT_EQ(video.FrameCount(), kFrames);
    ASSERT_TRUE(video.Advance());  // frame 0 is due at once
    EXPECT_EQ(CopiedColour(video), tal::test::ClipColour(0));
    EXPECT_FALSE(video.Advance());  // frame 1 not due before 40 ms
    g_videoNow += 39;
    EXPECT_FALSE(video.Advance());
    g_videoNow += 1;
    ASSERT_TRUE(video.Advance());
    EXPECT_EQ(CopiedColour(video), tal::test::ClipColour(1));
    // 130 ms later frame 4 is the one due: frames 2 and 3 are skipped.
    g_videoNow += 130;
    ASSERT_TRUE(video.Advance());
    EXPECT_EQ(CopiedColour(video), tal::test::ClipColour(4));
    // CurrentFrame is the frame to come next, so it reads 5 while frame 4 is shown.
    EXPECT_EQ(video.CurrentFrame(), 5);
    g_videoNow += 1000;
    // Late to the end: the last frame closes a video that does not loop.
    EXPECT_FALSE(video.Advance());
    EXPECT_EQ(video.playState, CBinkVideo::kEnded);
    EXPECT_FALSE(video.IsOpen());
}

TEST_F(CBinkVideoTest, LoopingStartsAgainAndPauseHoldsTheClock) {
    std::ifstream in(dir_.Path() + "/clip.avi", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The manager finds its names under data/video. The bytes are still those of the AVI clip, so
    // opening it must go by content and not by the .bik ending.
    dir_.Write("data/video/loop.bik", bytes);
    CVideoTextureMgr textures;
    CVideoTextureMgr::Entry* entry = textures.Get("loop.bik", 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(textures.Get("loop.bik", 1), entry);
    CBinkVideo& video = entry->video;
    for (int i = 0; i < kFrames; ++i) {
        ASSERT_TRUE(video.Advance()) << i;
        EXPECT_EQ(CopiedColour(video), tal::test::ClipColour(i)) << i;
        g_videoNow += 40;
    }
    EXPECT_EQ(video.CurrentFrame(), 0);
    // The loop started again when the last frame came, 40 ms ago.
    ASSERT_TRUE(video.Advance());
    // Frame 0 of the new round counts from the moment the last frame came, so 40 ms later frame 1
    // is the one due and frame 0 is passed over.
    EXPECT_EQ(CopiedColour(video), tal::test::ClipColour(1));
    video.TogglePause();
    // The 500 ms would cover more than two rounds of 240 ms. After the second toggle 40 ms bring
    // frame 2, so paused time is not counted.
    g_videoNow += 500;
    EXPECT_FALSE(video.Advance());
    video.TogglePause();
    g_videoNow += 40;
    ASSERT_TRUE(video.Advance());
    EXPECT_EQ(CopiedColour(video), tal::test::ClipColour(2));
}

TEST_F(CBinkVideoTest, DistanceVolumesAndPositions) {
    // Volume falls in a straight line to 0 at the range and is scaled by 256: at 75 of 150, half
    // of 100 is left.
    EXPECT_EQ(CVideoTextureMgr::DistanceVolume(0, 150, 100), 100 << 8);
    EXPECT_EQ(CVideoTextureMgr::DistanceVolume(200, 150, 100), 0);
    EXPECT_EQ(CVideoTextureMgr::DistanceVolume(75, 150, 100), 50 << 8);
    // Without the limit this would be 0, as 1000 is past the range of 300; held to 250 it leaves
    // 90 * 50 / 300 = 15.
    EXPECT_EQ(CVideoTextureMgr::DistanceVolume(1000, 300, 90), 15 << 8);  // held to 250

    std::ifstream in(dir_.Path() + "/clip.avi", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dir_.Write("data/video/wall.bik", bytes);
    CVideoTextureMgr textures;
    CVideoTextureMgr::Entry* entry = textures.Get("wall.bik", 1);
    ASSERT_NE(entry, nullptr);
    textures.AddPosition(entry, 0, 0, 0);
    textures.AddPosition(entry, 0, 0, 9);  // same x and y: kept once
    textures.AddPosition(entry, 100, 0, 0);
    EXPECT_EQ(entry->positions.size(), 2u);
    // The sound follows the nearer place.
    const CVideoTextureMgr::Position player{90, 0, 0};
    // From x 90 the places at 0 and 100 are 90 and 10 away, and the smaller distance sets the
    // volume.
    textures.Update(&player, 100, nullptr);
    EXPECT_EQ(entry->video.GetVolume(), CVideoTextureMgr::DistanceVolume(10, 150, 100));
    const CVideoTextureMgr::Position far{0, 400, 0};
    textures.Update(&far, 100, nullptr);
    EXPECT_EQ(entry->video.GetVolume(), 0);
    textures.Clear();
    EXPECT_TRUE(textures.Entries().empty());
}

TEST_F(CBinkVideoTest, DamagedVideosAreRefused) {
    std::vector<std::string> boxes;
    static std::vector<std::string>* sink = &boxes;
    tal::platform::SetMessageBoxHandler([](const std::string& caption, const std::string& text, int) {
        sink->push_back(caption + ": " + text);
        return 1;
    });
    std::ifstream in(dir_.Path() + "/clip.avi", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cases[] = {"", "garbage of no container", bytes.substr(0, 64), bytes.substr(0, bytes.size() / 3)};
    int refused = 0;
    for (const std::string& c : cases) {
        dir_.Write("data/video/bad.bik", c);
        // Each case needs a new manager, because one that had opened bad.bik would return its
        // entry again without reading the new bytes.
        CVideoTextureMgr textures;
        CVideoTextureMgr::Entry* entry = textures.Get("bad.bik", 1);
        if (!entry) {
            ++refused;
            continue;
        }
        // A truncated file may open: it plays what it holds and never crashes.
        for (int i = 0; i < 20; ++i) {
            entry->video.Advance();
            g_videoNow += 40;
        }
    }
    EXPECT_GE(refused, 3);
    CVideoTextureMgr textures;
    EXPECT_EQ(textures.Get("missing.bik", 1), nullptr);
    // The handler writes into this test's local list, so it must be gone before the list is.
    tal::platform::SetMessageBoxHandler(nullptr);
}

}  // namespace

#include "3dlib/FakeDisplay.h"

namespace {

class VideoTextureTest : public FakeDisplay {
protected:
    tal::test::TempDir dir_{true};
};

TEST_F(VideoTextureTest, FramesGoOntoTheWorldTexture) {
    tal::platform::SetClockSource(VideoNow);
    g_videoNow = 70000;
    // This fixture does not derive from CBinkVideoTest, so the test sets the clock and writes the
    // clip itself.
    ASSERT_TRUE(tal::test::WriteTestClip(dir_.Path() + "/clip.avi", kWidth, kHeight, kFrames, kFps));
    std::ifstream in(dir_.Path() + "/clip.avi", std::ios::binary);
    dir_.Write("data/video/wall.bik",
               std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    CTexture texture(kWidth, kHeight, kTexARGB8888);
    CVideoTextureMgr textures;
    ASSERT_NE(textures.Get("wall.bik", 1), nullptr);
    std::string asked;
    auto textureOf = [&](const std::string& name) {
        asked = name;
        return &texture;
    };
    for (int frame = 0; frame < 3; ++frame) {
        textures.Update(nullptr, 100, textureOf);
        EXPECT_EQ(Surface(texture).Texel(kWidth - 1, kHeight - 1) & 0xFFFFFF, tal::test::ClipColour(frame)) << frame;
        textures.Update(nullptr, 100, textureOf);  // not due yet: the texture keeps its frame
        EXPECT_EQ(Surface(texture).Texel(0, 0) & 0xFFFFFF, tal::test::ClipColour(frame)) << frame;
        g_videoNow += 40;
    }
    EXPECT_EQ(asked, "wall.bik");
    tal::platform::SetClockSource(nullptr);
}

}  // namespace
