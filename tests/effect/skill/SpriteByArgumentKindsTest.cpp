// The sprite effects picked by argument: every row of the argument table
// reached through its effect ids (sprite pair, action rule, sound), the
// launch frames, the settings that set rows apart, the random draws, the
// action chosen by the screen direction, and one drawn frame.
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "effect/prim/PrimRandom.h"
#include "ActWriter.h"
#include "SprWriter.h"
#include "kinds/ShapeSprite.h"
#include "platform/CodePage.h"
#include "resource/CResMgr.h"
#include "support/DiskPath.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace sprite_arg_test {

using tal::test::SkillEffectStage;

// How a row settles the action of its sprite. kNone leaves action 0 and motionType 0, kFixed sets
// one action and motionType 1, kEither draws one of two, kAnyOfEight draws from 0 to 7, and
// kByDirection picks by the quarter of the view.
enum class ActionRule { kNone, kFixed, kEither, kAnyOfEight, kByDirection };
// Where the row's wave is placed: kAtEffect gives the host the offset from the player to the
// effect, kAtListener gives zero offsets.
enum class Heard { kNone, kAtEffect, kAtListener };

// Expected behaviour of one argument. Rows and ids are not one to one: row 63 is reached by two
// ids, and id 921 reaches rows 64 and 65.
struct ArgRow {
    int arg;
    // Every id here goes through the dispatcher; the first one also serves for the direct call.
    std::vector<int> ids;
    const char* sprite;  // UTF-8, without extension
    ActionRule rule;
    // Its meaning depends on the rule: the one action for kFixed, the two choices for kEither with
    // the one for an odd draw first, and four actions indexed by quarter for kByDirection. It
    // stays empty for kNone and kAnyOfEight, whose checks don't read it.
    std::vector<int> actions;
    Heard heard;
    // Converted to code page 949 before it is compared; empty when the row is silent.
    const char* wave;  // UTF-8
};

