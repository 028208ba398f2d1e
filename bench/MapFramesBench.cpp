// The game mode standing on the sample map, headless on the software GL
// driver, against the practice server on a thread of its own: frames drawn a
// second and the CPU of the main thread (and of the whole process without the
// server) over a stretch of the game mode's own loop. The baseline in the
// same run is the same loop with presents that do not wait, as the mode drew
// before its presents were paced. Usage: bench_map_frames [seconds, default 10].
#include "FrameLoop.h"
#include "GlLoop.h"
#include "PracticeServer.h"
#include "SampleData.h"
#include "3dlib/C3dModelRes.h"
#include "3dlib/CDisplayDevice.h"
#include "3dlib/CTexMgr.h"
#include "3dlib/renderer/CRenderer.h"
#include "app/ClientInfo.h"
#include "app/ShellHosts.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/login/CLoginMode.h"
#include "mode/login/LoginSession.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "platform/FramePacer.h"
#include "resource/CResMgr.h"
#include "script/CChampionMonsterMgr.h"
#include "script/CTownInfoMgr.h"
#include "support/TempDir.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The thread clock counts only the thread that calls this, so each thread has to read its own. The
// process clock covers all threads, the server's included.
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs frames until `done` holds; false after 20 s.
bool FramesUntil(const std::function<void()>& frame, const std::function<bool()>& done) {
    return tal::bench::FramesUntil(frame, done, 20);
}

int Fail(const char* what) { return tal::bench::Fail("map frames", what); }

