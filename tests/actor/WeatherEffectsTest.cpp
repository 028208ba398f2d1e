// The map's weather on the local player: the words of etcinfo.txt, the
// numbered kinds, the guard of a running weather effect in its last frames,
// and forgetting an effect that has ended.
#include "CharacterFixture.h"
#include "actor/CPlayer.h"
#include "app/ClientInfo.h"
#include "gamestate/PlayerValues.h"
#include "resource/CFileMgr.h"
#include "world/MapWeather.h"

#include <gtest/gtest.h>

namespace {

using tal::test::CharacterTest;
using tal::test::RecordingEffect;

class WeatherEffectsTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        GetMapWeather() = MapWeather{};
        GetClientInfo() = ClientInfo{};
        GetGameState().m_options.mapWeatherEffects = 1;
        GetGameState().m_identity.accountId = 500;
        GetPlayerValues() = PlayerValues{};
        player = new CPlayer;
        world.AddObject(player);
        world.player = player;
        player->InitFromGameState();
        // The player's own launches are not the weather's.
        effects.made.clear();
    }
    void TearDown() override {
        GetMapWeather() = MapWeather{};
        GetClientInfo() = ClientInfo{};
        CharacterTest::TearDown();
    }
    // The effect the weather keeps, given a lifetime and elapsed frames.
    RecordingEffect* Kept() {
        return static_cast<RecordingEffect*>(world.FindBySerial(GetMapWeather().weatherEffect));
    }
    MapWeather& weather = GetMapWeather();
    CPlayer* player = nullptr;
};

TEST_F(WeatherEffectsTest, WeatherWordsOfEtcInfoAttachTheirEffects) {
    dir.Write("data/clientinfo.xml", "<clientinfo><servicetype>korea</servicetype></clientinfo>");
    dir.Write("data/etcinfo.txt",
              "weather#Rimvale.rsw#Snow#weather#rimvale.rsw#pokjuk#weather#thornmere.rsw#sakura#"
              "weather#rimvale.rsw#drizzle#");
    CFileMgr::GetInstance().SetDataFolderFirst(false);
    GetClientInfo().accountFile = true;
    LoadClientInfo();
    ASSERT_EQ(GetClientInfo().weather.size(), 4u);

    weather.ApplyForMap("rimvale.rsw");
    EXPECT_EQ(effects.MadeCount(162), 1);
    EXPECT_EQ(effects.MadeCount(163), 0) << "another map's word";
    EXPECT_EQ(effects.MadeCount(301), 1);
    EXPECT_EQ(effects.MadeCount(297), 160);
    ASSERT_NE(Kept(), nullptr);
    EXPECT_EQ(Kept()->effectId, 162) << "fireworks are never kept";
    EXPECT_EQ(Kept()->owner, player);
    EXPECT_TRUE(player->HasEffect(162));
    EXPECT_EQ(weather.effectOwner, player->serial);

    // Names match exactly, and the option turns the words off.
    const size_t before = effects.made.size();
    weather.ApplyForMap("Thornmere.rsw");
    GetGameState().m_options.mapWeatherEffects = 0;
    weather.ApplyForMap("thornmere.rsw");
    EXPECT_EQ(effects.made.size(), before);

    Kept()->lifeTime = 1000;
    MapWeather::AddWeatherMap("Glimhollow.RSW", "SAKURA");
    GetGameState().m_options.mapWeatherEffects = 1;
    weather.ApplyForMap("glimhollow.rsw");
    EXPECT_EQ(effects.MadeCount(163), 1);
}

TEST_F(WeatherEffectsTest, NumberedKindsByTheirLowByte) {
    const struct {
        int code, effect;
    } cases[] = {{0, 229},   {1, 230},   {2, 233},    {3, 515},    {4, 516},  {5, 592}, {6, 0},    {7, 697},
                 {8, 698},   {9, 945},   {10, 1045},  {11, 1115},  {12, 0},   {14, 0},  {15, 1145}, {16, 0},
                 {0x105, 592}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(MapWeather::WeatherEffectId(c.code), c.effect) << c.code;

    weather.SetWeather(9);
    ASSERT_NE(Kept(), nullptr);
    EXPECT_EQ(Kept()->effectId, 945);
    const uint64_t kept = weather.weatherEffect;
    Kept()->lifeTime = 1000;
    weather.SetWeather(6);
    EXPECT_EQ(weather.weatherEffect, kept) << "a kind with no effect changes nothing";
    EXPECT_EQ(effects.made.size(), 1u);
}

TEST_F(WeatherEffectsTest, ARunningEffectInItsLastFramesBlocksTheNext) {
    weather.StartSnow();
    ASSERT_NE(Kept(), nullptr);
    RecordingEffect* first = Kept();
    first->lifeTime = 1000;
    first->elapsed = 100;
    // 900 frames to go: a second snow replaces it.
    weather.StartSnow();
    ASSERT_NE(Kept(), first);
    RecordingEffect* second = Kept();
    second->lifeTime = 1000;
    second->elapsed = 40;
    weather.ExtendEffect();
    EXPECT_EQ(second->lifeTime, 340);
    weather.StartSnow();
    weather.SetWeather(0);
    EXPECT_EQ(Kept(), second) << "in its last 300 frames nothing new starts";
    EXPECT_EQ(effects.made.size(), 2u);

    // Once it has gone, the next frame forgets it and snow may start again.
    effects.made.pop_back();  // deleted with its removal
    world.RemoveObject(second);
    weather.UpdateAmbient();
    EXPECT_EQ(weather.weatherEffect, 0u);
    weather.StartSnow();
    ASSERT_EQ(effects.made.size(), 2u);
    EXPECT_EQ(effects.made.back()->effectId, 162);

    // Forgetting leaves the effect running on the player.
    RecordingEffect* third = Kept();
    weather.ForgetEffect();
    EXPECT_EQ(weather.weatherEffect, 0u);
    EXPECT_NE(world.FindBySerial(third->serial), nullptr);
}

TEST_F(WeatherEffectsTest, NoPlayerNoLaunch) {
    world.player = nullptr;
    weather.StartSnow();
    weather.StartFireworks();
    EXPECT_TRUE(effects.made.empty());
    EXPECT_EQ(weather.weatherEffect, 0u);
}

}  // namespace
