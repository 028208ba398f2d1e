/*
 * Exercises the cache in which CRenderer packs small images into cells of shared textures. The
 * size classes of an image pick a bucket, and each bucket has a list of sheets. The tests put
 * images in with Add, find them with Get and read their place from the shared out cell, which the
 * next successful call overwrites. A manual clock ages the entries: a cell idle for more than
 * 3,750 ms may be overwritten, and a sheet idle for more than 15,000 ms is purged. Purged sheets
 * that used a spare texture give it back to the renderer's pool.
 */
#include "3dlib/renderer/SprSheet.h"

#include "3dlib/CTexMgr.h"
#include "3dlib/CTextDC.h"
#include "CanvasTestSupport.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

using tal::platform::gpu::Caps;

// Well above the purge age, so ordinary tests do not depend on how ages work near zero;
// AgesHoldAcrossTheClocksStartAndWrap covers that.
constexpr uint32_t kStart = 100000;

class SprSheetTest : public CanvasTest {
protected:
    void TearDown() override {
        // The text language is state of the whole program, and one test below changes it.
        SetTextLanguage(TextLanguage{});
        CanvasTest::TearDown();
    }
    // The fixture owns every image until the test ends. The cache tells images apart by object and
    // not by content, so no image may be freed and its address used again in the middle of a test.
    const CSprImage* Image(int w, int h) { return images.emplace_back(PatternImage(w, h)).get(); }
    // Null colours stand for the fixture's own palette, so a missing palette can be tested only by
    // calling the renderer directly.
    CTexture* Add(const CSprImage* image, const void* colours = nullptr) {
        return renderer->AddSprTexture(image, colours ? colours : palette.data(), &out);
    }
    CTexture* Get(const CSprImage* image, const void* colours = nullptr) {
        return renderer->GetSprTexture(image, colours ? colours : palette.data(), &out);
    }
    size_t SheetCount() const {
        size_t n = 0;
        for (int b = 0; b < CRenderer::kSprBucketCount; ++b) n += renderer->SprSheets(b).size();
        return n;
    }

    tal::test::ManualMillisecondClock clock{kStart};
    std::array<uint32_t, 256> palette = ConvertedPalette();
    std::vector<std::unique_ptr<CSprImage>> images;
    SprCell out;
};

TEST_F(SprSheetTest, SizeClassPixels) {
    // Shifted by one, so that class -1 is at index 0. Classes 0 to 3 have a size; class 4 gives -1
    // here, although the sheets for the largest images have cells of 512 pixels.
    const int expected[] = {-1, 32, 64, 128, 256, -1, -1};
    for (int cls = -1; cls <= 5; ++cls) EXPECT_EQ(SizeClassPixels(cls), expected[cls + 1]) << cls;
}

TEST_F(SprSheetTest, RendererStartsWithFiftyLockedSpares) {
    ASSERT_EQ(renderer->spareSheets.size(), 50u);
    for (CTexture* spare : renderer->spareSheets) {
        // Spares have format 0 until a sheet takes them; ImagesGoToTheSheetOfTheirSizeClasses sees
        // kTexARGB1555 after that.
        EXPECT_EQ(std::make_tuple(spare->width, spare->height, spare->format), std::make_tuple(256u, 256u, 0));
        // Spares are kept locked, and the lock count also tells them from textures made for one
        // sheet.
        EXPECT_EQ(spare->lockCount, 1);
        EXPECT_NE(spare->surface, nullptr);
    }
    renderer->ReleaseSpareSheets();
    EXPECT_TRUE(renderer->spareSheets.empty());
    renderer->CreateSpareSheets();
    EXPECT_EQ(renderer->spareSheets.size(), 50u);
}

