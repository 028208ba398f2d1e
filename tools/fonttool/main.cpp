// fonttool: writes font fixtures.
//   fonttool eot [--obfuscate] IN.ttf OUT.eot
//       the embedded-font wrapper around a TrueType font (for example a free
//       one from fonts-dejavu-core), as the client's font folder holds them
#include "EotWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    int arg = 1;
    if (argc < 2 || std::strcmp(argv[arg++], "eot") != 0) {
        std::fprintf(stderr, "usage: fonttool eot [--obfuscate] IN.ttf OUT.eot\n");
        return 2;
    }
    tal::tools::EotOptions options;
    if (arg < argc && std::strcmp(argv[arg], "--obfuscate") == 0) {
        options.obfuscate = true;
        ++arg;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: fonttool eot [--obfuscate] IN.ttf OUT.eot\n");
        return 2;
    }
    std::ifstream in(argv[arg], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fonttool: cannot read %s\n", argv[arg]);
        return 1;
    }
    const std::vector<uint8_t> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const std::vector<uint8_t> eot = tal::tools::WriteEot(ttf, options, error);
    if (eot.empty()) {
        std::fprintf(stderr, "fonttool: %s: %s\n", argv[arg], error.c_str());
        return 1;
    }
    std::ofstream out(argv[arg + 1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(eot.data()), static_cast<std::streamsize>(eot.size()));
    if (!out) {
        std::fprintf(stderr, "fonttool: cannot write %s\n", argv[arg + 1]);
        return 1;
    }
    return 0;
}
