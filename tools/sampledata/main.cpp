// sampletool: writes the sample data set a player starts the client on.
//   sampletool ARCHIVE_FOLDER CLIENT_FOLDER
// The archive's files (data/...) go below ARCHIVE_FOLDER, to be packed with
// dvxtool; the files the client reads from its own folder (System/...) go
// below CLIENT_FOLDER.
#include "SampleData.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sampletool ARCHIVE_FOLDER CLIENT_FOLDER\n");
        return 2;
    }
    std::string error;
    if (!tal::tools::WriteSampleData(argv[1], argv[2], error)) {
        std::fprintf(stderr, "sampletool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
