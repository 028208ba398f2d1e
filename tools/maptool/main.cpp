// maptool: writes the sample map that tests and the sample data use.
//   maptool sample FOLDER   files go below FOLDER/data/
#include "SampleMap.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "sample") != 0) {
        std::fprintf(stderr, "usage: maptool sample FOLDER\n");
        return 2;
    }
    std::string error;
    if (!tal::tools::WriteSampleMap(argv[2], error)) {
        std::fprintf(stderr, "maptool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
