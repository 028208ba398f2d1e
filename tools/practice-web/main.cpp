// practice-web: the practice web service for the client's web works.
//   practice-web --data DIR --tokens DIR [--port-file FILE] [--port N] [--script FILE]
// Serves 127.0.0.1 only; port 0 (the default) takes a free one, written
// whole to the port file once listening. A script file (JSON: path ->
// {status, body, contentType, noAnswer}) fixes the answers of its paths.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <malloc.h>
#include <unistd.h>

#include "PracticeWeb.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv) {
    // Request bodies are freed by the worker threads that read them: mapped
    // on their own, they go back to the system at once instead of staying
    // in each thread's heap.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    tal::practiceweb::Options options;
    options.recordRequests = false;  // nobody reads them here
    std::string scriptFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--data") options.dataDir = argv[i + 1];
        else if (flag == "--tokens") options.tokenDir = argv[i + 1];
        else if (flag == "--port-file") options.portFile = argv[i + 1];
        else if (flag == "--port") options.port = std::atoi(argv[i + 1]);
        else if (flag == "--script") scriptFile = argv[i + 1];
        else {
            std::fprintf(stderr, "practice-web: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (argc % 2 == 0 || options.dataDir.empty() || options.tokenDir.empty() || options.port < 0 ||
        options.port > 65535) {
        std::fprintf(stderr,
                     "usage: practice-web --data DIR --tokens DIR [--port-file FILE] [--port N] [--script FILE]\n");
        return 2;
    }
    tal::practiceweb::PracticeWeb web(options);
    tal::practiceweb::AddAllRoutes(web);
    if (!scriptFile.empty()) {
        std::string error;
        if (!web.LoadScripts(scriptFile, error)) {
            std::fprintf(stderr, "practice-web: %s: %s\n", scriptFile.c_str(), error.c_str());
            return 2;
        }
    }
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
