/*
 * Exercises the game mode through its own calls and reads the result where it ends up: bytes on a
 * queued connection, the stream the sound manager plays, or a file in a temporary folder. Each
 * test that needs a mode builds its own over a connection, without entering a map. The sound
 * manager instance, the game state, the login session, the replay flag and the current-mode
 * pointer are global, so a change made there outlasts the test unless it is undone. That is why
 * the sound instance is destroyed, the session copied back and the mode pointer cleared at the
 * end.
 */
#include "app/CModeMgr.h"
#include "app/CSoundMgr.h"
#include "app/SetupSettings.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "resource/WaveFormat.h"
#include "network/CReplayMgr.h"
#include "script/MsgStr.h"
#include "mode/game/QueuedConnection.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using tal::test::QueuedConnection;


// The argument of message 184 goes out as the last byte of the packet. A number the mode does not
// know, 999 here, answers 0 as well but sends nothing, so the return value does not tell the two
// apart.
TEST(CGameMode, CompanionCommandPackets) {
    struct Case {
        int message, argument;
        std::vector<uint8_t> packet;
    } cases[] = {
        {184, 1, {0x2D, 0x02, 0x00, 0x00, 0x01}},
        {184, 2, {0x2D, 0x02, 0x00, 0x00, 0x02}},
        {999, 1, {}},
    };
    for (const Case& c : cases) {
        QueuedConnection queued;
        CGameMode mode(queued.connection);
        EXPECT_EQ(mode.SendMsg(c.message, c.argument, 0, 0, 0), 0);
        EXPECT_EQ(queued.Sent(), c.packet) << c.message << " " << c.argument;
    }
}

TEST(CGameMode, AfterATrackPlayedOnceTheMapMusicComesBack) {
    tal::test::TempDir dir(true);
    // 2205 samples at 22050 Hz last a tenth of a second, short enough to play to the end inside
    // the test.
    const std::vector<int16_t> tenthOfASecond(2205, 9000);
    dir.Write("bgm/frostwick.wav", tal::BuildPcmWave(1, 22050, tenthOfASecond));
    dir.Write("bgm/fanfare.wav", tal::BuildPcmWave(1, 22050, tenthOfASecond));
    SetupSettings settings;
    settings.soundMode = 1;
    CSoundMgr sound;
    ASSERT_TRUE(sound.Init(settings, true));
    // Init can succeed without a working output. No stream could then be played to its end, so the
    // test is skipped instead of failing.
    if (!sound.IsInitialized()) GTEST_SKIP() << "no loopback output";
    CTalConnection connection;
    CGameMode mode(connection);

    sound.PlayBgm("bgm/frostwick.wav");
    sound.PlayStream("bgm/fanfare.wav", 1);
    // This flag is what lets ReturnToMapMusic act. While it is set, the call waits for the stream
    // to end, starts the map's track again and clears the flag.
    sound.oneShotMusic = 1;
    mode.ReturnToMapMusic(sound);
    EXPECT_EQ(sound.GetStreamName(), "bgm/fanfare.wav") << "still playing";

    // Room for 4410 stereo frames, two values each, which is why Render is given half the vector's
    // size. Rendering by hand moves the stream forward, and the deadline keeps a stuck stream from
    // hanging the test.
    std::vector<int16_t> out(4410 * 2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!sound.IsStreamDone() && std::chrono::steady_clock::now() < deadline)
        ASSERT_TRUE(sound.Device().Render(out.data(), out.size() / 2));
    ASSERT_TRUE(sound.IsStreamDone());
    mode.ReturnToMapMusic(sound);
    EXPECT_EQ(sound.GetStreamName(), "bgm/frostwick.wav");
    EXPECT_EQ(sound.oneShotMusic, 0);
    EXPECT_FALSE(sound.IsStreamDone());

    // Music that simply ended is not the game mode's to restart.
    sound.PlayStream("bgm/fanfare.wav", 1);
    while (!sound.IsStreamDone() && std::chrono::steady_clock::now() < deadline)
        ASSERT_TRUE(sound.Device().Render(out.data(), out.size() / 2));
    // The flag is 0 since the first return, so the ended stream is left alone and its name stays.
    mode.ReturnToMapMusic(sound);
    EXPECT_EQ(sound.GetStreamName(), "bgm/fanfare.wav");
}

// The mode's end is the music's: it fades out from the player's volume, which stays chosen.
TEST(CGameMode, ItsLoopEndsWithTheMusicFadingOut) {
    SetupSettings silent;
    silent.soundMode = 0;
    ASSERT_TRUE(InitSoundMgr(silent));
    CSoundMgr& sound = *CSoundMgr::GetInstance();
    // Volume and target both start at 40, so a volume of 0 later can only come from the fade.
    sound.SetStreamVolume(40);
    sound.SetStreamTargetVolume(40);
    {
        QueuedConnection queued;
        CGameMode mode(queued.connection);
        // With the flag already 0, Run has nothing to loop for and goes on to its ending, the part
        // under test.
        mode.m_isRunning = 0;
        mode.Run();
    }
    // The fade goes on after Run has returned and without help from this thread, so the volume is
    // polled until it reaches 0 or ten seconds have passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sound.GetStreamVolume() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(sound.GetStreamVolume(), 0);
    EXPECT_EQ(sound.GetStreamTargetVolume(), 40);
    CSoundMgr::DestroyInstance();
}

TEST(CGameMode, WorldAndMapName) {
    CTalConnection connection;
    CGameMode mode(connection);
    EXPECT_EQ(mode.world, nullptr);
    mode.mapName = "frost.rsw";
    EXPECT_EQ(mode.GetMapName(), "frost.rsw");
}

// Leaving the map keeps the small party windows of the player's own
// character; a replay's character is someone else's.
TEST(CGameMode, ExitSavesTheSmallPartyWindowsOfTheOwnCharacter) {
    tal::test::TempDir dir(true);
    // This file is there to bring the savedata folder into being, where Exit puts its own file.
    dir.Write("savedata/keep", "");
    tal::LoginSession& session = tal::GetLoginSession();
    const tal::LoginSession saved = session;
    session.charId = 11;
    GetGameState().SetCharName("Ressa Vale");
    GetGameState().ClearKeyValues();
    GetGameState().AddKeyValue(5, 1);
    // The replay pass has to come first: a file written by the pass for the own character would
    // still be there and spoil the check that a replay writes none.
    for (const int32_t replaying : {1, 0}) {
        g_replayPlaying = replaying;
        QueuedConnection queued;
        CGameMode mode(queued.connection);
        mode.Exit();
        EXPECT_EQ(std::filesystem::exists(dir.Path() + "/savedata/MiniPartyInfo.lua"), replaying == 0) << replaying;
    }
    EXPECT_EQ(dir.Read("savedata/MiniPartyInfo.lua"), "{Ressa Vale,1,5,1}\n");
    GetGameState().ClearKeyValues();
    session = saved;
}

TEST(GetGameMode, NullUnlessTheGameModeIsCurrent) {
    EXPECT_EQ(GetGameMode(), nullptr);
    CTalConnection connection;
    CGameMode mode(connection);
    // SetGameMode stores the bare pointer and the mode is a local, so it is cleared again before
    // the mode goes out of scope.
    SetGameMode(&mode);
    EXPECT_EQ(GetGameMode(), &mode);
    SetGameMode(nullptr);
    EXPECT_EQ(GetGameMode(), nullptr);
}

}  // namespace
