// The sample data set read back by the client's own readers: the pointer's
// hot spot, the message file's numbering, the names the scripts give the
// practice server's classes, and the placed effects with their pictures,
// animations and scripts.
#include "3dlib/CEZeffectRes.h"
#include "3dlib/CTextDC.h"
#include "CharacterSprites.h"
#include "SampleActors.h"
#include "SampleAttendanceAssets.h"
#include "SampleData.h"
#include "SampleDropArrow.h"
#include "SampleEffectScripts.h"
#include "SampleEffects.h"
#include "SampleMap.h"
#include "SampleWorldViewScripts.h"
#include "effect/skill/TalEffectStrTable.h"
#include "platform/Fs.h"
#include "resource/C3dAttr.h"
#include "resource/C3dWorldRes.h"
#include "resource/CBitmapRes.h"
#include "resource/CActRes.h"
#include "resource/CResMgr.h"
#include "resource/CSprRes.h"
#include "script/CCommonObject.h"
#include "script/CLuaMgr.h"
#include "script/LuaCall.h"
#include "script/LuaHost.h"
#include "script/MsgStr.h"
#include "script/MsgStrTexts.h"
#include "script/ServiceText.h"
#include "platform/CodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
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

    // Built once for the program: each build paints every sample file, and
    // the tests only read the set.
    static const SampleDataSet& Built() {
        static const SampleDataSet built = BuildSampleData();
        return built;
    }
    const SampleDataSet& set = Built();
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

// Hangul in a text of the sample's code page: the syllables, the letters and
// the compatibility letters.
bool HasHangul(const char* text) {
    const std::string utf8 = tal::platform::ToUtf8(949, text);
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        uint32_t code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (int k = 1; k < length && i + k < utf8.size(); ++k) code = code << 6 | (utf8[i + k] & 0x3F);
        if ((code >= 0xAC00 && code <= 0xD7AF) || (code >= 0x1100 && code <= 0x11FF) ||
            (code >= 0x3130 && code <= 0x318F))
            return true;
        i += length;
    }
    return false;
}

// What a new player reads, in one language: with the service the practice
// set-up names, every message number comes from the sample's English file;
// each number the client knows a text for (and so shows) has one there
// whose conversions fit the client's, and no text of the file is Korean.
TEST_F(SampleDataTest, EveryMessageTheClientShowsIsEnglishUnderThePracticeService) {
    LoadMsgStringTable(kPracticeServiceType);
    std::vector<int> builtIn;
    for (size_t i = 0; i < kBuiltInMsgCount; ++i) builtIn.push_back(kBuiltInMsgs[i].number);
    std::string missing, korean;
    for (int n : builtIn)
        if (std::string(GetMsgStringEntry(n)) == "NO MSG") missing += " " + std::to_string(n);
    for (int n = 0; n < kMsgStringCount; ++n)
        if (HasHangul(GetMsgStringEntry(n))) korean += " " + std::to_string(n);
    EXPECT_EQ(missing, "") << "numbers with no text (or one whose conversions differ)";
    EXPECT_EQ(korean, "") << "numbers whose text is Korean";
    EXPECT_STREQ(GetMsgStringEntry(2741), "Close");
    EXPECT_EQ(MsgStr(2681), "Achievement: %s");
    LoadMsgStringTable(0);
}

// The sample's texts that windows draw in a room of fixed width fit it in
// the practice service's face (Liberation Sans for Arial, three points up),
// so that no label is cut or runs under its neighbour.
TEST_F(SampleDataTest, TextsInFixedRoomsFitThemUnderThePracticeService) {
    LoadMsgStringTable(kPracticeServiceType);
    TextLanguage language;
    language.fontKind = 1;  // the practice service's
    SetTextLanguage(language);
    const struct {
        int message;
        int room;
        const char* where;
        int size = 12;
        bool bold = false;
    } cases[] = {
        {3231, 38, "party list: before the member count's bar"},
        {3192, 37, "mailbox search: beside the 11-pixel tick in a 51-pixel option"},
        {3193, 37, "mailbox search: beside the 11-pixel tick in a 51-pixel option"},
        {3034, 36, "mailbox: after the count at x 273 of 309", 11, true},
        {3276, 46, "storage sort: left of the 16-pixel arrow in a 62-pixel box"},
        {3274, 46, "storage sort"},
        {3275, 46, "storage sort"},
        {3366, 45, "party board: the search button"},
        {3367, 49, "party board: the reset button"},
        {1782, 30, "store search: the amount column"},
        {359, 186, "friend options: a 213-pixel window less its edges and the tick"},
        {361, 186, "friend options"},
        {362, 186, "friend options"},
        {2440, 66, "world map: the monster box, 82 pixels left of the close button, less its tick"},
    };
    std::vector<uint32_t> pixels(4 * 4);
    CTextDC dc(tal::platform::PixelCanvas{pixels.data(), 4, 4, 4});
    for (const auto& c : cases) {
        dc.SetFont(0, c.size, c.bold, false);
        const std::string text = MsgStr(c.message);
        tal::platform::TextSize size;
        dc.GetTextExtent(text.c_str(), static_cast<int>(text.size()), &size);
        EXPECT_LE(size.width, c.room) << c.message << " \"" << text << "\", " << c.where;
    }
    SetTextLanguage(TextLanguage{});
    LoadMsgStringTable(0);
}

