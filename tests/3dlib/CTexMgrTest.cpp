/*
 * Tests the texture cache on a fake display, with a clock that the tests move by hand. CTexMgr
 * turns picture files, pixel arrays and video names into CTexture objects; GetTexture caches by
 * name and stamps the time of use, while textures made from pixels belong to the caller. Locks
 * keep a texture through UnloadTexture and PurgeTextures, though not through UnloadAll. The last
 * tests cover two threads sharing the cache and sprite images that own their textures.
 */
#include "3dlib/CTexMgr.h"
#include "FakeDisplay.h"
#include "foundation/Log.h"
#include "platform/Clock.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "support/ImageWriters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<uint32_t> g_now{1000000};
uint32_t TestClock() { return g_now; }

std::vector<std::string> g_log;
void CollectLog(const std::string& line) { g_log.push_back(line); }

class TexMgrTest : public FakeDisplay {
protected:
    void SetUp() override {
        FakeDisplay::SetUp();
        tal::platform::SetClockSource(TestClock);
        g_now = 1000000;
        tal::SetChatLineHandler([](const std::string&, uint32_t) {});
    }
    void TearDown() override {
        // The hook, the handler and the clock source outlive the fixture object, so they are taken
        // back here, before the base class shuts down.
        CTexMgr::SetVideoSizeHook(nullptr);
        tal::SetChatLineHandler(nullptr);
        tal::platform::SetClockSource(nullptr);
        FakeDisplay::TearDown();
    }

    tal::test::TempDir dir{true};
    CTexMgr& mgr = CTexMgr::GetInstance();
};

TEST_F(TexMgrTest, PictureFileBecomesTextureAndItsPixelsAreDropped) {
    // 3 x 2, opaque: converted to ARGB1555 (format 0, no alpha in a 24-bit BMP).
    dir.Write("data/texture/pic.bmp", tal::test::WriteBmp24(3, 2, {0xFFFFFFFF, 0xFFFF0000, 0xFF000000,  //
                                                                    0xFF0000FF, 0xFF00FF00, 0xFFFF00FF}));
    const size_t resourcesBefore = CResMgr::GetInstance().CachedCount();
    CTexture* texture = mgr.GetTexture("pic.bmp", 1, 1);
    ASSERT_NE(texture, &DefaultTexture);
    EXPECT_STREQ(texture->name, "pic.bmp");
    EXPECT_EQ(texture->format, kTexARGB1555);
    EXPECT_EQ(texture->fullSize, 1);
    // Sizes are rounded up to a power of two: 3 becomes 4, and usedWidth keeps the 3.
    EXPECT_EQ(texture->width, 4u);
    EXPECT_EQ(texture->usedWidth, 3u);
    EXPECT_EQ(texture->usedHeight, 2u);
    auto& texels = Surface(*texture);
    EXPECT_EQ(texels.Texel(0, 0), 0xFFFFu);
    // ARGB1555 puts alpha in bit 15 and red in bits 10 to 14, so opaque red is 0x8000 + 31 * 0x400
    // = 0xFC00.
    EXPECT_EQ(texels.Texel(1, 0), 0xFC00u);
    EXPECT_EQ(texels.Texel(2, 0), 0u);  // black under the key flag
    EXPECT_EQ(texels.Texel(2, 1), 0u);  // magenta
    EXPECT_EQ(CResMgr::GetInstance().CachedCount(), resourcesBefore);
    EXPECT_EQ(texture->lastUse.load(), g_now.load());
    // A hit is the same texture, stamped again.
    g_now += 500;
    // The flags differ from the first request and are ignored, because the cache looks up the name
    // alone.
    EXPECT_EQ(mgr.GetTexture("pic.bmp", 0, 0), texture);
    EXPECT_EQ(texture->lastUse.load(), g_now.load());
    EXPECT_EQ(mgr.FindTexture("pic.bmp"), texture);
    EXPECT_EQ(mgr.FindTexture("PIC.BMP"), nullptr);  // the cache's names are case-sensitive
}

