// The sample data set read back by the client's own readers: the pointer's
// hot spot, the message file's numbering, and the names the scripts give the
// practice server's classes.
#include "CharacterSprites.h"
#include "SampleActors.h"
#include "SampleData.h"
#include "SampleMap.h"
#include "resource/CBitmapRes.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "script/CCommonObject.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

using namespace tal::tools;

class SampleDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, bytes] : set.archive) dir.Write(name, bytes);
    }
    void TearDown() override { CResMgr::GetInstance().UnloadAll(); }

    SampleDataSet set = BuildSampleData();
    tal::test::TempDir dir{true};
};

TEST_F(SampleDataTest, ThePointerHasAnActionPerCursorTypeWithItsTipOnTheHotSpot) {
    CActRes act;
    ASSERT_TRUE(act.Load("sprite\\cursors.act"));
    CSprRes spr;
    ASSERT_TRUE(spr.Load("sprite\\cursors.spr"));
    ASSERT_EQ(act.actions.size(), static_cast<size_t>(kCursorActions));
    for (int type = 0; type < kCursorActions; ++type) {
        ASSERT_EQ(act.GetMotionCount(type), 4) << type;
        for (int frame = 0; frame < 4; ++frame) {
            const CActClip* clip = act.GetMotion(type, frame)->GetClip(0);
            // The top-left corner, where the arrow's tip is, on the anchor.
            EXPECT_EQ(clip->x, 0) << type << "/" << frame;
            EXPECT_EQ(clip->y, 0) << type << "/" << frame;
            ASSERT_LT(static_cast<size_t>(clip->spriteIndex), spr.images[0].size());
            const auto& image = *spr.images[0][static_cast<size_t>(clip->spriteIndex)];
            EXPECT_NE(image.pixels[0], 0) << "tip is see-through: " << type << "/" << frame;
        }
    }
}

TEST_F(SampleDataTest, TheMessageFileKeepsEveryNumberInItsPlace) {
    std::vector<const char*> fields;
    CCommonObject reader;
    ASSERT_TRUE(reader.ReadLines(fields, "msgStringTable.txt", 0));
    ASSERT_EQ(fields.size(), 3809u);
    EXPECT_STREQ(fields[824], "");
    EXPECT_STREQ(fields[825], "Quiet");
    EXPECT_STREQ(fields[829], "Full");
}

// The picture writers, read back by the client's picture reader: rows in
// their order, a bitmap's rows padded to four bytes, a TGA's sides beyond
// 255 and its alpha.
TEST(SamplePictureWriters, ReadBackPixelForPixel) {
    auto pattern = [](int x, int y) -> uint32_t { return static_cast<uint32_t>(x * 7 + y * 1000); };
    struct Case {
        const char* name;
        int width, height;
        bool tga;
    };
    for (const Case& c : {Case{"odd width", 10, 11, false}, Case{"padded by three", 5, 3, false},
                          Case{"no padding", 4, 2, false}, Case{"wide", 300, 2, true}, Case{"tall", 2, 260, true}}) {
        const std::vector<uint8_t> bytes =
            c.tga ? EncodeTga32(c.width, c.height, [&](int x, int y) { return 0x80000000u | pattern(x, y); })
                  : EncodeBmp24(c.width, c.height, pattern);
        CBitmapRes picture;
        ASSERT_TRUE(c.tga ? picture.LoadTga(bytes.data(), bytes.size()) : picture.LoadBmp(bytes.data(), bytes.size(), false))
            << c.name;
        ASSERT_EQ(picture.width, c.width) << c.name;
        ASSERT_EQ(picture.height, c.height) << c.name;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint32_t got = picture.pixels[static_cast<size_t>(y * c.width + x)];
                const uint32_t want = (c.tga ? 0x80000000u : 0u) | (pattern(x, y) & 0xFFFFFF);
                ASSERT_EQ(c.tga ? got : got & 0xFFFFFF, want) << c.name << " at " << x << "," << y;
            }
    }
}

// The scripts name every class the practice server sends, and a class
// without a name of its own is drawn rather than lost.
TEST_F(SampleDataTest, TheJobScriptsNameThePracticeServersClasses) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    for (const char* file : {"jobName.lub", "jobName_F.lub"}) {
        const auto& text = set.archive.at(std::string("data/LuaFiles514/Lua Files/DataInfo/") + file);
        ASSERT_EQ(luaL_loadbuffer(L, reinterpret_cast<const char*>(text.data()), text.size(), file), 0);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    }
    auto name = [&](int job) {
        lua_getglobal(L, "ReqJobName");
        lua_pushnumber(L, job);
        EXPECT_EQ(lua_pcall(L, 1, 1, 0), 0);
        std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    };
    for (const SampleActorClass& monster : kSampleMonsters) {
        EXPECT_EQ(name(monster.job), monster.sprite);
        EXPECT_TRUE(set.archive.count("data/sprite/\xeb\xaa\xac\xec\x8a\xa4\xed\x84\xb0/" + name(monster.job) + ".spr"));
    }
    EXPECT_EQ(name(kSampleNpc.job), kSampleNpc.sprite);
    EXPECT_TRUE(set.archive.count("data/sprite/npc/" + name(kSampleNpc.job) + ".spr"));
    EXPECT_EQ(name(4321), kSampleDefaultSprite);
    lua_close(L);
}

}  // namespace
