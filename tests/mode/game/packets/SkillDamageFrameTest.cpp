// A skill's damage on a monster and a heal, as the server tells them, drawn
// headless: the number rises over the struck or healed actor, compared with
// a golden image.
#include "MonsterFrameFixture.h"
#include "actor/CMsgEffect.h"
#include "gamestate/GameStateHost.h"
#include "network/AppearancePackets.h"
#include "network/SkillPackets.h"
#include "network/SkillUsePackets.h"

namespace {

// The game mode's answer to whose job an actor has: the caster is a monster.
class FrameJobHost : public tal::GameStateHost {
public:
    int32_t GetActorJob(const CGameActor* actor) override { return actor ? actor->job : -1; }
};

class SkillDamageFrameTest : public tal::test::MonsterFrameTest {
protected:
    void SetUp() override {
        MonsterFrameTest::SetUp();
        tal::SetGameStateHost(&jobs);
    }
    void TearDown() override {
        tal::SetGameStateHost(nullptr);
        MonsterFrameTest::TearDown();
    }
    FrameJobHost jobs;

    void Appear(uint32_t gid, int x) {
        tal::net::Appearance monster;
        monster.id = tal::net::kActorStandingV3;
        monster.objectType = 5;
        monster.job = 1002;
        monster.level = 4;
        monster.gid = gid;
        monster.x = x;
        monster.y = 19;
        monster.maxHp = 100;
        monster.hp = 100;
        monster.name = "Bristlecap";
        const std::vector<uint8_t> packet = tal::net::BuildAppearance(monster);
        ASSERT_TRUE(mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())));
    }
    CMsgEffect* NumberOver(uint32_t gid) {
        for (CGameObject* object : world.objects)
            if (auto* number = dynamic_cast<CMsgEffect*>(object); number && number->ownerGid == gid) return number;
        return nullptr;
    }
    // The packet's number shows over monster 901 alone; after the settling
    // ticks the frame matches the golden.
    void ExpectNumberFrame(const std::vector<uint8_t>& packet, int settleTicks, const char* golden) {
        ASSERT_TRUE(mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())));
        DrawFrame();
        for (int tick = 0; tick < 300 && !NumberOver(901); ++tick) Ticks(1);
        ASSERT_NE(NumberOver(901), nullptr) << "the number came due and showed";
        EXPECT_EQ(NumberOver(902), nullptr);
        Ticks(settleTicks);
        const tal::test::RgbImage frame = DrawFrame();
        EXPECT_EQ(display.device3D->LastError(), "");
        EXPECT_TRUE(tal::test::MatchesGolden(frame, golden, 3, 24));
    }
};

TEST_F(SkillDamageFrameTest, TheDamageNumberRisesOverTheStruckMonster) {
    Appear(901, 20);
    Appear(902, 17);
    tal::net::SkillDamage damage;
    damage.skillId = 5;
    damage.casterId = 902;
    damage.targetId = 901;
    damage.damage = 275;
    damage.level = 3;
    damage.type = 6;
    ExpectNumberFrame(tal::net::BuildSkillDamage(damage), 4, "skill_damage_frame");
}

TEST_F(SkillDamageFrameTest, TheHealNumberRisesOverTheHealedActor) {
    Appear(901, 20);
    Appear(902, 17);
    tal::net::SkillUseNotice heal;
    heal.skillId = 28;
    heal.value = 150;
    heal.source = 902;
    heal.target = 901;
    heal.result = 1;
    ExpectNumberFrame(tal::net::BuildSkillUseNotice(heal), 12, "skill_heal_frame");  // a heal's number starts large
}

}  // namespace