TEST_F(TexMgrTest, ReducedQualityShrinksTexturesNotAskedForAtFullSize) {
    std::vector<uint32_t> pixels(8 * 8);
    for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000 | i;
    dir.Write("data/texture/big.bmp", tal::test::WriteBmp24(8, 8, pixels));
    TextureReductionDivisor = 2;
    CTexture* reduced = mgr.GetTexture("big.bmp", 0, 0);
    EXPECT_EQ(reduced->width, 4u);
    EXPECT_EQ(reduced->usedWidth, 4u);
    EXPECT_EQ(reduced->fullSize, 0);
    auto* full = mgr.CreateTextureFromPixels(8, 8, pixels.data(), kTexARGB8888, 0, 1);
    EXPECT_EQ(full->width, 8u);
    auto* small = mgr.CreateTextureFromPixels(8, 8, pixels.data(), kTexARGB8888, 0, 0);
    EXPECT_EQ(small->width, 4u);
    // Texel (1, 1) comes from source pixel (2, 2), whose index is 2 * 8 + 2 = 18: reduction skips
    // pixels and does not average them.
    EXPECT_EQ(Surface(*small).Texel(1, 1), 0xFF000000u | (2 * 8 + 2));  // every second pixel
    EXPECT_EQ(mgr.FindTexture(""), nullptr);  // neither is cached
    delete full;
    delete small;
}

TEST_F(TexMgrTest, MissingFileIsCachedAsOnePlaceholder) {
    // An absent file gives a transparent 1 x 1 texture of its own, cached under the name, not
    // DefaultTexture.
    CTexture* first = mgr.GetTexture("missing.bmp", 0, 0);
    ASSERT_NE(first, &DefaultTexture);
    EXPECT_EQ(first->width, 1u);
    EXPECT_EQ(first->format, kTexARGB1555);
    EXPECT_EQ(first->fullSize, 0);
    EXPECT_EQ(Surface(*first).Texel(0, 0), 0u);
    // The file appearing later is not looked for again.
    dir.Write("data/texture/missing.bmp", tal::test::WriteBmp24(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)));
    EXPECT_EQ(mgr.GetTexture("missing.bmp", 0, 0), first);
    EXPECT_EQ(first->width, 1u);
    EXPECT_EQ(mgr.Count(), 1u);
}

TEST_F(TexMgrTest, VideoNamesAskTheWorldsHook) {
    // Without a world: the placeholder.
    CTexture* none = mgr.GetTexture("intro.bik", 0, 0);
    EXPECT_EQ(none->width, 1u);
    // The hook supplies the frame size, or returns false for the placeholder. 320 is rounded up to
    // 512, the next power of two.
    CTexMgr::SetVideoSizeHook([](const char* name, uint32_t& w, uint32_t& h) {
        if (std::string(name) != "water.bik") return false;
        w = 320;
        h = 240;
        return true;
    });
    CTexture* video = mgr.GetTexture("water.bik", 0, 0);
    EXPECT_EQ(video->format, kTexARGB8888);
    EXPECT_EQ(video->width, 512u);
    EXPECT_EQ(video->usedWidth, 320u);
    EXPECT_EQ(video->usedHeight, 240u);
    EXPECT_EQ(mgr.GetTexture("other.bik", 0, 0)->width, 1u);
}

TEST_F(TexMgrTest, NamesTooLongAreRefusedOnce) {
    g_log.clear();
    tal::SetLogSink(CollectLog);
    const std::string longest(CTexture::kMaxName, 'a');
    const std::string tooLong(CTexture::kMaxName + 1, 'a');
    CTexture* kept = mgr.GetTexture(longest.c_str(), 0, 0);
    EXPECT_NE(kept, &DefaultTexture);
    EXPECT_EQ(kept->name, longest);
    // Counted after the longest name, because its absent file may log as well. The two overlong
    // requests that follow add one line between them, and the null name adds none.
    const size_t logged = g_log.size();
    EXPECT_EQ(mgr.GetTexture(tooLong.c_str(), 0, 0), &DefaultTexture);
    EXPECT_EQ(mgr.GetTexture(tooLong.c_str(), 0, 0), &DefaultTexture);
    EXPECT_EQ(mgr.GetTexture(nullptr, 0, 0), &DefaultTexture);
    tal::SetLogSink(nullptr);
    EXPECT_EQ(g_log.size(), logged + 1);
    EXPECT_EQ(mgr.Count(), 1u);
}

