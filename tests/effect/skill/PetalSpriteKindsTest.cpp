// Petal, leaf, wing, valentine and stop-sign sprites: how many pieces each
// launches on which frames, the sprite each names, the endless drifts and
// the sounds.
#include "ActWriter.h"
#include "SkillEffectStage.h"
#include "SkillFrameFixture.h"
#include "SprWriter.h"
#include "resource/CResMgr.h"
#include "support/Cp949.h"
#include "support/DiskPath.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace petal_test {

using tal::test::Cp949;
using tal::test::SkillEffectStage;

// A one-image sprite of `actions` actions under data/sprite/ by its game
// name ("이팩트\\..."); `inside` picks the pixels (-1..1 from the centre).
void WritePetalSprite(const tal::test::TempDir& dir, const std::string& name, int actions,
                      const std::function<bool(float, float)>& inside, int side = 16, int motions = 1) {
    // The sprite holds a single image, and each action and motion in the act file shows that
    // image, so a test can ask for more actions or motions without needing new pixels.
    tal::tools::SprFile sprite;
    sprite.palette = tal::tools::SamplePalette(3);
    // A palette entry takes four bytes, so entry 40 starts at byte 160. The pixels inside the
    // shape use index 40 below and the others index 0.
    sprite.palette[40 * 4] = 250;
    sprite.palette[40 * 4 + 1] = 120;
    sprite.palette[40 * 4 + 2] = 170;
    tal::tools::SprIndexedImage image;
    image.width = image.height = static_cast<uint16_t>(side);
    // The centre lies between pixels when the side is even: 16 gives 7.5, so column 0 maps to -1
    // and column 15 to 1. The side must be at least 2, because a side of 1 makes this divisor
    // zero.
    const float c = (static_cast<float>(side) - 1.0f) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.indices.push_back(inside((static_cast<float>(x) - c) / c, (static_cast<float>(y) - c) / c) ? 40 : 0);
    sprite.indexed.push_back(image);
    tal::tools::ActFile act;
    for (int a = 0; a < actions; ++a) {
        tal::tools::ActMotionSpec motion;
        tal::tools::ActClipSpec clip;
        clip.spriteIndex = 0;
        motion.clips.push_back(clip);
        // The action is filled with equal copies of the one motion, so the picture is the same
        // whichever motion is playing.
        act.actions.push_back(std::vector<tal::tools::ActMotionSpec>(static_cast<size_t>(motions), motion));
    }
    // Both files share one stem, since the pieces name a .spr and a .act that differ only in the
    // extension.
    const std::string path = tal::test::DiskPath("data/sprite/" + name);
    dir.Write(path + ".spr", tal::tools::BuildSpr(sprite));
    dir.Write(path + ".act", tal::tools::BuildAct(act));
}

// Tests a point against the heart curve (x² + y² - 0.5)³ = x²y³, where a negative difference means
// inside. The centre gives -0.125 and is filled, while the upper corner x = 1, y = 1 gives 3.375 -
// 1 and stays empty. Image rows run downward, so v is negated to keep the heart upright.
bool PetalHeart(float u, float v) {
    const float x = std::fabs(u), y = -v;
    return std::pow(x * x + y * y - 0.5f, 3.0f) - x * x * y * y * y < 0.0f;
}

// Empties the resource manager before and after each test, because it is shared by the whole
// process and the sprites of one test must not reach the next.
class PetalSpriteKindsTest : public SkillEffectStage {
protected:
    void SetUp() override {
        SkillEffectStage::SetUp();
        CResMgr::GetInstance().UnloadAll();
    }
    void TearDown() override {
        SkillEffectStage::TearDown();
        CResMgr::GetInstance().UnloadAll();
    }
    // Sets the counter by hand and calls the method once a frame, both ends included. The pieces
    // themselves are not stepped here, so the counts show launches alone.
    void RunFrames(CTalEffect* e, int first, int last, const std::function<void(CTalEffect&)>& run) {
        for (int f = first; f <= last; ++f) {
            e->frameCounter = f;
            run(*e);
        }
    }
    tal::test::TempDir dir{true};
};