// The shortcut guide's buttons, title and notes, and the questions Esc asks
// before leaving, have their texts: no blank button, no lone " / ", no empty box.
TEST_F(SampleDataTest, TheShortcutGuideAndTheLeavingQuestionsHaveTheirTexts) {
    LoadMsgStringTable(kPracticeServiceType);
    std::string blank;
    for (int n : {105, 104, 283, 106, 103, 3134, 1317, 2859, 2353, 265, 3135, 2350, 3136, 2646, 3225, 3137, 574,
                  3138, 3128, 3129, 3045, 3130, 3131, 3132, 3133, 3139, 3140, 3147, 3148, 17, 3432})
        if (MsgStr(n).empty() || MsgStr(n) == "NO MSG") blank += " " + std::to_string(n);
    EXPECT_EQ(blank, "");
    LoadMsgStringTable(0);
}

// The texts the client writes itself (labels, captions, pet lines) follow
// the same choice: none is Korean under the practice service, and the home
// service keeps its own wording for each; a format takes the same arguments
// in both.
TEST_F(SampleDataTest, EveryTextTheClientWritesItselfIsEnglishUnderThePracticeService) {
    LoadMsgStringTable(kPracticeServiceType);
    std::string korean, notHome;
    for (int n = 0; n < static_cast<int>(ServiceTextId::kCount); ++n) {
        const auto id = static_cast<ServiceTextId>(n);
        if (HasHangul(ServiceText(id)) || !*ServiceText(id)) korean += " " + std::to_string(n);
        if (!HasHangul(ServiceTextEntry(id).home)) notHome += " " + std::to_string(n);
        // Some are formats: both wordings take the same arguments.
        EXPECT_EQ(MsgFormatSignature(ServiceTextEntry(id).english), MsgFormatSignature(ServiceTextEntry(id).home)) << n;
    }
    EXPECT_EQ(korean, "") << "texts shown in Korean (or empty) under the practice service";
    EXPECT_EQ(notHome, "") << "texts whose home wording was lost";
    EXPECT_FALSE(HasHangul(ShownCaption(kMessageBoxCaption).c_str()));
    LoadMsgStringTable(0);
    EXPECT_EQ(ShownCaption(kMessageBoxCaption), kMessageBoxCaption);
    EXPECT_STREQ(ServiceText(ServiceTextId::kClose), "\xB4\xDD\xB1\xE2");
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

// With the cash-call icon open the mileage badge stands 292 from the right
// edge and the mail icon 234: every grade's badge ends before the icon.
TEST_F(SampleDataTest, TheMileageBadgeEndsLeftOfTheMailIcon) {
    int badges = 0;
    for (const auto& [name, bytes] : set.archive) {
        if (name.find("basic_interface/mileage_bg") == std::string::npos) continue;
        CBitmapRes badge;
        ASSERT_TRUE(badge.LoadBmp(bytes.data(), bytes.size(), false)) << name;
        EXPECT_LE(badge.width, 292 - 234) << name;
        ++badges;
    }
    EXPECT_EQ(badges, kSampleMileageGrades);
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

// Painters share a picture by calling one painter; a second painter writing
// the same path with other bytes is named, and the first picture stays.
TEST(SampleFileMerge, NamesEverySecondWriteWithOtherBytes) {
    const std::vector<uint8_t> arrow{1, 2, 3}, button{9, 9};
    struct Case {
        const char* name;
        SampleFiles from;
        std::vector<std::string> clashes;
    };
    const Case cases[] = {
        {"the same picture again", {{"btn.bmp", arrow}}, {}},
        {"another picture", {{"btn.bmp", button}}, {"btn.bmp"}},
        {"an empty file", {{"btn.bmp", {}}}, {"btn.bmp"}},
        {"a new path", {{"other.bmp", button}}, {}},
        {"one of each", {{"a.bmp", button}, {"btn.bmp", button}, {"c.bmp", arrow}}, {"btn.bmp"}},
    };
    for (const Case& c : cases) {
        SampleFiles into{{"btn.bmp", arrow}};
        std::vector<std::string> clashes;
        SampleFiles from = c.from;
        MergeSampleFiles(into, std::move(from), clashes);
        EXPECT_EQ(clashes, c.clashes) << c.name;
        EXPECT_EQ(into.at("btn.bmp"), arrow) << c.name;
        for (const auto& [path, bytes] : c.from)
            if (path != "btn.bmp") {
                EXPECT_EQ(into.at(path), bytes) << c.name;
            }
    }
}

// The client finds a name in any letter case, so two spellings must not
// hold two pictures, nor a folder stand under two spellings.
TEST(SampleFileSpellings, NameEveryPathTheClientCouldMistake) {
    const std::vector<uint8_t> arrow{1, 2, 3}, button{9, 9};
    struct Case {
        const char* name;
        SampleFiles files;
        std::vector<std::string> clashes;
    };
    const Case cases[] = {
        {"one spelling each", {{"ui/btn.bmp", arrow}, {"ui/bar.bmp", button}}, {}},
        {"a second spelling, the same bytes", {{"ui/BTN.bmp", arrow}, {"ui/btn.bmp", arrow}}, {}},
        {"a second spelling, other bytes", {{"ui/BTN.bmp", arrow}, {"ui/btn.bmp", button}}, {"ui/btn.bmp"}},
        {"a folder in two spellings", {{"UI/bar.bmp", arrow}, {"ui/btn.bmp", button}}, {"ui/btn.bmp"}},
        {"a deeper folder in two spellings", {{"a/Ui/x.bmp", arrow}, {"a/ui/y.bmp", arrow}}, {"a/ui/y.bmp"}},
        {"bytes above 'Z' are not letters to fold", {{"ui/\xc3\x89.bmp", arrow}, {"ui/\xc3\xa9.bmp", button}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> clashes;
        AddSpellingClashes(c.files, clashes);
        EXPECT_EQ(clashes, c.clashes) << c.name;
    }
}

// A light face made lighter stays in its channels.
TEST(SamplePictureWriters, ShiftRgbHoldsEachChannel) {
    struct Case {
        uint32_t rgb;
        int step;
        uint32_t shifted;
    };
    for (const Case& c : {Case{0x102030, 0x10, 0x203040}, Case{0xF2F4F8, 0x0C, 0xFEFFFF}, Case{0xFFFFFF, 0x10, 0xFFFFFF},
                          Case{0x101010, -0x20, 0x000000}, Case{0x3060F0, -0x20, 0x1040D0}})
        EXPECT_EQ(ShiftRgb(c.rgb, c.step), c.shifted) << std::hex << c.rgb << " " << c.step;
}

TEST_F(SampleDataTest, NoTwoPaintersWriteOnePathDifferently) {
    std::string names;
    for (const std::string& path : set.clashes) names += path + "\n";
    EXPECT_TRUE(set.clashes.empty()) << names;
    // The drop-down arrow every selector shows is there in its three states.
    for (const char* state : {"a", "b", "c"}) {
        CBitmapRes arrow;
        const auto& bytes = set.archive.at(
            "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/"
            "basic_interface/txtbox_btn_" + std::string(state) + ".bmp");
        ASSERT_TRUE(arrow.LoadBmp(bytes.data(), bytes.size(), false)) << state;
        EXPECT_EQ(arrow.width, kSampleDropArrowSize) << state;
        EXPECT_EQ(arrow.height, kSampleDropArrowSize) << state;
    }
}

// Every headgear the name table knows has its sprite and action for both
// sexes where the client looks ("sprite/악세사리/<sex>/<sex><word>").
TEST_F(SampleDataTest, EveryNamedHeadgearHasItsSpritesForBothSexes) {
    lua_State* L = luaL_newstate();
    const auto& text = set.archive.at("data/LuaFiles514/Lua Files/DataInfo/accName.lub");
    ASSERT_EQ(luaL_loadbuffer(L, reinterpret_cast<const char*>(text.data()), text.size(), "accName"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    std::map<int, std::string> words;
    lua_getglobal(L, "AccNameTable");
    ASSERT_TRUE(lua_istable(L, -1));
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        words[static_cast<int>(lua_tointeger(L, -2))] = lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    lua_close(L);
    // The cap and the eight accessory goods of the styling shop.
    EXPECT_EQ(words.size(), 9u);
    for (int view : {5, 41, 42, 51, 52, 53, 61, 62, 63}) EXPECT_EQ(words.count(view), 1u) << view;
    const std::string folder = "data/sprite/\xec\x95\x85\xec\x84\xb8\xec\x82\xac\xeb\xa6\xac/";
    for (const auto& [view, word] : words)
        for (const std::string sex : {"\xeb\x82\xa8", "\xec\x97\xac"})
            for (const char* ext : {".spr", ".act"})
                EXPECT_TRUE(set.archive.count(folder + sex + "/" + sex + word + ext)) << view << " " << word << ext;
}

// The effects stand on the ground around the start cell, in the order the
// map lists them.
TEST_F(SampleDataTest, TheMapPlacesItsEffectsOnTheGroundByTheStart) {
    C3dWorldRes world;
    ASSERT_TRUE(world.Load("sample.rsw"));
    C3dAttr ground;
    ASSERT_TRUE(ground.Load("sample.gat"));
    ground.cellSize = C3dAttr::kDefaultCellSize;
    float start[2];
    ground.CellToWorld(kSampleStartCellX, kSampleStartCellY, start);
    ASSERT_EQ(world.effects.size(), std::size(kSampleEffectSources));
    for (size_t i = 0; i < world.effects.size(); ++i) {
        const RswEffect& effect = *world.effects[i];
        EXPECT_EQ(effect.effectId, kSampleEffectSources[i].effectId) << i;
        EXPECT_EQ(effect.name, kSampleEffectSources[i].name) << i;
        EXPECT_NEAR(effect.position[1], ground.GetHeight(effect.position[0], effect.position[2]), 0.1f) << i;
        // Near enough to be stepped and drawn while the player stands at the start.
        EXPECT_LT(std::hypot(effect.position[0] - start[0], effect.position[2] - start[1]), 60.0f) << i;
    }
}

// Every picture the placed kinds name, in the letter case they name it,
// loads and is not blank.
TEST_F(SampleDataTest, ThePicturesThePlacedEffectsNameLoad) {
    std::vector<std::string> names = {"smoke2.bmp", "effect\\cloud11.tga"};
    for (const char* frame : {"a", "b", "c", "d", "e"})
        names.push_back(std::string("EFFECT\\shockwave_") + frame + ".bmp");
    for (const char* frame : {"a", "b", "c"}) names.push_back(std::string("EFFECT\\plazma_") + frame + ".bmp");
    for (const char* rune : {"hero_011", "hero_001", "hero_021", "hero_002", "hero_031", "hero_003"})
        names.push_back(std::string("effect\\") + rune + ".tga");
    for (int frame = 0; frame < 20; ++frame)
        names.push_back("effect\\" + std::to_string(frame / 10 + 1) + "-" + std::to_string(frame % 10 + 1) + ".tga");
    // The torch flames and the waterfall curtain.
    for (int frame = 1; frame <= 13; ++frame)
        names.push_back(std::string("effect\\torch_red") + (frame < 10 ? "0" : "") + std::to_string(frame) + ".bmp");
    for (const char* sheet : {"11", "12", "13"}) names.push_back(std::string("effect\\waterfall") + sheet + ".tga");
    for (const std::string& name : names) {
        CBitmapRes picture;
        ASSERT_TRUE(picture.Load(("texture\\" + name).c_str())) << name;
        EXPECT_GE(picture.width, 16) << name;
        bool drawn = false;
        for (uint32_t pixel : picture.pixels) drawn = drawn || (pixel & 0xFFFFFF) != 0;
        EXPECT_TRUE(drawn) << name << " is blank";
    }
}

// The menu buttons under the names the escape menu, the rebirth window and
// the basic-interface strip ask for, in their letter case: each loads at its
// size and carries its label.
TEST_F(SampleDataTest, TheMenuButtonsLoadUnderTheWindowsNames) {
    const std::string ui = "texture\\\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\";
    struct Case {
        std::string name;
        int width, height;
    };
    std::vector<Case> cases;
    for (const char* stem : {"esc_01", "esc_001", "esc_08", "esc_09", "esc_02", "esc_05", "esc_10", "esc_04", "esc_03"})
        for (const char* state : {"a", "b", "c"}) cases.push_back({ui + stem + state + ".bmp", 221, 20});
    for (const char* name : {"basic_interface\\info1.bmp", "replay_interface\\rec3.bmp",
                             "navigation_interface\\btn_Navigation_b.bmp", "basic_interface\\btn_status_a.bmp",
                             "basic_interface\\tadexsystem\\renewal\\mail_2.bmp", "TA_menu_icon\\achievement_3.bmp"})
        cases.push_back({ui + name, 32, 20});
    cases.push_back({ui + "win_msgbox1.bmp", 280, 143});
    for (const Case& c : cases) {
        CBitmapRes picture;
        ASSERT_TRUE(picture.Load(c.name.c_str())) << c.name;
        EXPECT_EQ(picture.width, c.width) << c.name;
        EXPECT_EQ(picture.height, c.height) << c.name;
        size_t light = 0;
        for (uint32_t pixel : picture.pixels) light += (pixel & 0xFFFFFF) == 0xF8F4EC;
        if (c.width != 280) {
            EXPECT_GT(light, 20u) << c.name << " has no label";
        }
    }
}

// Every keyframe file a skill effect can start (each numbered variant and
// the minimal-effects one) is in the data: none prints a loading failure.
TEST_F(SampleDataTest, EverySkillEffectFindsItsKeyframeFile) {
    int files = 0;
    for (const tal::StrFilesEntry& entry : tal::kStrFilesTable)
        tal::ForEachStrFileName(entry, [&](const std::string& name) {
            CEZeffectRes animation;
            EXPECT_TRUE(animation.Load(("texture\\effect\\" + name).c_str())) << entry.effectId << " " << name;
            ++files;
        });
    EXPECT_GT(files, static_cast<int>(std::size(tal::kStrFilesTable))) << "the numbered variants and minimal files are counted";
}

// What the skill-effect sources of the map and its weather line name: the
// looping frost burst with its textures, the pond's water, the spark and
// snow sprites, and snow on the sample map in the data's "etcinfo.txt".
TEST_F(SampleDataTest, TheSkillEffectSourcesAndTheWeatherFindTheirFiles) {
    CEZeffectRes frost;
    ASSERT_TRUE(frost.Load("texture\\effect\\chill.str"));
    ASSERT_EQ(frost.layerCount, 3);
    for (int32_t l = 1; l < frost.layerCount; ++l) {
        const StrLayer& layer = frost.layers[static_cast<size_t>(l)];
        EXPECT_EQ(layer.keyframeCount, 3) << l;
        ASSERT_EQ(layer.textureCount, 1) << l;
        EXPECT_TRUE(set.archive.count("data/texture/effect/" + std::string(layer.textureNames[0]))) << l;
    }
    CBitmapRes water;
    ASSERT_TRUE(water.Load("texture\\effect\\pond_water.bmp"));
    bool drawn = false;
    for (uint32_t pixel : water.pixels) drawn = drawn || (pixel & 0xFFFFFF) != 0;
    EXPECT_TRUE(drawn);
    for (const char* stem : {"particle1", "ef_snow"}) {
        // The client names the folder in its code page.
        const std::string base = std::string("sprite\\\xc0\xcc\xc6\xd1\xc6\xae\\") + stem;
        CSprRes sprite;
        ASSERT_TRUE(sprite.Load((base + ".spr").c_str())) << stem;
        EXPECT_EQ(sprite.images[0].size(), 1u) << stem;
        CActRes act;
        ASSERT_TRUE(act.Load((base + ".act").c_str())) << stem;
        EXPECT_EQ(act.GetMotionCount(0), 1) << stem;
    }
    std::vector<const char*> fields;
    CCommonObject reader;
    ASSERT_TRUE(reader.ReadLines(fields, "etcinfo.txt", 0));
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_STREQ(fields[0], "weather");
    EXPECT_STREQ(fields[1], "sample.rsw");
    EXPECT_STREQ(fields[2], "snow");
}

// The animations load through the client's reader: layer 0 stays empty,
// every other layer has keys and its textures lie in the animation's folder.
TEST_F(SampleDataTest, TheAnimationsLoadWithTheirTextures) {
    std::vector<std::string> files;
    for (const SampleStrFile& file : kSampleStrFiles) files.push_back(file.file);
    for (const char* file : kSampleHatFiles) files.push_back(file);
    for (const std::string& file : files) {
        CEZeffectRes animation;
        ASSERT_TRUE(animation.Load(("texture\\effect\\" + file).c_str())) << file;
        EXPECT_GT(animation.frameCount, 1) << file;
        ASSERT_GE(animation.layerCount, 2) << file;
        EXPECT_EQ(animation.layers[0].keyframeCount, 0) << file;
        const std::string folder = file.substr(0, file.find_last_of('\\') + 1);
        for (int32_t l = 1; l < animation.layerCount; ++l) {
            const StrLayer& layer = animation.layers[static_cast<size_t>(l)];
            EXPECT_GE(layer.keyframeCount, 3) << file << " layer " << l;
            ASSERT_GE(layer.textureCount, 1) << file << " layer " << l;
            for (int32_t t = 0; t < layer.textureCount; ++t) {
                std::string path =
                    "data/texture/effect/" + folder + std::string(layer.textureNames[static_cast<size_t>(t)]);
                for (char& c : path) c = c == '\\' ? '/' : c;
                EXPECT_TRUE(set.archive.count(path)) << file << ": " << path;
            }
        }
    }
}

// The effect scripts run in the client's Lua state and answer what the
// effects ask: one effect drawn with effects off, two hats with their
// animations and offsets, and nothing for an index without a hat.
TEST_F(SampleDataTest, TheEffectScriptsAnswerInTheClientsLuaState) {
    CLuaMgr lua;
    lua.Init();
    for (const char* file : {"Lua Files\\Common", "Lua Files\\EffectTool\\ForceRenderEffect",
                             "Lua Files\\HatEffectInfo\\HatEffectInfo"})
        ASSERT_TRUE(lua.LoadFile(file, true, false)) << file;

    for (const auto& [id, forced] : {std::pair{kSampleForcedEffect, true}, {974, false}, {998, false}, {0, false}}) {
        bool answer = !forced;
        ASSERT_TRUE(CallLuaFunction(&lua, "IsForceRenderEffect", "d>b", id, &answer)) << id;
        EXPECT_EQ(answer, forced) << id;
    }
    int hats = 0;
    ASSERT_TRUE(CallLuaFunction(&lua, "GetTableSizeForC", "s>d", "hatEffectTable", &hats));
    EXPECT_EQ(hats, 2);

    struct Hat {
        int index;
        std::string file;
        double x;
        int y;
        bool ignoreRiding, adjustSize, adjustPosition, beforeCharacter;
    };
    // The answers start from other values, so each case shows what was written.
    for (const Hat& hat : {Hat{1, kSampleHatFiles[0], 0.0, 2, false, true, true, false},
                           Hat{2, kSampleHatFiles[1], -1.5, -4, true, false, false, true},
                           // Without a row the answers are empty; fixed hat-like
                           // ids ask with negative indices.
                           Hat{3, "", 0.0, 0, false, false, false, false},
                           Hat{-922, "", 0.0, 0, false, false, false, false}}) {
        std::string file = "(none)";
        double x = 9.0;
        int y = 9;
        bool flags[4] = {!hat.ignoreRiding, !hat.adjustSize, !hat.adjustPosition, !hat.beforeCharacter};
        CallLuaFunction(&lua, "GetHatEfResName", "d>s", hat.index, &file);
        CallLuaFunction(&lua, "GetHatEfPosX", "d>l", hat.index, &x);
        CallLuaFunction(&lua, "GetHatEfPos", "d>d", hat.index, &y);
        const char* questions[] = {"IsIgnoredRidingState", "IsAdjustSizeWhenShrinkState",
                                   "IsAdjustPositionWhenShrinkState", "IsRenderBeforeCharacter"};
        for (int q = 0; q < 4; ++q) CallLuaFunction(&lua, questions[q], "d>b", hat.index, &flags[q]);
        EXPECT_EQ(file, hat.file) << hat.index;
        EXPECT_EQ(x, hat.x) << hat.index;
        EXPECT_EQ(y, hat.y) << hat.index;
        EXPECT_EQ(flags[0], hat.ignoreRiding) << hat.index;
        EXPECT_EQ(flags[1], hat.adjustSize) << hat.index;
        EXPECT_EQ(flags[2], hat.adjustPosition) << hat.index;
        EXPECT_EQ(flags[3], hat.beforeCharacter) << hat.index;
    }
}

}  // namespace

namespace sample_keys_test {

// The sample key scripts in a state of the client's kind: the four lists
// with the interface list's kept slots, the behaviours of the bar's keys,
// the window places, and the player's keys written as quoted data through a
// temporary file and read back by a new state; rows that do not fit are
// dropped.
TEST_F(SampleDataTest, TheKeyScriptsKeepThePlayersKeysAsQuotedData) {
    CLuaMgr lua;
    lua.Init();
    for (const char* file : {"Lua Files\\wndInfo", "Lua Files\\HotKey_v2"})
        ASSERT_TRUE(lua.LoadFile(file, true, false)) << file;
    const int sizes[] = {36, 36, 60, 10};
    for (int list = 1; list <= 4; ++list) {
        int size = 0;
        ASSERT_TRUE(CallLuaFunction(&lua, "GetOriginalHotKeyListSize", "d>d", list, &size));
        EXPECT_EQ(size, sizes[list - 1]) << list;
    }
    for (int id : {156, 159, 182}) {
        int w = 0, h = 0, x = 0, y = 0;
        ASSERT_TRUE(CallLuaFunction(&lua, "GetWindowInfo", "d>dddd", id, &w, &h, &x, &y));
        EXPECT_GT(w, 0) << id;
        EXPECT_GT(h, 0) << id;
    }
    auto behaviour = [&](int set, int key, int modifier) {
        int answer = -2;
        EXPECT_TRUE(CallLuaFunction(&lua, "GetBehaviorOfHotKey", "ddd>d", set, key, modifier, &answer));
        return answer;
    };
    struct Case {
        int set, key, modifier, behaviour;
    };
    const Case cases[] = {
        {0, 112, 0, 0},   {1, 120, 0, 8},     {0, '9', 17, 17}, {0, 123, 0, 117}, {0, 123, 17, 148},
        {1, 122, 17, 155}, {0, 121, 0, 119},  {0, 122, 0, 116}, {0, '3', 18, 202}, {0, 'Q', 0, -1},
        {0, '1', 18, 200}, {0, '0', 18, 209}, {0, 'U', 18, 103}, {0, 'S', 18, 102}, {0, 'F', 18, 149}, {0, 'W', 17, 153},
        {0, 0, 0, -1},
        // Enter opens the chat line.
        {0, 13, 0, 131},
        // The keys the windows' close and minimise buttons name in their tips:
        // status "Alt+A", items "Alt+E", equipment "Alt+Q", chat macros
        // "Alt+M", command list "Alt+Y", basic window "Alt+V", world map
        // "ctrl+`", friend options "Alt+I".
        {0, 'A', 18, 147}, {0, 'E', 18, 109}, {0, 'Q', 18, 101}, {0, 'M', 18, 114}, {0, 'Y', 18, 115},
        {0, 'V', 18, 100}, {0, 192, 17, 108}, {0, 'I', 18, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(behaviour(c.set, c.key, c.modifier), c.behaviour) << c.set << " " << c.key << " " << c.modifier;
    std::string keyText;
    ASSERT_TRUE(CallLuaFunction(&lua, "GetKeyDes", "dd>s", 192, 17, &keyText));
    EXPECT_EQ(keyText, "Ctrl+`");

    // A text that would end a long string or a quoted one comes back as text.
    const std::string hostile = "Skill \"bar\" ]]os.exit()--[[\nrow\r\\";
    ASSERT_TRUE(CallLuaFunction(&lua, "ChangeUserHotKey", "ddsdd", 1, 4, hostile, 'K', 17));
    ASSERT_TRUE(CallLuaFunction(&lua, "ChangeUserHotKey", "ddsdd", 3, 3, "Chat window size", 0, 0));
    ASSERT_TRUE(CallLuaFunction(&lua, "ChangeUserHotKey", "ddsdd", 1, 0, "Skill bar row 1, slot 1", 112, 0));
    ASSERT_TRUE(CallLuaFunction(&lua, "ChangeUserHotKey", "ddsdd", 9, 0, "no such list", 65, 0));
    EXPECT_EQ(behaviour(0, 'K', 17), 4);
    EXPECT_EQ(behaviour(0, 121, 0), -1) << "F10 cleared";
    ASSERT_TRUE(tal::platform::MakeDirectory("SaveData"));
    ASSERT_TRUE(CallLuaFunction(&lua, "SaveUserHotKeys", "s", "SaveData\\UserKeys.lua"));
    const std::string written = dir.Read("SaveData/UserKeys.lua");
    EXPECT_EQ(written.find("function"), std::string::npos) << written;
    EXPECT_EQ(written.find("{ 1, 0,"), std::string::npos) << "a default is no change";
    EXPECT_FALSE(tal::platform::PathExists("SaveData/UserKeys.lua.new"));

    CLuaMgr next;
    next.Init();
    ASSERT_TRUE(next.LoadFile("Lua Files\\HotKey_v2", true, false));
    ASSERT_TRUE(next.LoadFile("SaveData\\UserKeys", false, true));
    int key = 0, modifier = 0;
    std::string text, desc;
    ASSERT_TRUE(CallLuaFunction(&next, "GetHotKey", "dd>ddss", 1, 4, &key, &modifier, &text, &desc));
    EXPECT_EQ(key, 'K');
    EXPECT_EQ(modifier, 17);
    EXPECT_EQ(text, "Ctrl+K");
    EXPECT_EQ(desc, hostile);
    ASSERT_TRUE(CallLuaFunction(&next, "GetUserHotKeyInfo", "dd>ddss", 3, 3, &key, &modifier, &text, &desc));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(desc, "Chat window size");

    // A file edited by hand: rows out of range or of the wrong kind are dropped.
    dir.Write("SaveData/UserKeys.lua",
              "UserHotKeyRows = { { 1, 36, 65, 0, 'past the list' }, { 1, 2, 65, 5, 'odd modifier' },\n"
              "  { 2, 1.5, 65, 0, 'half a slot' }, 'not a row', { 4, 0, 66, 0, 'Wave' } }\n");
    CLuaMgr third;
    third.Init();
    ASSERT_TRUE(third.LoadFile("Lua Files\\HotKey_v2", true, false));
    ASSERT_TRUE(third.LoadFile("SaveData\\UserKeys", false, true));
    for (const auto& [list, slot] : {std::pair{1, 2}, {2, 1}, {1, 35}}) {
        ASSERT_TRUE(CallLuaFunction(&third, "GetUserHotKeyInfo", "dd>ddss", list, slot, &key, &modifier, &text, &desc));
        EXPECT_EQ(desc, "") << list << " " << slot;
    }
    ASSERT_TRUE(CallLuaFunction(&third, "GetHotKey", "dd>ddss", 4, 0, &key, &modifier, &text, &desc));
    EXPECT_EQ(text, "B");
}

// Every picture the sample names is in the pack: each map of the world view
// has its picture (the world map's preview), and each tip of the tip box has
// one (a tip without one shows the box's "no picture" sign).
TEST_F(SampleDataTest, TheWorldMapsAndTheTipsHaveTheirPictures) {
    // "data/texture/유저인터페이스/"
    const std::string ui =
        "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
    for (const SampleWorldViewMap& map : kSampleWorldViewMaps) {
        const std::string stem = std::string(map.name).substr(0, std::string(map.name).rfind('.'));
        EXPECT_TRUE(set.archive.count(ui + "map/" + stem + ".bmp")) << map.name;
    }
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    static std::vector<std::pair<int, std::string>> tips;
    tips.clear();
    lua_register(L, "AddTip", [](lua_State* S) {
        tips.emplace_back(static_cast<int>(lua_tonumber(S, 1)), lua_isstring(S, 4) ? lua_tostring(S, 4) : "");
        return 0;
    });
    for (const char* ignored : {"AddImgcoord", "AddPage", "AddPageEx"})
        lua_register(L, ignored, [](lua_State*) { return 0; });
    const std::vector<uint8_t>& script = set.disk.at("System/tipbox.lua");
    ASSERT_EQ(luaL_loadbuffer(L, reinterpret_cast<const char*>(script.data()), script.size(), "tipbox"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
    lua_getglobal(L, "main");
    ASSERT_EQ(lua_pcall(L, 0, 2, 0), 0) << lua_tostring(L, -1);
    lua_close(L);
    ASSERT_GE(tips.size(), 4u);
    for (const auto& [id, image] : tips) {
        ASSERT_FALSE(image.empty()) << "tip " << id;
        std::string path = tal::platform::ToUtf8(949, image);
        std::replace(path.begin(), path.end(), '\\', '/');
        EXPECT_TRUE(set.archive.count("data/texture/" + path + ".bmp")) << "tip " << id << ": " << path;
    }
}

}  // namespace sample_keys_test

namespace sample_options_test {

// The game mode's command switches as the scripts reach them.
class Switches : public tal::LuaHost {
public:
    int GetCmdOnOffValue(const std::string& command) override {
        const auto it = values.find(command);
        return it == values.end() ? -1 : it->second;
    }
    void SetCmdOnOff(const std::string& command, int value) override { values[command] = value; }
    std::map<std::string, int> values;
};

// The sample option scripts write the switches anew as the option file's
// head at every exit, and the next start's state applies them again: the
// player's "/snap" and "/aura" survive a restart, and the file does not grow.
TEST_F(SampleDataTest, TheOptionScriptsKeepTheCommandSwitchesAcrossARestart) {
    struct Uninstall {
        ~Uninstall() { tal::SetLuaHost(nullptr); }
    } uninstall;
    Switches before;
    before.values = {{"/snap", 1}, {"/skillsnap", 1}, {"/aura", 0}, {"/bgm", 0}, {"/fog", 1}};
    tal::SetLuaHost(&before);
    CLuaMgr lua;
    lua.Init();
    ASSERT_TRUE(lua.LoadFile("Lua Files\\OptionInfo\\OptionInfo_F", true, false));
    ASSERT_TRUE(tal::platform::MakeDirectory("SaveData"));
    ASSERT_TRUE(CallLuaFunction(&lua, "SaveToFileCmdOnOffValueEx", "d", 0));
    const std::string head = dir.Read("SaveData/OptionInfo.lua");
    EXPECT_EQ(head.find("function"), std::string::npos) << head;
    // The client's lines follow; the next exit's head replaces the whole file.
    dir.Write("SaveData/OptionInfo.lua", head + "OptionInfoList[\"Trilinear\"] = 1\r\n");
    ASSERT_TRUE(CallLuaFunction(&lua, "SaveToFileCmdOnOffValueEx", "d", 0));
    EXPECT_EQ(dir.Read("SaveData/OptionInfo.lua"), head);

    Switches after;
    tal::SetLuaHost(&after);
    CLuaMgr next;
    next.Init();
    ASSERT_TRUE(next.LoadFile("Lua Files\\OptionInfo\\OptionInfo_F", true, false));
    ASSERT_TRUE(next.LoadFile("SaveData\\OptionInfo", false, true));
    ASSERT_TRUE(CallLuaFunction(&next, "SetCmdOnOffList", ""));
    EXPECT_EQ(after.values, before.values) << "only the switches the game mode has come back";
}

}  // namespace sample_options_test

// Every item the table names can lie on the ground: the sprite and action
// the client asks for ("sprite\아이템\<resource name>"), identified or not,
// are in the archive and load.
TEST_F(SampleDataTest, EveryItemOfTheTableHasItsGroundSprite) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    ASSERT_EQ(luaL_dostring(L, R"(
        names = {}
        function AddItem(id, unknownName, unknownRes, name, res) names[id] = {unknownRes, res}; return true end
        setmetatable(_G, {__index = function() return function() return true end end})
    )"), 0);
    const auto& text = set.disk.at("System/iteminfo_true.lub");
    ASSERT_EQ(luaL_loadbuffer(L, reinterpret_cast<const char*>(text.data()), text.size(), "iteminfo"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    lua_getglobal(L, "main");
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    ASSERT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    std::map<int, std::vector<std::string>> items;
    lua_getglobal(L, "names");
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        auto& names = items[static_cast<int>(lua_tointeger(L, -2))];
        for (int i = 1; i <= 2; ++i) {
            lua_rawgeti(L, -1, i);
            names.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
    lua_close(L);
    // The tonics, the blades, the box and roulette goods among them.
    for (int id : {11701, 11702, 1201, 1202, 2205, 512}) EXPECT_EQ(items.count(id), 1u) << id;
    // An item without a resource name shows the default one ("사과").
    items[0] = {"\xbb\xe7\xb0\xfa"};
    for (const auto& [id, names] : items)
        for (const std::string& name : names) {
            const std::string base = "sprite\\\xbe\xc6\xc0\xcc\xc5\xdb\\" + name;  // 아이템, code page 949
            const std::string stored = "data/sprite/\xec\x95\x84\xec\x9d\xb4\xed\x85\x9c/" +
                                       tal::platform::ToUtf8(949, name);
            for (const char* ext : {".spr", ".act"})
                EXPECT_TRUE(set.archive.count(stored + ext)) << id << " " << name << ext;
            CSprRes sprite;
            EXPECT_TRUE(sprite.Load((base + ".spr").c_str())) << id << " " << name;
            CActRes act;
            ASSERT_TRUE(act.Load((base + ".act").c_str())) << id << " " << name;
            EXPECT_GE(act.GetMotionCount(0), 1) << id << " " << name;
        }
}
