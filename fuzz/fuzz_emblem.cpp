// Feeds each input to the emblem reader as an emblem cache file on a memory
// file system. Packed inputs rarely survive mutation (the stream checksum),
// so an input whose first byte is odd is packed here first and the reader
// behind the unpacking gets fuzzed too.
#include "FuzzQuiet.h"
#include "platform/Clock.h"
#include "resource/CEmblemRes.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

uint32_t g_now = 0;
uint32_t SteppingClock() { return g_now += 1000; }
uint64_t g_count = 0;

// The reader finds its files below the working folder, so the run moves to a
// folder of its own; paths given on the command line are made absolute first.
void AbsoluteArguments(int argc, char** argv) {
    static std::vector<std::string> kept;
    kept.reserve(static_cast<size_t>(argc));
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string prefix;
        for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="})
            if (arg.rfind(flag, 0) == 0) prefix = flag;
        if (prefix.empty() && arg[0] == '-') continue;
        const std::string path = arg.substr(prefix.size());
        if (path.empty() || fs::path(path).is_absolute()) continue;
        // A prefix keeps its trailing separator.
        std::string absolute = fs::absolute(path).string();
        if (path.back() == '/' && absolute.back() != '/') absolute += '/';
        kept.push_back(prefix + absolute);
        argv[i] = kept.back().data();
    }
}

// Every input adds its name to the bad-name set for good, which the per-input
// leak check takes for a leak (and runs a slow scan for); leaks are still
// reported when the run ends.
void NoPerInputLeakCheck(int* argc, char*** argv) {
    static std::vector<char*> args;
    static std::string flag = "-detect_leaks=0";
    for (int i = 1; i < *argc; ++i)
        if (std::string((*argv)[i]).rfind("-detect_leaks=", 0) == 0) return;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, flag.data());
    args.push_back(nullptr);
    *argv = args.data();
    *argc += 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AbsoluteArguments(*argc, *argv);
    NoPerInputLeakCheck(argc, argv);
    tal::fuzz::Quiet();
    tal::platform::SetClockSource(SteppingClock);
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("tal_fuzz_emblem_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "_tmpEmblem");
    fs::current_path(dir);
    std::atexit([] {
        std::error_code ec;
        const fs::path here = fs::current_path(ec);
        fs::current_path(here.parent_path(), ec);
        fs::remove_all(here, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    if (size > 0 && (data[0] & 1)) {
        uLongf packedSize = compressBound(static_cast<uLong>(size - 1));
        file.resize(packedSize);
        if (compress(file.data(), &packedSize, data + 1, static_cast<uLong>(size - 1)) != Z_OK) return 0;
        file.resize(packedSize);
    }
    // A name marked bad is never read again, so every input gets its own.
    const std::string name = "e" + std::to_string(g_count++) + ".ebm";
    {
        std::ofstream out("_tmpEmblem/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    CEmblemRes emblem;
    const std::string path = "..\\_tmpEmblem\\" + name;
    if (emblem.Load(path.c_str())) {
        if (emblem.image.width != CEmblemRes::kSide || emblem.image.height != CEmblemRes::kSide) __builtin_trap();
        for (size_t i = 0; i <= emblem.image.frames.size(); ++i) emblem.Update();
    }
    emblem.Reset();
    std::error_code ec;
    fs::remove("_tmpEmblem/" + name, ec);
    return 0;
}