TEST_F(TexMgrTest, PurgeDropsUnlockedTexturesIdleBeyondTheAge) {
    CTexture* idle = mgr.GetTexture("idle.bmp", 0, 0);
    CTexture* held = mgr.GetTexture("held.bmp", 0, 0);
    CTexture* used = mgr.GetTexture("used.bmp", 0, 0);
    held->Lock();
    // Ages at each purge, from a start of 1,000,000: at 1,015,000 idle is 15,000 old and stays; at
    // 1,015,001 it goes, while used, stamped at 1,010,000, is 5,001 old; at 1,025,001 used reaches
    // 15,001 and goes. FindTexture must not stamp, or the checks in between would keep the
    // textures young.
    g_now += 10000;
    mgr.GetTexture("used.bmp", 0, 0);
    held->lastUse = 0;  // however old its stamp

    g_now += 5000;  // idle is exactly 15,000 ms old: kept
    mgr.PurgeTextures();
    EXPECT_EQ(mgr.FindTexture("idle.bmp"), idle);

    g_now += 1;
    mgr.PurgeTextures();
    EXPECT_EQ(mgr.FindTexture("idle.bmp"), nullptr);
    EXPECT_EQ(mgr.FindTexture("held.bmp"), held);
    EXPECT_EQ(mgr.FindTexture("used.bmp"), used);

    g_now += 10000;
    mgr.PurgeTextures();
    EXPECT_EQ(mgr.FindTexture("used.bmp"), nullptr);
    EXPECT_EQ(mgr.FindTexture("held.bmp"), held);
    held->Unlock();
}

TEST_F(TexMgrTest, UnloadSparesLockedDefaultAndForeignTextures) {
    CTexture* cached = mgr.GetTexture("a.bmp", 0, 0);
    cached->Lock();
    mgr.UnloadTexture(cached);
    EXPECT_EQ(mgr.FindTexture("a.bmp"), cached);
    cached->Unlock();

    // A texture the cache does not own, under a cached name, leaves the entry alone.
    CTexture* own = mgr.CreateTexture(4, 4, kTexARGB1555);
    std::strcpy(own->name, "a.bmp");
    // Unloading compares the pointer with the cached entry, not just the name, so the entry stays
    // and own is still the test's to delete.
    mgr.UnloadTexture(own);
    EXPECT_EQ(mgr.FindTexture("a.bmp"), cached);
    delete own;

    mgr.UnloadTexture(&DefaultTexture);
    mgr.UnloadTexture(nullptr);
    mgr.UnloadTexture(cached);
    EXPECT_EQ(mgr.FindTexture("a.bmp"), nullptr);

    mgr.GetTexture("b.bmp", 0, 0)->Lock();
    // UnloadAll takes locked textures too, so pointers held from before are dead after it.
    // DefaultTexture is not part of the cache and survives.
    mgr.UnloadAll();
    EXPECT_EQ(mgr.Count(), 0u);
    EXPECT_EQ(DefaultTexture.width, 1u);
    EXPECT_EQ(DefaultTexture.surface, nullptr);
}

TEST_F(TexMgrTest, ReloadRemakesTexturesAtTheNewQuality) {
    std::vector<uint32_t> pixels(8 * 8, 0xFFFFFFFF);
    dir.Write("data/texture/wall.bmp", tal::test::WriteBmp24(8, 8, pixels));
    CTexture* wall = mgr.GetTexture("wall.bmp", 0, 0);
    CTexture* missing = mgr.GetTexture("gone.bmp", 0, 0);
    ASSERT_EQ(wall->width, 8u);
    TextureReductionDivisor = 4;
    mgr.ReloadAllTextures();
    // Reloading refills the existing objects, so pointers held elsewhere stay valid; at divisor 4
    // the 8-pixel side becomes 2.
    EXPECT_EQ(mgr.FindTexture("wall.bmp"), wall);
    EXPECT_EQ(wall->width, 2u);
    EXPECT_EQ(Surface(*wall).Texel(1, 1), 0xFFFFu);
    EXPECT_EQ(missing->width, 1u);
}

TEST_F(TexMgrTest, AbsurdSizesAreRefusedBeforeAllocating) {
    // There is one pixel behind a claimed 100,000, so the size has to be refused before the array
    // is read. The result is null here, not DefaultTexture.
    const uint32_t pixel = 0;
    EXPECT_EQ(mgr.CreateTextureFromPixels(100000, 1, &pixel, kTexARGB1555, 0, 1), nullptr);
    EXPECT_EQ(mgr.CreateTexture(1, 0x40000000, kTexARGB1555), nullptr);
}

