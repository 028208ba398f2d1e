// Login to the first frame drawn on the map, headless, against the practice
// server on a thread of its own: the account and character stages, the
// hand-over, the map server's connect, the map login the connection holds
// back for one second after it, the server's accept, loading the map and the
// first frame the game mode draws (GL on an off-screen window). Both modes
// run their own frames, as the client does. Prints every stage in
// milliseconds, the held second apart from the client's and server's work.
#include "FrameLoop.h"
#include "GlLoop.h"
#include "PracticeServer.h"
#include "SampleMap.h"
#include "3dlib/C3dModelRes.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "app/ClientInfo.h"
#include "mode/game/CGameMode.h"
#include "mode/login/CLoginMode.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "resource/CResMgr.h"
#include "support/TempDir.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Converting to a double count keeps fractions of a millisecond, so 1,500 microseconds give 1.5.
double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Written by the frame hook on the main thread. The time means something only once g_drawnOnMap is
// true.
Clock::time_point g_firstFrame;
bool g_drawnOnMap = false;

// Runs frames until `done` holds; false after 10 s.
bool FramesUntil(const std::function<void()>& frame, const std::function<bool()>& done) {
    return tal::bench::FramesUntil(frame, done, 10);
}

// Prints the reason and gives the exit status, so main can return it directly or keep it in
// `status` until the teardown has run.
int Fail(const char* what) { return tal::bench::Fail("login to map", what); }

}  // namespace

