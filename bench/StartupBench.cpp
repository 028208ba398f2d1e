// Start-up to the first presented frame: the whole start-up of the client
// (archive, configuration, tables, window, display, managers) on the data in
// the folder given (default: the working folder), headless when no display
// is set. Prints the time in milliseconds; run it in build/sample after
// ./run.sh has made the sample data.
#include "app/CEmptyMode.h"
#include "app/CModeMgr.h"
#include "app/WinMain.h"
#include "platform/MessageBox.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::chrono::steady_clock::time_point g_start;
double g_firstFrameMs = -1;

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && chdir(argv[1]) != 0) {
        std::fprintf(stderr, "cannot enter %s\n", argv[1]);
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    tal::platform::SetMessageBoxHandler([](const std::string& caption, const std::string& text, int) {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        return 1;
    });
    CEmptyMode::SetPresentHook([](CEmptyMode&) {
        if (g_firstFrameMs < 0)
            g_firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
        SetQuitFlag();
    });
    g_start = std::chrono::steady_clock::now();
    const int status = WinMain("1tal1");
    const double totalMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_start).count();
    std::printf("start-up to the first presented frame: %.1f ms (whole run with shut-down %.1f ms, exit %d)\n",
                g_firstFrameMs, totalMs, status);
    return status;
}