TEST_F(TexMgrTest, LoaderThreadAndMainThreadShareTheCache) {
    // Both threads take the same names as holders, release and unload them
    // while the other purges: every name ends with at most one texture, and
    // nothing is used or freed after another thread deleted it. Video names
    // without a world make placeholders without the resource manager, so the
    // threads meet in the cache itself.
    constexpr int kNames = 64;
    std::latch start(2);
    auto work = [this, &start](int seed) {
        start.arrive_and_wait();
        for (int round = 0; round < 100; ++round) {
            for (int i = 0; i < kNames; ++i) {
                // 7 and 64 have no common factor, so each round visits each of the 64 names once;
                // the seeds 0 and 3 keep the threads at different names in the same step.
                std::string name = "t" + std::to_string((i * 7 + seed + round) % kNames) + ".bik";
                // Finding and locking happen in one call; with a separate Lock the other thread
                // could unload the texture in between.
                CTexture* texture = mgr.GetAndLockTexture(name.c_str(), 0, 0);
                EXPECT_EQ(texture->name, name);
                texture->Unlock();
                // After Unlock the other thread may already have deleted the texture, so the
                // pointer is only passed on and must not be read here.
                if ((i + round) % 3 == 0) mgr.UnloadTexture(texture);
            }
            mgr.PurgeTextures();
        }
    };
    // The clock stands still for the whole run, so a freshly stamped texture has age 0 at a purge,
    // while a stamp of 0 would count as 50,000 ms old and be dropped.
    g_now = 50000;
    std::thread loader(work, 3);
    // The latch waits for two arrivals, so this thread has to run the work too or the loader would
    // wait forever.
    work(0);
    loader.join();
    for (int i = 0; i < kNames; ++i) {
        std::string name = "t" + std::to_string(i) + ".bik";
        if (CTexture* t = mgr.FindTexture(name.c_str())) {
            EXPECT_EQ(t->name, name);
        }
    }
}

TEST_F(TexMgrTest, HeldTextureSurvivesTheOtherThreadsUnload) {
    CTexture* mine = mgr.GetAndLockTexture("shared.bmp", 0, 0);
    EXPECT_EQ(mine->lockCount.load(), 1);
    // Another holder lets go and unloads: the texture stays for this one.
    CTexture* theirs = mgr.GetAndLockTexture("shared.bmp", 0, 0);
    // Both pointers are the same texture with a lock count of 2; one release leaves 1, which is
    // enough to make the unload do nothing.
    theirs->Unlock();
    mgr.UnloadTexture(theirs);
    EXPECT_EQ(mgr.FindTexture("shared.bmp"), mine);
    mine->Unlock();
    mgr.UnloadTexture(mine);
    EXPECT_EQ(mgr.FindTexture("shared.bmp"), nullptr);
    // A second unload of the same, now deleted, pointer is ignored.
    mgr.UnloadTexture(mine);
}

TEST_F(TexMgrTest, TrueColourSpriteImagesBecomeTexturesOwnedByTheImage) {
    // Version 0x200, one 2 x 1 true-colour image (alpha, blue, green, red), then the palette.
    std::vector<uint8_t> spr = {0x53, 0x50, 0x00, 0x02, 0, 0, 1, 0, 2, 0, 1, 0,
                                0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF};
    spr.resize(spr.size() + 1024);
    dir.Write("data/sprite/tc.spr", spr);
    auto* sprite = dynamic_cast<CSprRes*>(CResMgr::GetInstance().Get("tc.spr"));
    ASSERT_NE(sprite, nullptr);
    const CSprImage* image = sprite->GetImage(CSprRes::kTrueColour, 0);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->texture, nullptr);
    EXPECT_TRUE(image->argb.empty());
    EXPECT_EQ(image->texture->format, kTexARGB4444);
    EXPECT_EQ(image->texture->usedWidth, 2u);
    EXPECT_EQ(image->texture->usedHeight, 1u);
    EXPECT_EQ(Surface(*image->texture).Texel(0, 0), 0xFF00u);  // opaque red
    EXPECT_EQ(Surface(*image->texture).Texel(1, 0), 0u);       // magenta
    EXPECT_EQ(mgr.Count(), 0u);  // not cached by name: the image frees it
    // Unloading the sprite frees the image and with it the texture, so neither is deleted here.
    CResMgr::GetInstance().Unload(sprite);
}

}  // namespace