// The arguments have gaps, such as 40 to 49, 62 and 89, so a row is found by its arg and not by
// its position. A new row needs its arg, ids and sprite here; the main test then writes the sprite
// files and covers it without further code.
const ArgRow kRows[] = {
    {0, {570}, "이팩트\\캐슬링", ActionRule::kNone, {}, Heard::kNone, ""},
    {1, {571}, "이팩트\\블러드러스트", ActionRule::kNone, {}, Heard::kAtEffect, "effect\\h_blood_lust.wav"},
    {2, {576}, "이팩트\\item_thunder", ActionRule::kNone, {}, Heard::kNone, ""},
    {3, {577}, "이팩트\\item_cloud", ActionRule::kNone, {}, Heard::kNone, ""},
    {4, {578}, "이팩트\\item_curse", ActionRule::kNone, {}, Heard::kNone, ""},
    {5, {579}, "이팩트\\item_zzz", ActionRule::kNone, {}, Heard::kNone, ""},
    {6, {580}, "이팩트\\item_rain", ActionRule::kNone, {}, Heard::kNone, ""},
    {7, {583}, "이팩트\\m_ef01", ActionRule::kNone, {}, Heard::kAtEffect, "effect\\ef_firehit.wav"},
    {8, {584}, "이팩트\\m_ef02", ActionRule::kByDirection, {0, 3, 2, 1}, Heard::kNone, ""},
    {9, {585}, "이팩트\\m_ef03", ActionRule::kNone, {}, Heard::kNone, ""},
    {10, {586}, "이팩트\\m_ef04", ActionRule::kNone, {}, Heard::kNone, ""},
    {11, {587}, "이팩트\\m_ef05", ActionRule::kNone, {}, Heard::kNone, ""},
    {12, {588}, "이팩트\\m_ef06", ActionRule::kNone, {}, Heard::kNone, ""},
    {13, {589}, "이팩트\\m_ef07", ActionRule::kNone, {}, Heard::kNone, ""},
    {14, {612}, "이팩트\\합격_", ActionRule::kNone, {}, Heard::kNone, ""},
    {15, {630}, "이팩트\\그림자베기", ActionRule::kEither, {0, 4}, Heard::kNone, ""},
    {16, {631}, "이팩트\\다다미", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {17, {632}, "이팩트\\안개베기", ActionRule::kEither, {0, 2}, Heard::kNone, ""},
    {18, {633}, "이팩트\\일섬", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {19, {634}, "이팩트\\화염진", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {20, {637}, "이팩트\\데스페라도", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {21, {638}, "이팩트\\라이트닝스피어", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {22, {639}, "이팩트\\블라인드스피어", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {23, {640}, "이팩트\\포이즌스피어", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {24, {641}, "이팩트\\프리징스피어", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {25, {642}, "이팩트\\플레어스피어", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {26, {643}, "이팩트\\래피드샤워", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {27, {644}, "이팩트\\매지컬불릿", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {28, {645}, "이팩트\\스프레드", ActionRule::kByDirection, {0, 6, 4, 2}, Heard::kNone, ""},
    {29, {647}, "이팩트\\트래킹", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {30, {648}, "이팩트\\트리플액션", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {31, {666}, "이팩트\\어스퀘이크", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {32, {682}, "이팩트\\폭죽_러브", ActionRule::kFixed, {0}, Heard::kAtListener, "effect\\itempokjuk.wav"},
    {33, {683}, "이팩트\\폭죽_화이트데이", ActionRule::kFixed, {0}, Heard::kAtListener, "effect\\itempokjuk.wav"},
    {34, {684}, "이팩트\\폭죽_발렌타인", ActionRule::kFixed, {0}, Heard::kAtListener, "effect\\itempokjuk.wav"},
    {35, {685}, "이팩트\\폭죽_생일", ActionRule::kFixed, {0}, Heard::kAtListener, "effect\\itempokjuk.wav"},
    {36, {686}, "이팩트\\폭죽_크리스마스", ActionRule::kFixed, {0}, Heard::kAtListener, "effect\\itempokjuk.wav"},
    {37, {707}, "이팩트\\mobile_ef04", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {38, {729}, "이팩트\\mashofa", ActionRule::kFixed, {0}, Heard::kAtListener, "effect\\t_에너지방출.wav"},
    {39, {730}, "이팩트\\soule", ActionRule::kFixed, {0}, Heard::kAtListener, "effect\\매직 크래쉬.wav"},
    {50, {743}, "이팩트\\기본트랩", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {51, {741}, "이팩트\\담황색트랩", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {52, {740}, "이팩트\\암청색트랩", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {53, {739}, "이팩트\\자홍색트랩", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {54, {742}, "이팩트\\청록색트랩", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {60, {797}, "몬스터\\stapo", ActionRule::kEither, {7, 0}, Heard::kNone, ""},
    {61, {912}, "몬스터\\Ancient_tree", ActionRule::kAnyOfEight, {}, Heard::kNone, ""},
    {63, {919, 1610}, "몬스터\\mavka_bullet", ActionRule::kAnyOfEight, {}, Heard::kNone, ""},
    {64, {921}, "몬스터\\breeze", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {65, {921}, "몬스터\\breeze", ActionRule::kFixed, {4}, Heard::kNone, ""},
    {70, {947}, "이팩트\\거스트", ActionRule::kNone, {}, Heard::kNone, ""},
    {71, {948}, "이팩트\\블래스트", ActionRule::kNone, {}, Heard::kNone, ""},
    {72, {949}, "이팩트\\아쿠아플레이", ActionRule::kNone, {}, Heard::kNone, ""},
    {73, {950}, "이팩트\\업히벌", ActionRule::kNone, {}, Heard::kNone, ""},
    {74, {951}, "이팩트\\와일드스톰", ActionRule::kNone, {}, Heard::kNone, ""},
    {75, {952}, "이팩트\\칠리에어", ActionRule::kNone, {}, Heard::kNone, ""},
    {76, {953}, "이팩트\\커즈드소일", ActionRule::kNone, {}, Heard::kNone, ""},
    {77, {954}, "이팩트\\쿨러", ActionRule::kNone, {}, Heard::kNone, ""},
    {78, {955}, "이팩트\\트로픽", ActionRule::kNone, {}, Heard::kNone, ""},
    {79, {956}, "이팩트\\파이로테크닉", ActionRule::kNone, {}, Heard::kNone, ""},
    {80, {957}, "이팩트\\페트롤로지", ActionRule::kNone, {}, Heard::kNone, ""},
    {81, {958}, "이팩트\\히터", ActionRule::kNone, {}, Heard::kNone, ""},
    {82, {961}, "이팩트\\silent_brz", ActionRule::kNone, {}, Heard::kNone, ""},
    {83, {962}, "이팩트\\magma_flow", ActionRule::kNone, {}, Heard::kNone, ""},
    {84, {1026}, "이팩트\\icemine", ActionRule::kNone, {}, Heard::kNone, ""},
    {85, {1028}, "이팩트\\icemine_", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {86, {1041}, "이팩트\\RK_DRAGONBREATH_WATER", ActionRule::kNone, {}, Heard::kNone, ""},
    {87, {1053}, "이팩트\\wideweb", ActionRule::kNone, {}, Heard::kNone, ""},
    {88, {1054}, "이팩트\\burnt", ActionRule::kNone, {}, Heard::kNone, ""},
    {90, {1120}, "이팩트\\그라운드드리프트", ActionRule::kFixed, {0}, Heard::kNone, ""},
    {91, {1531}, "이팩트\\나뭇잎_완성", ActionRule::kNone, {}, Heard::kNone, ""},
};

// Effects are made on this frame so that a single call launches the sprite.
int LaunchFrame(int arg) { return arg == 30 ? 30 : 0; }

// The name the resource manager gives a sprite file of the table.
std::string ResourceName(const std::string& utf8Stem, const char* extension) {
    // The table is in UTF-8, while the names compared are in code page 949, so the stem is
    // converted before the folder and extension are joined to it.
    std::string name = "sprite\\" + tal::platform::FromUtf8(949, utf8Stem) + extension;
    // Only A to Z are folded, byte by byte and after the conversion, so "Ancient_tree" is expected
    // as "ancient_tree". Doing it without the C locale keeps the result the same on every machine.
    for (char& ch : name)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return name;
}

// A filled disc about the centre, with a radius of about 0.77 of the half side (the square root of
// 0.6).
bool ArgDisc(float u, float v) { return u * u + v * v < 0.6f; }

class SpriteArgTest : public SkillEffectStage {
protected:
    // The resource manager is a single instance that outlasts a test. Emptying it makes this test
    // load its own files and not sprites cached by an earlier one. The camera is set to longitude
    // 0 because the directions worked out in Ready count on it.
    void SetUp() override {
        SkillEffectStage::SetUp();
        CResMgr::GetInstance().UnloadAll();
        camera.longitude = 0.0f;
    }
    // Empties the manager again, after the base fixture has gone down, so that sprites from this
    // test's folder don't reach the next test.
    void TearDown() override {
        SkillEffectStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }
    void WriteSprite(const std::string& utf8Stem) {
        const std::string path = tal::test::DiskPath("data/sprite/" + utf8Stem);
        tal::test::WriteShapeSprite(dir, path, 2, 20, ArgDisc);
    }
    // An effect on its launch frame whose target lies straight "behind" it
    // in z, so that it is seen at 270 degrees under an unturned camera.
    CTalEffect* Ready(int id, int arg) {
        // Argument 30 gets its effect on frame 30, the others on frame 0, so callers needn't know
        // about the late row.
        CTalEffect* effect = Make(id, LaunchFrame(arg));
        effect->targetPoint = {owner->pos[0], 0.0f, owner->pos[2] + 10.0f};
        return effect;
    }
    // Flattens the primitives into sprite name, action name, sprite name and so on, which lets a
    // pair be searched for as two neighbouring entries. A null name becomes "(none)", since a
    // std::string can't be built from a null pointer.
    static std::vector<std::string> SpriteNames(const std::vector<CEffectPrim*>& prims) {
        std::vector<std::string> names;
        for (const CEffectPrim* prim : prims) {
            names.push_back(prim->GetSprName() ? prim->GetSprName() : "(none)");
            names.push_back(prim->GetActName() ? prim->GetActName() : "(none)");
        }
        return names;
    }
    tal::test::TempDir dir{true};
};

// Every id reaches its row through the dispatcher and gets the row's sprite
// pair; called alone, the row's action rule and sound hold.
TEST_F(SpriteArgTest, EveryRowOfTheArgumentTable) {
    // All files are written before the first row runs, because a dispatched id may need the sprite
    // of another row as well.
    for (const ArgRow& row : kRows) WriteSprite(row.sprite);
    for (const ArgRow& row : kRows) {
        SCOPED_TRACE(testing::Message() << "argument " << row.arg);
        const std::vector<std::string> pair = {ResourceName(row.sprite, ".spr"), ResourceName(row.sprite, ".act")};
        for (int id : row.ids) {
            SCOPED_TRACE(testing::Message() << "id " << id);
            CTalEffect* effect = Ready(id, row.arg);
            // First half of the row: the id alone must lead to the right argument, so only the
            // sprite pair and the number of sprites are checked here.
            effect->ProcessExtended();
            const std::vector<std::string> names = SpriteNames(Prims(effect, 5));
            // Id 921 launches the two breeze rows.
            const size_t rowsOfId =
                std::count_if(std::begin(kRows), std::end(kRows), [id](const ArgRow& r) {
                    return std::find(r.ids.begin(), r.ids.end(), id) != r.ids.end();
                });
            ASSERT_EQ(names.size(), 2 * rowsOfId);
            // A search and not an equality, because the pair may be the first or the second of
            // those launched by the id.
            EXPECT_TRUE(std::search(names.begin(), names.end(), pair.begin(), pair.end()) != names.end());
        }

        // The dispatched calls may have played the row's wave already; clearing makes the sound
        // checks below speak for the direct call only.
        host.played.clear();
        CTalEffect* effect = Ready(row.ids[0], row.arg);
        // The member takes its argument as a signed byte; the table's arguments, at most 91, fit.
        effect->ProcessSpriteEffect(static_cast<int8_t>(row.arg));
        const std::vector<CEffectPrim*> sprites = Prims(effect, 5);
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(SpriteNames(sprites), pair);
        // The sprite takes over the effect's life and so ends with it.
        EXPECT_EQ(sprites[0]->lifeTime, effect->lifeTime);
        const CEffectPrim& sprite = *sprites[0];
        switch (row.rule) {
            case ActionRule::kNone:
                EXPECT_EQ(sprite.curAction, 0);
                EXPECT_EQ(sprite.motionType, 0);
                break;
            case ActionRule::kFixed:
                EXPECT_EQ(sprite.curAction, row.actions[0]);
                EXPECT_EQ(sprite.motionType, 1);
                break;
            case ActionRule::kByDirection:
                // Ready places the target so that the effect is seen at 270 degrees, and 270 / 90
                // = 3 selects the last of the four actions.
                EXPECT_EQ(sprite.curAction, row.actions[3]);
                break;
            case ActionRule::kEither:
            case ActionRule::kAnyOfEight: {
                // Collects the actions over 40 seeds, since a single launch can't show that the
                // choice varies.
                std::set<int> seen;
                for (uint32_t seed = 1; seed <= 40; ++seed) {
                    tal::SeedPrimRand(seed);
                    // A new effect for every seed, so that each holds exactly one sprite and at(0)
                    // is the one just launched.
                    CTalEffect* again = Ready(row.ids[0], row.arg);
                    again->ProcessSpriteEffect(static_cast<int8_t>(row.arg));
                    seen.insert(Prims(again, 5).at(0)->curAction);
                }
                // A two-way row must show both of its actions and no other. For the eight-way rows
                // at least six different values within 0 to 7 are enough, so the test doesn't
                // depend on forty draws hitting all eight.
                if (row.rule == ActionRule::kEither)
                    EXPECT_EQ(seen, std::set<int>(row.actions.begin(), row.actions.end()));
                else
                    EXPECT_TRUE(seen.size() >= 6 && *seen.begin() >= 0 && *seen.rbegin() <= 7);
                break;
            }
        }
        // Silence is checked as strictly as sound; the rest of the loop body only concerns rows
        // with a wave.
        if (row.heard == Heard::kNone) {
            EXPECT_TRUE(host.played.empty());
            continue;
        }
        ASSERT_FALSE(host.played.empty());
        const tal::test::PlayedWave& wave = host.played[0];
        EXPECT_EQ(wave.name, tal::platform::FromUtf8(949, row.wave));
        // At the effect: relative to the player at the origin.
        const float dx = row.heard == Heard::kAtEffect ? owner->pos[0] : 0.0f;
        // The player is at the origin here, so the expected offset is simply the owner's position,
        // or zero for a wave played at the listener.
        const float dz = row.heard == Heard::kAtEffect ? owner->pos[2] : 0.0f;
        EXPECT_FLOAT_EQ(wave.dx, dx);
        EXPECT_FLOAT_EQ(wave.dz, dz);
    }
}

// Argument 30 waits for frame 30, every other one launches on frame 0; the
// frame 99999998 counts as frame 0 again. The owner is followed on every call.
TEST_F(SpriteArgTest, LaunchFrames) {
    struct Case {
        int arg;
        int frame;
        size_t launched;
        // Value of the counter after the call, which shows whether the member has set it back.
        int frameAfter;
    };
    // The last two rows tell resetting from launching: after 99999998 the counter is 0 for both,
    // so argument 0 launches again, while argument 30 still has thirty frames to wait.
    const Case cases[] = {
        {30, 0, 0, 0}, {30, 29, 0, 29}, {30, 30, 1, 30}, {0, 0, 1, 0},
        {0, 1, 0, 1},  {0, 30, 0, 30},  {0, 99999998, 1, 0}, {30, 99999998, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "argument " << c.arg << " frame " << c.frame);
        // The effect's id stays the same throughout; the launch frame must follow from the
        // argument passed in.
        CTalEffect* effect = Make(648, c.frame);
        // The owner moves after the effect was made, to a place that depends on the frame (29 for
        // frame 29, 98 for 99999998). The effect can only match it by reading the owner during the
        // call, even when nothing launches.
        owner->pos[0] = static_cast<float>(c.frame % 100);
        effect->ProcessSpriteEffect(static_cast<int8_t>(c.arg));
        EXPECT_EQ(Prims(effect, 5).size(), c.launched);
        EXPECT_EQ(effect->frameCounter, c.frameAfter);
        EXPECT_FLOAT_EQ(effect->pos[0], owner->pos[0]);
    }
}

// The settings that set the rows apart: the common ones, floating rows,
// the tinted monster sprites and the ice mine that plays once.
TEST_F(SpriteArgTest, RowSettingsOverTheCommonOnes) {
    // Expected settings of the launched sprite; each row stands for a group of arguments or for a
    // special case.
    struct Case {
        int arg;
        // Height of the sprite's base; rows that are not floating keep 0.
        float anchorY;
        int renderFlags;
        int loopAnim;
        int animDelay;
        bool moving;  // bit 0x200 of the motion flags
        float alpha;
        float size;
        int red, green, blue;
    };
    // An untouched primitive supplies the defaults, so rows that leave alpha, size or flags alone
    // are checked against the class itself and not against copied numbers.
    const CEffectPrim fresh;
    const float a = fresh.alpha, s = fresh.scale;
    // The common setting adds bit 0x200 to the default flags. Rows listing 1 or 5 are expected to
    // have exactly that value instead, without the added bit.
    const int rf = fresh.renderFlags | 0x200;
    // Some neighbours differ in one setting only: 64 and 65 in animDelay (3 against 2), 84 and 85
    // in loopAnim (1 against 0). Swapping two such rows would show here at once.
    const Case cases[] = {
        {0, 0.0f, rf, 0, 2, true, a, s, 255, 255, 255},
        {7, 0.0f, rf, 0, 3, false, 220.0f, s, 255, 255, 255},
        {10, 0.0f, rf, 1, 4, true, a, s, 255, 255, 255},
        {16, -6.0f, 1, 0, 6, true, a, s, 255, 255, 255},
        {21, -1.0f, 1, 1, 2, true, a, s, 255, 255, 255},
        {63, -12.0f, 5, 1, 6, false, 255.0f, 0.7f, 155, 255, 155},
        {64, -1.0f, 5, 1, 3, false, 205.0f, 2.5f, 155, 155, 155},
        {65, -1.0f, 5, 1, 2, false, 205.0f, 2.5f, 155, 155, 155},
        {84, -1.0f, 1, 1, 10, true, a, s, 255, 255, 255},
        {85, -1.0f, 1, 0, 10, true, a, s, 255, 255, 255},
        {91, -4.0f, rf, 1, 4, true, a, s, 255, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "argument " << c.arg);
        CTalEffect* effect = Make(570);
        // An odd value set by hand, so that finding 77 in the sprite proves it was copied from the
        // effect.
        effect->lifeTime = 77;
        effect->ProcessSpriteEffect(static_cast<int8_t>(c.arg));
        ASSERT_EQ(Prims(effect, 5).size(), 1u);
        // The reference is bound to the primitive and not to the temporary vector, so it stays
        // valid after this line.
        const CEffectPrim& p = *Prims(effect, 5)[0];
        EXPECT_EQ(p.lifeTime, 77);
        EXPECT_FLOAT_EQ(p.base.y, c.anchorY);
        EXPECT_EQ(p.renderFlags, c.renderFlags);
        EXPECT_EQ(p.loopAnim, c.loopAnim);
        EXPECT_EQ(p.animDelay, c.animDelay);
        EXPECT_EQ((p.motionFlags & 0x200) != 0, c.moving);
        EXPECT_FLOAT_EQ(p.alpha, c.alpha);
        EXPECT_FLOAT_EQ(p.scale, c.size);
        // No row in this list fades; the alpha above is meant to hold.
        EXPECT_EQ(p.alphaSpeed, 0.0f);
        // The channels are compared as one list, so a failure prints the whole colour.
        EXPECT_EQ(std::vector<int>({p.red, p.green, p.blue}), std::vector<int>({c.red, c.green, c.blue}));
    }
}

// Id 921 puts two breeze sprites down in one frame, apart only in timing
// and action.
TEST_F(SpriteArgTest, BreezePairDiffersInDelayAndAction) {
    CTalEffect* effect = Make(921);
    effect->ProcessExtended();
    const std::vector<CEffectPrim*> sprites = Prims(effect, 5);
    // The two sprites are expected in launch order, argument 64 before 65, which the index checks
    // below depend on.
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->animDelay, 3);
    EXPECT_EQ(sprites[1]->animDelay, 2);
    EXPECT_EQ(sprites[0]->curAction, 0);
    EXPECT_EQ(sprites[1]->curAction, 4);
    EXPECT_EQ(sprites[0]->scale, sprites[1]->scale);
    EXPECT_EQ(sprites[0]->alpha, sprites[1]->alpha);
}

// The tree's random values come in the order delay, alpha, size, action.
TEST_F(SpriteArgTest, TreeDrawsDelayAlphaSizeThenAction) {
    for (uint32_t seed : {3u, 41u, 977u}) {
        SCOPED_TRACE(seed);
        tal::SeedPrimRand(seed);
        // The declarators are evaluated from left to right, so the four draws happen in the order
        // written. Reordering them would give each value the wrong draw and break the expectations
        // below.
        const int delay = tal::PrimRand() % 3, alpha = tal::PrimRand() % 71, size = tal::PrimRand() % 11,
                  action = tal::PrimRand() % 8;
        // Back to the start of the sequence, so the effect meets the same four draws. This also
        // requires that making the effect takes none.
        tal::SeedPrimRand(seed);
        CTalEffect* effect = Make(912);
        effect->ProcessSpriteEffect(61);
        ASSERT_EQ(Prims(effect, 5).size(), 1u);
        const CEffectPrim& p = *Prims(effect, 5)[0];
        // The draws span 8 to 10 for the delay, 70 to 140 for alpha and 0.4 to 0.8 for size. A
        // size draw of 5, for instance, gives 0.4 + 0.04 * 5 = 0.6.
        EXPECT_EQ(p.animDelay, 8 + delay);
        EXPECT_FLOAT_EQ(p.alpha, 70.0f + static_cast<float>(alpha));
        EXPECT_FLOAT_EQ(p.scale, 0.4f + 0.04f * static_cast<float>(size));
        EXPECT_EQ(p.curAction, action);
        EXPECT_EQ(std::vector<int>({p.red, p.green, p.blue}), std::vector<int>({85, 255, 85}));
    }
}

// The two-way rows take their first action on an odd draw, the second on
// an even one.
TEST_F(SpriteArgTest, TwoWayRowsTakeTheFirstActionOnAnOddDraw) {
    // The pairs repeat the order of the actions in the table; row 60 is the one whose odd draw
    // gives the higher action, 7.
    const struct {
        int arg;
        int odd, even;
    } rows[] = {{15, 0, 4}, {17, 0, 2}, {60, 7, 0}};
    for (const auto& row : rows)
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(testing::Message() << "argument " << row.arg << " seed " << seed);
            tal::SeedPrimRand(seed);
            // Peeks at the first value of the sequence and then seeds again. The comparison holds
            // only while the action is decided by the first draw an effect makes.
            const int draw = tal::PrimRand();
            tal::SeedPrimRand(seed);
            CTalEffect* effect = Make(630);
            effect->ProcessSpriteEffect(static_cast<int8_t>(row.arg));
            ASSERT_EQ(Prims(effect, 5).size(), 1u);
            EXPECT_EQ(Prims(effect, 5)[0]->curAction, draw % 2 != 0 ? row.odd : row.even);
        }
}

// Arguments 8 and 28 take the action of the quarter in which the effect is
// seen: the direction from target to effect plus the camera's longitude
// (truncated), as a 16-bit value, brought into 0..359.
TEST_F(SpriteArgTest, DirectionalRowsFollowTheView) {
    struct Case {
        float longitude;
        // Expected index into the four actions, which is the screen direction divided by 90.
        int quarter;
    };
    // The direction is 0 here, so the longitude alone decides. Truncation goes toward zero: -90.5
    // becomes -90, then 270, quarter 3, while -91 becomes 269, quarter 2. Several turns are
    // brought back too: -405 + 720 = 315, quarter 3. The two largest wrap at 16 bits: 65626 -
    // 65536 and -65446 + 65536 both leave 90, quarter 1.
    const Case cases[] = {
        {0.0f, 0},   {89.9f, 0}, {90.0f, 1},   {180.0f, 2},  {270.0f, 3},   {-30.0f, 3},
        {-90.5f, 3}, {-91.0f, 2}, {-405.0f, 3}, {65626.0f, 1}, {-65446.0f, 1},
    };
    // Both rows run backwards through their actions after quarter 0; the second counts in steps of
    // two.
    const int arg8[4] = {0, 3, 2, 1};
    const int arg28[4] = {0, 6, 4, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longitude);
        camera.longitude = c.longitude;
        for (int arg : {8, 28}) {
            CTalEffect* effect = Make(584);
            // Seen from the target straight along +x: direction 0.
            effect->targetPoint = {owner->pos[0] - 25.0f, 0.0f, owner->pos[2]};
            // The direction is checked by itself first, so a failure shows whether the angle or
            // the choice of action went wrong.
            EXPECT_EQ(effect->ScreenDirection() / 90, c.quarter);
            effect->ProcessSpriteEffect(static_cast<int8_t>(arg));
            ASSERT_EQ(Prims(effect, 5).size(), 1u);
            EXPECT_EQ(Prims(effect, 5)[0]->curAction, arg == 8 ? arg8[c.quarter] : arg28[c.quarter]);
        }
    }
    // A target on the effect itself gives no direction of its own: 180.
    camera.longitude = 0.0f;
    // Effect and target coincide, so there is no vector to take an angle from. The longitude was
    // set back to 0 just before, since it would otherwise be added to the result.
    CTalEffect* still = Make(584);
    still->targetPoint = {owner->pos[0], owner->pos[1], owner->pos[2]};
    EXPECT_EQ(still->ScreenDirection(), 180);
}

// An argument the table does not hold launches and plays nothing; without a
// world nothing launches either.
TEST_F(SpriteArgTest, UnknownArgumentsAndNoWorldLaunchNothing) {
    // Covers the value below the table, three gaps inside it, the one after its last row and the
    // largest signed byte.
    for (int arg : {-1, 40, 62, 89, 92, 127}) {
        CTalEffect* effect = Make(570);
        effect->ProcessSpriteEffect(static_cast<int8_t>(arg));
        // Primitives of every kind are counted here, not only sprites.
        EXPECT_TRUE(Prims(effect).empty()) << arg;
    }
    EXPECT_TRUE(host.played.empty());
    CTalEffect* effect = Make(571);
    // Argument 1 would launch on this frame, so an empty result can only come from the missing
    // world. The world is put back right after the call, before the checks.
    host.world = nullptr;
    effect->ProcessSpriteEffect(1);
    host.world = &world;
    EXPECT_TRUE(effect->Children().empty());
    EXPECT_EQ(effect->lastPrim, nullptr);
}

using SpriteArgFrame = tal::test::SkillFrameTest;

// A sprite pair under data/sprite/ (UTF-8 name): `actions` actions of
// `motions` motions each, one image picked by its place from the centre.
void WriteArgSprite(const tal::test::TempDir& dir, const std::string& utf8Stem, int actions, int motions,
                    uint8_t colour, bool (*inside)(float u, float v)) {
    // The half size of 32 and the centre of 31.5 used below follow from this value; changing it
    // means changing them too.
    constexpr int side = 64;
    tal::tools::SprFile sprite;
    tal::tools::SprIndexedImage image;
    image.width = image.height = side;
    // Rows run in the outer loop, so the indices are stored line by line. Pixel centres map evenly
    // to both sides: x = 0 gives -0.98 and x = 63 gives 0.98. Pixels outside the shape get palette
    // index 0.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.indices.push_back(inside((x - 31.5f) / 32.0f, (y - 31.5f) / 32.0f) ? colour : 0);
    sprite.indexed = {image};
    sprite.palette = tal::tools::SamplePalette();
    tal::tools::ActFile act;
    // Every motion of every action shows the same image, so the drawn or animated choice of action
    // and motion can't change the shape in the picture. The number of actions must still cover
    // each action a row may pick.
    for (int a = 0; a < actions; ++a) {
        act.actions.emplace_back();
        for (int m = 0; m < motions; ++m) {
            tal::tools::ActMotionSpec motion;
            tal::tools::ActClipSpec clip;
            clip.spriteIndex = 0;
            // Centred on the anchor.
            clip.x = clip.y = -side / 2;
            motion.clips = {clip};
            act.actions.back().push_back(motion);
        }
    }
    const std::string path = tal::test::DiskPath("data/sprite/" + utf8Stem);
    // Both files share one stem, which is how a row names its pair.
    dir.Write(path + ".spr", tal::tools::BuildSpr(sprite));
    dir.Write(path + ".act", tal::tools::BuildAct(act));
}

// Three rows side by side: a plain sprite, the translucent green tree and
// the large grey breeze.
TEST_F(SpriteArgFrame, ThreeRowsSideBySide) {
    // One action is enough, since this row stays at action 0.
    WriteArgSprite(dir, "이팩트\\캐슬링", 1, 8, 20,
                   [](float u, float v) { return std::fabs(u) < 0.6f && std::fabs(v) < 0.9f; });
    // Eight actions, because the row draws its action from 0 to 7.
    WriteArgSprite(dir, "몬스터\\Ancient_tree", 8, 1, 60,
                   [](float u, float v) { return std::fabs(u) < 0.25f || v < -0.4f; });
    // A ring between about 0.55 and 0.89 of the half side, easy to tell from the other two shapes.
    // Row 64 uses action 0, so one action will do.
    WriteArgSprite(dir, "몬스터\\breeze", 1, 1, 100, [](float u, float v) {
        const float d = u * u + v * v;
        return d < 0.8f && d > 0.3f;
    });
    AimCamera(0.0f, -20.0f, 160.0f, {0.0f, -12.0f, 0.0f});
    const struct {
        float x;
        int arg;
    } placed[] = {{-24.0f, 0}, {-4.0f, 61}, {16.0f, 64}};
    std::vector<CTalEffect*> effects;
    for (const auto& p : placed) {
        // The owner is moved before each effect is made, because launching takes the position from
        // the owner; this sets the three side by side with a single owner.
        owner->pos[0] = p.x;
        CTalEffect* effect = Make(570);
        effect->ProcessSpriteEffect(static_cast<int8_t>(p.arg));
        effects.push_back(effect);
    }
    // The owner leaves the scene once all three are launched. ProcessSpriteEffect, which would
    // make an effect follow it, isn't called again, so the sprites are expected where they were
    // put down.
    owner->pos[0] = 400.0f;
    // Three rounds in which each effect's pieces advance by one step, so all three are equally old
    // when the picture is taken.
    for (int i = 0; i < 3; ++i)
        for (CTalEffect* effect : effects) StepPieces(effect);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_sprite_by_argument", 3, 24));
}

}  // namespace sprite_arg_test
