// The sample data's mini-map pictures read back by the client's bitmap
// reader: a 512 x 512 picture per practice map with the sample map's pond
// where its cells are, and every mark and button the mini map asks for.
#include "SampleData.h"
#include "resource/CBitmapRes.h"

#include <gtest/gtest.h>

#include <string>

namespace sample_minimap_test {

using namespace tal::tools;

// "data/texture/유저인터페이스/" as the archive names it.
const std::string kSampleMiniUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";

bool LoadSamplePicture(const SampleDataSet& set, const std::string& name, CBitmapRes& picture) {
    auto it = set.archive.find(kSampleMiniUi + name);
    return it != set.archive.end() && picture.LoadBmp(it->second.data(), it->second.size(), false);
}

TEST(SampleMiniMap, EachPracticeMapHasAPictureOfItsArea) {
    const SampleDataSet set = BuildSampleData();
    for (const char* map : {"sample", "sample_vale"}) {
        CBitmapRes picture;
        ASSERT_TRUE(LoadSamplePicture(set, std::string("map/") + map + ".bmp", picture)) << map;
        EXPECT_EQ(picture.width, 512) << map;
        EXPECT_EQ(picture.height, 512) << map;
    }
    CBitmapRes sample;
    ASSERT_TRUE(LoadSamplePicture(set, "map/sample.bmp", sample));
    // Cell (46, 44) of the 80-cell grid lies in the pond; row 0 is the foot.
    const int px = 46 * 512 / 80 + 2, py = 511 - 44 * 512 / 80 - 2;
    EXPECT_EQ(sample.GetPixel(px, py) & 0xFFFFFF, 0x3A6AC8u);
}

TEST(SampleMiniMap, EveryMarkAndButtonLoads) {
    const SampleDataSet set = BuildSampleData();
    for (const std::string name :
         {"minimap/warp.bmp", "minimap/guild.bmp", "minimap/Party.bmp", "minimap/Quest_1_2.bmp", "minimap/boss_1.bmp",
          "minimap/memopoint_3.bmp", "minimap/memo_ready_2.bmp", "minimap/memo_ok_1.bmp", "Information/Store.bmp",
          "Information/warp.bmp", "checkbox_1.bmp", "checkbox_0.bmp"}) {
        CBitmapRes picture;
        EXPECT_TRUE(LoadSamplePicture(set, name, picture)) << name;
    }
}

}  // namespace sample_minimap_test