// A launch on each even frame below the limit gives half the limit in pieces: frames 0, 2 to 298
// make 150 for the limit of 300. Running 20 frames past the limit shows that the launching stops
// there.
TEST_F(PetalSpriteKindsTest, DriftsLaunchOnEvenFramesBelowTheirLimitAndStartOver) {
    struct Case {
        const char* label;
        std::function<void(CTalEffect&)> run;
        int limit;
        size_t pieces;
    };
    const Case cases[] = {
        {"sakura", [](CTalEffect& e) { e.ProcessSakuraPetals(); }, 300, 150},
        {"maple", [](CTalEffect& e) { e.ProcessMapleLeaves(); }, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CTalEffect* e = Make(163, 0);
        // The pieces are expected to take over this lifetime, so it must be set before the first
        // launch.
        e->lifeTime = 1000;
        RunFrames(e, 0, c.limit + 20, c.run);
        const auto pieces = Prims(e, 40);
        ASSERT_EQ(pieces.size(), c.pieces);
        for (const CEffectPrim* p : pieces) {
            EXPECT_EQ(p->lifeTime, 1000);
            EXPECT_EQ(p->bands[1].enabled, 0);
            // From a square of 300 units, 200 above the effect.
            EXPECT_EQ(p->bands[0].points[2].y, e->pos[1] - 200.0f);
            EXPECT_LE(std::fabs(p->bands[0].points[2].x - e->pos[0]), 150.0f);
        }
        // Near the top of its range the counter starts over. The same call sets it to 0, makes the
        // effect endless and launches one more piece. This comes after the checks on the pieces
        // because it changes the effect's lifetime.
        e->frameCounter = 99999998;
        c.run(*e);
        EXPECT_EQ(e->frameCounter, 0);
        EXPECT_EQ(e->lifeTime, CTalEffect::kEndless);
        EXPECT_EQ(Prims(e, 40).size(), c.pieces + 1);
    }
}

// Frames 0 to 80 cover the whole launch: variants 1 and 11 send seven wings, the others one, and
// only 0 and 10 add two squares.
TEST_F(PetalSpriteKindsTest, AngelWingsLaunchByVariantWithTheirSquares) {
    struct Case {
        int variant;
        size_t wings, squares;
    };
    const Case cases[] = {{1, 7, 0}, {11, 7, 0}, {0, 1, 2}, {10, 1, 2}, {2, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        CTalEffect* e = Make(338, 0);
        RunFrames(e, 0, 80, [&c](CTalEffect& x) { x.ProcessAngelWings(c.variant, 0); });
        EXPECT_EQ(Prims(e, 85).size(), c.wings);
        const auto squares = Prims(e, 75);
        ASSERT_EQ(squares.size(), c.squares);
        if (c.squares == 2) {
            EXPECT_EQ(squares[1]->bands[1].startAngle, 135);
        }
        // A smaller y is higher, so the lift is subtracted: variant 11 starts 30 units above the
        // effect and variant 1 starts 40 above.
        const float lift = c.variant >= 10 ? 30.0f : 40.0f;
        EXPECT_EQ(Prims(e, 85)[0]->bands[0].points[0].y, e->pos[1] - lift);
    }
}

TEST_F(PetalSpriteKindsTest, ValentineAndConfinePlayTheirSprites) {
    struct Case {
        const char* label;
        std::function<void(CTalEffect&)> run;
        const char* sprite;  // under 이팩트\, without the extension
        int kind;
        int action;
        bool wave;
    };
    const Case cases[] = {
        {"valentine 1", [](CTalEffect& e) { e.ProcessValentine(1); }, "vallentine", 5, 1, true},
        {"valentine 2", [](CTalEffect& e) { e.ProcessValentine(2); }, "05vallentine", 5, 0, true},
        {"valentine 3", [](CTalEffect& e) { e.ProcessValentine(3); }, "fast", 5, 0, true},
        {"valentine 4", [](CTalEffect& e) { e.ProcessValentine(4); }, "ta2effect", 5, 0, true},
        {"stop", [](CTalEffect& e) { e.ProcessConfineSprite(0); }, "스톱", 51, 0, false},
        {"confine", [](CTalEffect& e) { e.ProcessConfineSprite(2); }, "cconfine", 51, 0, false},
    };
    // The sprites are on the disk before any effect launches, so that the pieces can keep their
    // names. Three actions are enough for valentine 1, the one case that plays action 1.
    for (const Case& c : cases) WritePetalSprite(dir, std::string("이팩트\\") + c.sprite, 3, PetalHeart);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host.played.clear();
        CTalEffect* e = Make(363, 0);
        c.run(*e);
        const auto pieces = Prims(e, c.kind);
        ASSERT_EQ(pieces.size(), 1u);
        // The pieces hold names in the client's code page, so the UTF-8 literal is converted
        // before the comparison.
        const std::string stem = "sprite\\" + Cp949((std::string("이팩트\\") + c.sprite).c_str());
        // A std::string must not be built from a null pointer, so both names are checked first and
        // the test stops here if one is missing.
        ASSERT_NE(pieces[0]->GetSprName(), nullptr);
        ASSERT_NE(pieces[0]->GetActName(), nullptr);
        EXPECT_EQ(std::string(pieces[0]->GetSprName()), stem + ".spr");
        EXPECT_EQ(std::string(pieces[0]->GetActName()), stem + ".act");
        EXPECT_EQ(pieces[0]->curAction, c.action);
        EXPECT_EQ(Waves().size(), c.wave ? 1u : 0u);
        // A second call on the next frame must add nothing, as the sprite launches on frame 0
        // alone.
        e->frameCounter = 1;
        c.run(*e);
        EXPECT_EQ(Prims(e, c.kind).size(), 1u);
    }
}

TEST_F(PetalSpriteKindsTest, ConfineHoldsItsLastFrameAndTheStopSignSitsHigher) {
    CTalEffect* confine = Make(604, 0);
    confine->ProcessConfineSprite(2);
    CTalEffect* stop = Make(453, 0);
    stop->ProcessConfineSprite(0);
    const CEffectPrim* c = Prims(confine, 51)[0];
    const CEffectPrim* s = Prims(stop, 51)[0];
    EXPECT_EQ(c->motionFlags, 2048u);
    EXPECT_EQ(c->alpha, 100.0f);
    EXPECT_EQ(s->alpha, 200.0f);
    EXPECT_EQ(c->bands[0].points[2].y, confine->pos[1]);
    EXPECT_EQ(s->bands[0].points[2].y, stop->pos[1] - 7.0f);
    // Only this bit is tested, so the other render flags may change freely.
    EXPECT_EQ(s->renderFlags & 512, 512);
}

// Thirty-one calls give twenty pieces but only four sounds, so the sounds do not go with each
// piece. Every piece starts on a circle of radius 8 around the effect, measured in the ground
// plane.
TEST_F(PetalSpriteKindsTest, SakuraFireArrowsPlayFourRandomArrowSounds) {
    CTalEffect* e = Make(618, 0);
    RunFrames(e, 0, 30, [](CTalEffect& x) { x.ProcessSakuraFireArrows(); });
    EXPECT_EQ(Prims(e, 124).size(), 20u);
    const auto waves = Waves();
    ASSERT_EQ(waves.size(), 4u);
    // The file is picked at random from three, so the pattern accepts any of them and the test
    // does not depend on the seed.
    for (const std::string& w : waves) EXPECT_TRUE(std::regex_match(w, std::regex(R"(effect\\EF_FireArrow[123]\.wav)"))) << w;
    for (const CEffectPrim* p : Prims(e, 124)) {
        const Vector3& start = p->bands[0].points[2];
        EXPECT_NEAR(std::hypot(start.x - e->pos[0], start.z - e->pos[2]), 8.0f, 0.01f);
    }
}

// ---- Golden frame -------------------------------------------------------------------

class PetalSpriteFrame : public tal::test::SkillFrameTest {};

// A valentine heart over the owner, a few ticks in.
TEST_F(PetalSpriteFrame, ValentineHeartOverTheOwner) {
    // Valentine 1 plays action 1, so two actions are needed. The twelve motions are equal, which
    // keeps the picture the same whichever one the three ticks reach.
    WritePetalSprite(dir, "이팩트\\vallentine", 2, PetalHeart, 48, 12);
    AimCamera(0.0f, -25.0f, 160.0f, {0.0f, -5.0f, 0.0f});
    CTalEffect* e = Make(364);
    e->lifeTime = 100;
    e->ProcessValentine(1);
    for (int i = 0; i < 3; ++i) StepPieces(e);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawWorld(), "skill_petal_sprite", 3, 24));
}

}  // namespace petal_test