TEST_F(SprSheetTest, ImagesGoToTheSheetOfTheirSizeClasses) {
    struct Case {
        int w, h;
        int bucket;
        int cellW, cellH, columns, rows;
        uint32_t texW, texH;
        bool spare;
    };
    // The bucket is five times the width class plus the height class: 100 x 40 has classes 2 and
    // 1, which gives 11. Limits belong to the smaller class, so 64 still fits a 64-pixel cell
    // while 33 no longer fits one of 32.
    const Case cases[] = {
        {20, 20, 0, 32, 32, 8, 8, 256, 256, true},
        {33, 64, 6, 64, 64, 4, 4, 256, 256, true},
        {100, 40, 11, 128, 64, 2, 4, 256, 256, true},
        {256, 256, 18, 256, 256, 1, 1, 256, 256, true},
        {300, 20, 20, 512, 32, 1, 8, 512, 256, false},
        {20, 300, 4, 32, 512, 8, 1, 256, 512, false},
        // A sheet of 768 is made 1,024 wide; coordinates follow the texture.
        {512, 512, 24, 512, 512, 1, 1, 1024, 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(CRenderer::SprBucket(c.w, c.h), c.bucket);
        // Taken anew for each case, because the cases share one renderer and the pool shrinks as
        // they go. Each case has a bucket of its own, so it meets no earlier sheet.
        const size_t spares = renderer->spareSheets.size();
        CTexture* texture = Add(Image(c.w, c.h));
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(renderer->SprSheets(c.bucket).size(), 1u);
        const SprSheet& sheet = renderer->SprSheets(c.bucket)[0];
        EXPECT_EQ(sheet.texture, texture);
        EXPECT_EQ(std::make_tuple(sheet.cellWidth, sheet.cellHeight, sheet.columns, sheet.rows),
                  std::make_tuple(c.cellW, c.cellH, c.columns, c.rows));
        EXPECT_EQ(sheet.cells.size(), static_cast<size_t>(c.columns * c.rows));
        EXPECT_EQ(std::make_pair(texture->width, texture->height), std::make_pair(c.texW, c.texH));
        EXPECT_EQ(renderer->spareSheets.size(), c.spare ? spares - 1 : spares);
        EXPECT_EQ(texture->lockCount, c.spare ? 1 : 0);
        EXPECT_EQ(texture->format, kTexARGB1555);
        EXPECT_EQ(out.u0, 0.0f);
        EXPECT_EQ(out.v0, 0.0f);
        // The coordinates end at the image, not at the cell: 20 pixels in a 32-pixel cell give 20
        // / 256. For 512 pixels on the 1,024 texture the result is 0.5.
        EXPECT_EQ(out.u1, static_cast<float>(c.w) / static_cast<float>(c.texW));
        EXPECT_EQ(out.v1, static_cast<float>(c.h) / static_cast<float>(c.texH));
        const SprCell& last = sheet.cells.back();
        // Cells are numbered row by row, so the last one is in the far corner: with four columns
        // of 64 pixels its x is 192 and its u0 is 0.75.
        EXPECT_EQ(last.x, (c.columns - 1) * c.cellW);
        EXPECT_EQ(last.y, (c.rows - 1) * c.cellH);
        EXPECT_EQ(last.u0, static_cast<float>(last.x) / static_cast<float>(c.texW));
        EXPECT_EQ(last.v0, static_cast<float>(last.y) / static_cast<float>(c.texH));
    }
}

TEST_F(SprSheetTest, SixtyFifthImageStartsASecondSheet) {
    std::vector<const CSprImage*> added;
    for (int i = 0; i < 65; ++i) {
        // All 65 steps make 650 ms, far below the reuse age, so the 65th image finds no old cell
        // to take and needs a new sheet.
        clock.Advance(10);
        added.push_back(Image(20, 20));
        ASSERT_NE(Add(added.back()), nullptr);
    }
    const std::vector<SprSheet>& sheets = renderer->SprSheets(0);
    ASSERT_EQ(sheets.size(), 2u);
    // Every image is found again where it was put: row by row, then the next sheet.
    for (int i = 0; i < 65; ++i) {
        SCOPED_TRACE(i);
        CTexture* texture = Get(added[i]);
        ASSERT_EQ(texture, sheets[i / 64].texture);
        // Cell 9, for example, is column 1 of row 1, so both coordinates start at 32 / 256. Image
        // 64 is cell 0 of the second sheet.
        const int cell = i % 64;
        EXPECT_EQ(out.u0, static_cast<float>(cell % 8 * 32) / 256.0f);
        EXPECT_EQ(out.v0, static_cast<float>(cell / 8 * 32) / 256.0f);
        EXPECT_EQ(out.u1, out.u0 + 20.0f / 256.0f);
    }
    // An image of the same size that was never added is not found.
    EXPECT_EQ(Get(Image(20, 20)), nullptr);
}

TEST_F(SprSheetTest, TheCellHoldsTheImageAndNothingElse) {
    const CSprImage* big = Image(20, 20);
    CTexture* texture = Add(big);
    ASSERT_NE(texture, nullptr);
    // The pattern uses palette entries 1 to 255, and a texel is the low 16 bits of its entry.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(Texel(*texture, x, y), palette[1 + (x + y) % 255] & 0xFFFF);

    // Idle long enough, the cell takes a smaller image; the rest of the cell is cleared.
    clock.Advance(CRenderer::kSprCellReuseAge + 1);
    const CSprImage* small = Image(10, 12);
    ASSERT_EQ(Add(small), texture);
    EXPECT_EQ(out.u0, 0.0f);
    // Walks the whole cell and not just the new image: columns 10 to 19 held the first image and
    // must now be zero.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t expected = (x < 10 && y < 12) ? palette[1 + (x + y) % 255] & 0xFFFF : 0;
            ASSERT_EQ(Texel(*texture, x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(Get(big), nullptr) << "the old entry is gone once overwritten";
    // The next cell was never written.
    EXPECT_EQ(Texel(*texture, 32, 0), 0u);
}

TEST_F(SprSheetTest, AnImageWrittenIntoASheetLocksOnlyItsCell) {
    // The device sends again what was locked: a walking figure's next frame
    // must not send the sheet's other images with it.
    CTexture* texture = Add(Image(20, 20));
    ASSERT_NE(texture, nullptr);
    tal::test::FakeTexture& texels = Surface(*texture);
    // Forgets the locks made for the first image, so only those of the second are judged.
    texels.locked.clear();
    clock.Advance(10);
    ASSERT_EQ(Add(Image(12, 30)), texture);
    // Without this check the loop would pass when nothing had been locked at all.
    ASSERT_FALSE(texels.locked.empty());
    for (const tal::platform::gpu::Rect& r : texels.locked) {
        // A 12 x 30 image belongs to the same bucket, so it gets the second cell, columns 32 to
        // 64.
        EXPECT_GE(r.left, 32);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, 64);
        EXPECT_LE(r.bottom, 32);
    }
}

// An entry is found by image and palette together, so the same image in other colours is a
// separate entry with a cell of its own.
TEST_F(SprSheetTest, OneImageWithTwoPalettesTakesTwoCells) {
    const auto other = ConvertedPalette(50);
    const CSprImage* image = Image(20, 20);
    CTexture* first = Add(image);
    const float firstU = out.u0;
    CTexture* second = Add(image, other.data());
    EXPECT_EQ(first, second);
    EXPECT_NE(out.u0, firstU);
    EXPECT_EQ(Get(image), first);
    EXPECT_EQ(out.u0, firstU);
    EXPECT_EQ(Get(image, other.data()), first);
    EXPECT_EQ(out.u0, 32.0f / 256.0f);
    EXPECT_EQ(Texel(*first, 32, 0), other[1] & 0xFFFF);
}

TEST_F(SprSheetTest, CellsAreReusedAfterAQuarterOfThePurgeAge) {
    struct Case {
        uint32_t idle;
        bool reused;
    };
    // The limit itself does not count as idle: at 3,750 ms the second image still goes to the next
    // cell, one millisecond later it takes the first. All four times are below the purge age of
    // 15,000 ms.
    const Case cases[] = {{1000, false}, {3750, false}, {3751, true}, {14000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idle);
        // Empties the cache, so each case begins at the first cell of a fresh sheet.
        renderer->ReleaseSprSheets();
        const CSprImage* first = Image(20, 20);
        Add(first);
        clock.Advance(c.idle);
        Add(Image(20, 20));
        EXPECT_EQ(out.u0, c.reused ? 0.0f : 32.0f / 256.0f);
        EXPECT_EQ(renderer->SprSheets(0).size(), 1u) << "the sheet itself is younger than the purge age";
    }
}

TEST_F(SprSheetTest, ALookupKeepsTheCellAndMayHitOneDueForReuse) {
    const CSprImage* image = Image(20, 20);
    Add(image);
    clock.Advance(3000);
    ASSERT_NE(Get(image), nullptr);
    clock.Advance(3000);  // 6,000 after the add, 3,000 after the lookup
    Add(Image(20, 20));
    EXPECT_EQ(out.u0, 32.0f / 256.0f);

    // Idle past the reuse age, the entry stays until it is overwritten; a
    // lookup finds it and makes it busy again.
    clock.Advance(5000);
    ASSERT_NE(Get(image), nullptr);
    EXPECT_EQ(out.u0, 0.0f);
    Add(Image(20, 20));
    EXPECT_EQ(out.u0, 32.0f / 256.0f) << "the cell of the second image is the free one";
    EXPECT_NE(Get(image), nullptr);
}

TEST_F(SprSheetTest, PurgeDropsIdleSheetsAndKeepsSpareTexturesCirculating) {
    Add(Image(20, 20));  // spare texture
    Add(Image(300, 20));  // a texture of its own
    clock.Advance(5000);
    Add(Image(100, 40));  // spare texture, used later
    // Two of the 50 are in use; the 512-wide sheet could not take one.
    EXPECT_EQ(renderer->spareSheets.size(), 48u);

    clock.Advance(10000);  // the first two are idle for exactly the purge age
    renderer->PurgeSprSheets();
    // Exactly 15,000 ms is not yet too old, so all three sheets stay. One millisecond more drops
    // the two older ones, while the third is at 10,001.
    EXPECT_EQ(SheetCount(), 3u);
    clock.Advance(1);
    renderer->PurgeSprSheets();
    EXPECT_EQ(SheetCount(), 1u);
    EXPECT_EQ(renderer->SprSheets(11).size(), 1u);
    EXPECT_EQ(renderer->spareSheets.size(), 49u) << "the locked texture went back, the other was deleted";

    renderer->ReleaseSprSheets();
    EXPECT_EQ(SheetCount(), 0u);
    EXPECT_EQ(renderer->spareSheets.size(), 50u);
    // Returned textures are still locked once, ready for the next sheet.
    for (CTexture* spare : renderer->spareSheets) EXPECT_EQ(spare->lockCount, 1);
}

TEST_F(SprSheetTest, WithoutSparesNewSheetsAreDeletedByThePurge) {
    renderer->ReleaseSpareSheets();
    CTexture* texture = Add(Image(20, 20));
    ASSERT_NE(texture, nullptr);
    // With the pool empty the sheet gets an unlocked texture of the same 256 x 256 size. The purge
    // deletes it, so the pool stays empty.
    EXPECT_EQ(texture->lockCount, 0);
    EXPECT_EQ(std::make_pair(texture->width, texture->height), std::make_pair(256u, 256u));
    clock.Advance(CTexMgr::TexturePurgeAge + 1);
    renderer->PurgeSprSheets();
    EXPECT_EQ(SheetCount(), 0u);
    EXPECT_TRUE(renderer->spareSheets.empty());
}

TEST_F(SprSheetTest, AgesHoldAcrossTheClocksStartAndWrap) {
    // The last start wraps: 0xFFFFFF00 plus 512 is 256 in 32 bits, and unsigned subtraction still
    // gives an age of 512. From 0, the time of last use is itself zero and must still count as
    // recent.
    for (uint32_t start : {0u, 1000u, 0xFFFFFF00u}) {
        SCOPED_TRACE(start);
        renderer->ReleaseSprSheets();
        clock.Set(start);
        const CSprImage* first = Image(20, 20);
        Add(first);
        clock.Advance(512);
        // A cell used a moment ago is not free, however small the clock.
        Add(Image(20, 20));
        EXPECT_EQ(out.u0, 32.0f / 256.0f);
        renderer->PurgeSprSheets();
        EXPECT_EQ(SheetCount(), 1u);
        EXPECT_NE(Get(first), nullptr);
    }
}

TEST_F(SprSheetTest, RefusedImagesAreNotCached) {
    auto empty = std::make_unique<CSprImage>();
    // One pixel more than the largest cell of 512.
    const CSprImage* wide = Image(513, 10);
    const CSprImage* tall = Image(10, 600);
    const CSprImage* fine = Image(10, 10);
    struct Case {
        const char* what;
        const CSprImage* image;
        const void* palette;
    };
    const Case cases[] = {
        {"no image", nullptr, palette.data()},
        {"no size", empty.get(), palette.data()},
        {"wider than any cell", wide, palette.data()},
        {"taller than any cell", tall, palette.data()},
        {"no palette", fine, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker value: a refused call must leave the caller's cell as it was.
        out.u1 = 7.0f;
        EXPECT_EQ(renderer->AddSprTexture(c.image, c.palette, &out), nullptr);
        EXPECT_EQ(renderer->GetSprTexture(c.image, c.palette, &out), nullptr);
        EXPECT_EQ(out.u1, 7.0f);
    }
    // The refused calls have not left an empty sheet behind either.
    EXPECT_EQ(SheetCount(), 0u);
}

TEST_F(SprSheetTest, ServiceTenDrawsLargeImagesInsideTheirFarEdges) {
    TextLanguage language;
    language.serviceType = 10;
    SetTextLanguage(language);
    Add(Image(100, 40));
    // Each side is judged alone: 100 and 70 pixels lose 0.005 at the far edge, 40 and 20 keep the
    // exact quotient.
    EXPECT_EQ(out.u1, 100.0f / 256.0f - 0.005f);
    EXPECT_EQ(out.v1, 40.0f / 256.0f);
    Add(Image(20, 70));
    EXPECT_EQ(out.u1, 20.0f / 256.0f);
    EXPECT_EQ(out.v1, 70.0f / 256.0f - 0.005f);
}

TEST_F(SprSheetTest, ASheetTheDeviceCannotHoldIsNeverWrittenOutside) {
    // Sets up again with a device limited to 256 pixels, half the width that a 300-pixel image
    // needs for its cell.
    Attach(800, 600, [](Caps& caps) { caps.maxTextureWidth = caps.maxTextureHeight = 256; });
    CTexture* texture = Add(Image(300, 20));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 256u);
    // The 512-wide cell does not fit the texture: nothing is written.
    EXPECT_EQ(Texel(*texture, 0, 0), 0u);
    // The entry exists all the same, so later lookups find it and do not try to add the image
    // again.
    EXPECT_EQ(Get(images.back().get()), texture);
}

}  // namespace
