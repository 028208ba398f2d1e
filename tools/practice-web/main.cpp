// practice-web: the practice web service for the client's web works.
//   practice-web --data DIR --tokens DIR [--port-file FILE] [--port N]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "PracticeWeb.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    tal::practiceweb::Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--data") options.dataDir = argv[i + 1];
        else if (flag == "--tokens") options.tokenDir = argv[i + 1];
        else if (flag == "--port-file") options.portFile = argv[i + 1];
        else if (flag == "--port") options.port = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "practice-web: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (options.dataDir.empty() || options.tokenDir.empty()) {
        std::fprintf(stderr, "usage: practice-web --data DIR --tokens DIR [--port-file FILE] [--port N]\n");
        return 2;
    }
    tal::practiceweb::PracticeWeb web(options);
    tal::practiceweb::AddAllRoutes(web);
    if (web.Start() == 0) {
        std::fprintf(stderr, "practice-web: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("practice-web: listening on %s\n", web.BaseUrl().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) pause();
    web.Stop();
    return 0;
}