// Each value is divided by the wall time of the stretch. A CPU value of 0.15 prints as 15%, and
// clientCpu can pass 1 when several threads are busy.
struct Stretch {
    double framesPerSecond = 0;
    double mainCpu = 0;     // share of one core
    double clientCpu = 0;   // the process without the server thread, in cores
};

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0, which the next check turns away.
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (seconds <= 0) return Fail("the stretch must last some seconds");
    // Chooses OpenAL Soft's silent output, so no sound device is needed. The final 0 leaves a
    // value already set in the environment alone.
    setenv("ALSOFT_DRIVERS", "null", 0);
    tal::test::TempDir dir{true};
    const tal::tools::SampleDataSet set = tal::tools::BuildSampleData();
    for (const auto& [name, bytes] : set.archive) dir.Write(name, bytes);
    for (const auto& [name, bytes] : set.disk) dir.Write(name, bytes);
    tal::Register3dResourceTypes();
    GetClientInfo().serviceType = 0;
    GetClientInfo().serverType = 0;
    tal::InstallShellHosts();
    if (!CTownInfoMgr::CreateInstance() || !CChampionMonsterMgr::CreateInstance()) return Fail("no tables");
    CTownInfoMgr::GetInstance()->Init();
    CChampionMonsterMgr::GetInstance()->Init();
    GetGameState().Init();

    tal::platform::Window window;
    std::string error;
    CDisplayDevice& display = CDisplayDevice::GetInstance();
    if (!tal::bench::OpenBenchWindow(window, 800, 600, error) ||
        display.Init(&window, nullptr, CDisplayDevice::kBackBuffer) != 0)
        return Fail(("no off-screen display: " + error).c_str());
    std::unique_ptr<CRenderer> renderer(display.CheckPixelFormat(false));
    if (!renderer) return Fail("no renderer");
    g_renderer = renderer.get();
    // Borrowed from the device, not owned. The baseline swaps the object behind this pointer, so
    // without a pacer there is nothing to compare.
    tal::platform::FramePacer* pacer = display.device3D->Pacer();
    if (!pacer) return Fail("a device without presents");

    tal::practice::PracticeServer server;
    tal::practice::ServerOptions options;
    options.storePath = dir.Path() + "/accounts.txt";
    if (!server.Start(options, error)) return Fail(error.c_str());
    server.Store().AddAccount("wayfarer", "lantern7", 1);
    GetClientInfo().address = "127.0.0.1";
    GetClientInfo().port = std::to_string(server.Port());
    std::atomic<bool> serving{true};
    // The main thread cannot read the server thread's clock through CpuSeconds, so that thread
    // publishes its own total after each step. The figure lags by one step at most.
    std::atomic<double> serverCpu{0};
    std::thread serverThread([&] {
        while (serving) {
            server.Step(1);
            serverCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        }
    });
    CPacketIdSequence::CreateInstance();
    // Starts from an empty session; the login fills in the map name that game.Init takes from it.
    tal::GetLoginSession() = {};
    CTalConnection connection;

    int status = 0;
    {
        CLoginMode login(connection);
        login.Init("");
        auto loginFrame = [&] { login.OnUpdate(); };
        std::string password = "lantern7";
        if (!login.RequestLogin("wayfarer", password)) return Fail("login refused");
        if (!FramesUntil(loginFrame, [&] { return login.m_subState == CLoginMode::kServerList; }))
            return Fail("no server list");
        login.SelectServer(0);
        if (!FramesUntil(loginFrame, [&] { return login.m_subState == CLoginMode::kCharSelect; }))
            return Fail("no character list");
        // The character select needs a record at index 0, so a first character is made when the
        // account has none.
        if (login.characterRecords.empty()) {
            login.MakeCharacter({"Ressa Vale", {5, 5, 5, 5, 5, 5}, 0, 2, 3});
            if (!FramesUntil(loginFrame, [&] { return login.characterRecords.size() == 1; }))
                return Fail("no character made");
        }
        if (!login.SelectCharacter(0)) return Fail("character not chosen");
        if (!FramesUntil(loginFrame, [&] { return login.m_subState == CLoginMode::kHandOver; }))
            return Fail(login.message.c_str());
        // The login mode leaves before the game mode takes over the same connection.
        login.Exit();

        CGameMode game(connection);
        game.Init(tal::GetLoginSession().mapName.c_str());
        const auto frame = [&] { game.OnUpdate(); };
        // Being let onto the map is not enough: more than 60 frames must have been drawn, so the
        // loop is known to be running before anything is measured.
        if (!FramesUntil(frame, [&] { return game.IsMapEntered() && game.FramesDrawn() > 60; })) {
            // The mode exits here, and the server and display are then taken down by the common
            // code at the end.
            game.Exit();
            status = Fail("no frames on the map");
        } else {
            // Runs the game's frames for the chosen time and returns the differences between the
            // counters before and after. Both stretches go through it, so they are measured alike.
            // It must run on the main thread, whose CPU clock it reads.
            const auto stretch = [&] {
                const uint32_t framesBefore = game.FramesDrawn();
                const double mainBefore = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                // The server's total is taken beside the process total, so its share of the same
                // stretch can be subtracted.
                const double processBefore = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), serverBefore = serverCpu;
                const Clock::time_point start = Clock::now();
                // Fractional seconds do not convert to the clock's whole ticks by themselves,
                // hence the cast.
                const Clock::time_point until =
                    start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
                while (Clock::now() < until && game.IsMapEntered()) frame();
                // Measured again after the loop, because the last frame may run past the end and
                // leaving the map ends it early. 600 frames in 10.01 s are 59.9 a second, not 60.
                const double wall = std::chrono::duration<double>(Clock::now() - start).count();
                Stretch s;
                s.framesPerSecond = (game.FramesDrawn() - framesBefore) / wall;
                s.mainCpu = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore) / wall;
                const double server = serverCpu - serverBefore;
                // With 3.0 s of process time, 0.5 s of it the server's, over 10 s of wall time,
                // the client used 0.25 of a core.
                s.clientCpu = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore - server) / wall;
                return s;
            };
            // The map's first seconds load sprites and far models: not counted.
            const Clock::time_point settled = Clock::now() + std::chrono::seconds(3);
            while (Clock::now() < settled && game.IsMapEntered()) frame();
            // The baseline first, so that whatever the map still loads late
            // burdens it rather than the paced stretch: the same frames with
            // presents that never wait.
            const tal::platform::FramePacer built = *pacer;
            *pacer = tal::platform::FramePacer(nullptr, [](uint64_t) {});
            // Runs with a pacer whose wait does nothing. The copy in `built` goes back straight
            // afterwards, so the next stretch is paced as the device set it up.
            const Stretch unpaced = stretch();
            *pacer = built;
            const Stretch paced = stretch();
            // Read after the device's own pacer is back and has run a stretch; asked earlier, the
            // answers would describe the baseline's pacer.
            const int refresh = pacer->RefreshRate();
            const bool pacing = pacer->Pacing();
            // Leaving the map ends a stretch early. The figures are still printed, but the exit
            // status reports the failure.
            if (!game.IsMapEntered()) status = Fail("the map was left");
            game.Exit();
            const char* how = pacing ? "the pacer waits" : "the pacer does not: the swap waits or frames are slower";
            std::printf("game mode on the sample map, %.0f s a stretch, display refresh %d/s (%s):\n", seconds,
                        refresh, how);
            std::printf("  paced:    %6.1f frames/s, main thread %5.1f%% of a core, client %5.1f%% of a core\n",
                        paced.framesPerSecond, 100 * paced.mainCpu, 100 * paced.clientCpu);
            std::printf("  unpaced:  %6.1f frames/s, main thread %5.1f%% of a core, client %5.1f%% of a core\n",
                        unpaced.framesPerSecond, 100 * unpaced.mainCpu, 100 * unpaced.clientCpu);
            // A frame ratio of 0.25 means the paced loop drew a quarter of the frames; the CPU
            // ratio shows how much of the main thread's work went with them.
            std::printf("  paced / unpaced: frames %.2f, main thread CPU %.2f\n",
                        paced.framesPerSecond / unpaced.framesPerSecond, paced.mainCpu / unpaced.mainCpu);
            // Half a frame is allowed for rounding at the ends of a stretch: at 60/s, 60.4 is met
            // and 60.6 is missed. A missed target is only printed; the exit status stays as it
            // was.
            std::printf("  targets: frames <= %d/s: %s; main thread < 15%%: %s\n", refresh,
                        paced.framesPerSecond <= refresh + 0.5 ? "met" : "MISSED",
                        paced.mainCpu < 0.15 ? "met" : "MISSED");
        }
    }
    // Both modes are gone by now, as their block has closed. The thread is joined before Stop, so
    // the server is not stopped in the middle of a step.
    serving = false;
    serverThread.join();
    server.Stop();
    CPacketIdSequence::DestroyInstance();
    CResMgr::GetInstance().UnloadAll();
    // The global is cleared before the renderer goes, and release() leaves its destruction to the
    // display alone.
    g_renderer = nullptr;
    display.DestroyRenderer(renderer.release());
    CTexMgr::GetInstance().UnloadAll();
    display.Release();
    window.Destroy();
    // Taken down in the reverse order of their creation, with the shell hosts, installed before
    // both, going last.
    CChampionMonsterMgr::DestroyInstance();
    CTownInfoMgr::DestroyInstance();
    tal::UninstallShellHosts();
    return status;
}
