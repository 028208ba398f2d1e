// resinfo: loads resources through the archive set and the resource manager
// exactly as the client does and prints one line of facts per name.
//   resinfo [--archive A.dvx]... [--data DIR] NAME...
// Archives are added in the order given, so the last one is searched first.
// DIR is the client's working folder (the one that holds "data").
#include "3dlib/C3dModelRes.h"
#include "foundation/UserNotice.h"
#include "resource/CFileMgr.h"
#include "resource/CResMgr.h"
#include "resource/ResourceFacts.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::vector<std::string> archives, names;
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--archive") && i + 1 < argc) archives.push_back(fs::absolute(argv[++i]).string());
        else if (!std::strcmp(argv[i], "--data") && i + 1 < argc) dataDir = argv[++i];
        else names.push_back(argv[i]);
    }
    if (names.empty()) {
        std::fprintf(stderr, "usage: resinfo [--archive A.dvx]... [--data DIR] NAME...\n");
        return 2;
    }
    tal::SetErrorMsgHandler([](const std::string& text, int) {
        std::fprintf(stderr, "  error: %s\n", text.c_str());
        return 1;
    });
    tal::SetChatLineHandler([](const std::string& text, uint32_t) { std::fprintf(stderr, "  %s\n", text.c_str()); });
    if (!dataDir.empty()) {
        std::error_code ec;
        fs::current_path(dataDir, ec);
        if (ec) {
            std::fprintf(stderr, "resinfo: %s: %s\n", dataDir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    int status = 0;
    for (const std::string& a : archives) {
        if (!CFileMgr::GetInstance().AddArchive(a)) {
            std::fprintf(stderr, "resinfo: %s: not a usable archive\n", a.c_str());
            status = 1;
        }
    }
    CResMgr& mgr = CResMgr::GetInstance();
    tal::Register3dResourceTypes();
    mgr.LoadNameTable();
    for (const std::string& name : names) {
        CRes* res = mgr.Get(name.c_str());
        if (!res) {
            std::printf("%s: failed to load\n", name.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: %s\n", name.c_str(), tal::DescribeResource(*res).c_str());
    }
    mgr.UnloadAll();
    return status;
}