int main() {
    tal::test::TempDir dir{true};
    for (const auto& [name, bytes] : tal::tools::BuildSampleMap()) dir.Write("data/" + name, bytes);
    tal::Register3dResourceTypes();

    tal::platform::Window window;
    std::string error;
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    if (!tal::bench::OpenBenchWindow(window, 800, 600, error) ||
        display.Init(&window, nullptr, CDisplayDevice::kBackBuffer) != 0)
        return Fail(("no off-screen display: " + error).c_str());
    // Owns the renderer until the teardown hands it to the display; g_renderer only borrows it.
    std::unique_ptr<CRenderer> renderer(display.CheckPixelFormat(false));
    if (!renderer) return Fail("no renderer");
    g_renderer = renderer.get();

    tal::practice::PracticeServer server;
    tal::practice::ServerOptions options;
    // The account store lies in the temporary folder, so the run works on its own accounts.
    options.storePath = dir.Path() + "/accounts.txt";
    if (!server.Start(options, error)) return Fail(error.c_str());
    server.Store().AddAccount("wayfarer", "lantern7", 1);
    // The server's share of the account stage: its password check.
    const Clock::time_point checkStart = Clock::now();
    // A separate call, timed before the server thread starts, so nothing else uses the store
    // meanwhile. The result is printed as a share of the account stage and is not subtracted from
    // it.
    server.Store().CheckLogin("wayfarer", "lantern7");
    const double passwordCheck = Ms(checkStart, Clock::now());
    GetClientInfo().address = "127.0.0.1";
    GetClientInfo().port = std::to_string(server.Port());
    // Atomic because the main thread clears it while the server thread reads it.
    std::atomic<bool> serving{true};
    std::thread serverThread([&] {
        while (serving) server.Step(1);
    });
    CPacketIdSequence::CreateInstance();
    tal::GetLoginSession() = {};
    // Both modes work over this one connection. It is declared outside their block, so it outlives
    // them.
    CTalConnection connection;

    int status = 0;
    {
        CLoginMode login(connection);
        login.Init("");
        auto loginFrame = [&] { login.OnUpdate(); };
        // Taken after Init, so setting up the login mode is not counted.
        const Clock::time_point start = Clock::now();
        std::string password = "lantern7";
        if (!login.RequestLogin("wayfarer", password)) return Fail("login refused");
        if (!FramesUntil(loginFrame, [&] { return login.m_subState == CLoginMode::kServerList; }))
            return Fail("no server list");
        login.SelectServer(0);
        if (!FramesUntil(loginFrame, [&] { return login.m_subState == CLoginMode::kCharSelect; }))
            return Fail("no character list");
        Clock::time_point listed = Clock::now();
        // A returning player has a character; making the first is not timed.
        double making = 0;
        if (login.characterRecords.empty()) {
            login.MakeCharacter({"Ressa Vale", {5, 5, 5, 5, 5, 5}, 0, 2, 3});
            if (!FramesUntil(loginFrame, [&] { return login.characterRecords.size() == 1; }))
                return Fail("no character made");
            // If the list came after 300 ms and the making took 50, `listed` moves to 350 and
            // `making` is 50, so the first stage still prints 300. Moving `listed` also keeps the
            // making out of the next stage.
            making = Ms(listed, Clock::now());
            listed = Clock::now();
        }
        if (!login.SelectCharacter(0)) return Fail("character not chosen");
        if (!FramesUntil(loginFrame, [&] { return login.m_subState == CLoginMode::kHandOver; }))
            return Fail(login.message.c_str());
        // Taken before login.Exit, so leaving the login mode counts towards the map server
        // connect.
        const Clock::time_point chosen = Clock::now();
        login.Exit();

        CGameMode game(connection);
        // The hook is static and must be set before the first game frame. Calls without a world,
        // and calls after the first one with a world, change nothing, so the earliest time stays.
        CGameMode::SetFrameHook([](CGameMode& mode) {
            if (g_drawnOnMap || !mode.world) return;
            g_drawnOnMap = true;
            g_firstFrame = Clock::now();
        });
        // The map name comes from the login session, which was cleared before the login, so this
        // must follow the hand-over.
        game.Init(tal::GetLoginSession().mapName.c_str());
        const Clock::time_point connected = Clock::now();
        Clock::time_point loginSent{}, acceptFrame{};
        // Lives outside the lambda's body, so a stage can be dated to the start of the frame that
        // finished it.
        Clock::time_point frameStart{};
        auto gameFrame = [&] {
            frameStart = Clock::now();
            game.OnUpdate();
            // Marks the end of the first frame that leaves the send queue empty, so the time is
            // exact to one frame. It rests on the held login already waiting in that queue.
            if (loginSent == Clock::time_point{} && connection.GetSendQueue().Size() == 0) loginSent = Clock::now();
            // Uses the start of the frame rather than the present time: the same frame goes on to
            // load the map, and the last printed stage has to include that work.
            if (acceptFrame == Clock::time_point{} && game.IsMapEntered()) acceptFrame = frameStart;
        };
        if (!FramesUntil(gameFrame, [&] { return g_drawnOnMap; })) {
            // Sets the status instead of returning, so the hook, the game mode and the server
            // thread are still wound up below.
            status = Fail("no frame on the map");
        } else {
            // With 1,500 ms from start to first frame, 50 of them for making a character, the
            // total is 1,450; a hold of 1,000 leaves 450 ms of own work.
            const double total = Ms(start, g_firstFrame) - making;
            const double hold = CGameMode::kMapLoginDelayMs;
            std::printf("login to the first frame on the map: %.1f ms = %.0f ms required hold + %.1f ms own work\n",
                        total, hold, total - hold);
            std::printf("  account and character stages to the character list: %6.1f ms (the server's password\n"
                        "                                                                 check alone: %.1f ms)\n",
                        Ms(start, listed) - making, passwordCheck);
            std::printf("  character chosen, map server named:                  %6.1f ms\n", Ms(listed, chosen));
            std::printf("  map server connect:                                  %6.1f ms\n", Ms(chosen, connected));
            std::printf("  map login held after the connect:                    %6.1f ms (%.0f required, the rest\n"
                        "                                                                 is the frame it waits in)\n",
                        Ms(connected, loginSent), hold);
            std::printf("  login sent to the frame that takes the accept:       %6.1f ms\n", Ms(loginSent, acceptFrame));
            std::printf("  that frame: the accept, the map load, the first draw: %5.1f ms\n", Ms(acceptFrame, g_firstFrame));
        }
        // The hook belongs to the class, not to this object, so it would otherwise stay set after
        // the mode is gone.
        CGameMode::SetFrameHook(nullptr);
        game.Exit();
    }
    // The order matters: clear the flag, wait for the thread to leave its loop, and only then stop
    // the server, so Step and Stop never run at the same time.
    serving = false;
    serverThread.join();
    server.Stop();
    CPacketIdSequence::DestroyInstance();
    CResMgr::GetInstance().UnloadAll();
    // Cleared before the renderer is destroyed, so the global never points at a dead object.
    g_renderer = nullptr;
    // release() gives up ownership, so the unique_ptr does not delete the renderer a second time.
    // The display itself is released only after this.
    display.DestroyRenderer(renderer.release());
    CTexMgr::GetInstance().UnloadAll();
    display.Release();
    window.Destroy();
    return status;
}
