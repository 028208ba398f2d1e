// dvxtool: writes, lists and reads resource archives.
//   dvxtool pack OUT.dvx DIR [--version HEX] [--flags HEX] [--codepage N]
//   dvxtool list A.dvx
//   dvxtool cat A.dvx NAME
// Names are stored relative to DIR with backslashes, in the code page given
// (949 by default); list and cat speak UTF-8 on the terminal.
#include "DvxWriter.h"

#include "platform/CodePage.h"
#include "resource/CMemMapFile.h"
#include "resource/CVPak.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Exit code 2 marks a wrong command line; Fail returns 1 for errors met while working.
int Usage() {
    std::fprintf(stderr,
                 "usage: dvxtool pack OUT.dvx DIR [--version HEX] [--flags HEX] [--codepage N]\n"
                 "       dvxtool list A.dvx\n"
                 "       dvxtool cat A.dvx NAME\n");
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "dvxtool: %s\n", message.c_str());
    return 1;
}

// The caller owns both objects, as pak is opened on a pointer to file. List and Cat declare file
// first, so it is destroyed after pak.
bool OpenArchive(const std::string& path, CMemMapFile& file, CVPak& pak, std::string& error) {
    if (!file.Open(path)) {
        error = path + ": cannot be opened";
        return false;
    }
    if (!pak.Open(&file)) {
        error = path + ": " + pak.LastError();
        return false;
    }
    return true;
}

int Pack(int argc, char** argv) {
    if (argc < 4) return Usage();
    std::string out = argv[2];
    fs::path dir = argv[3];
    uint32_t version = 0x200;
    int flags = 0x01;
    int codePage = 949;
    // Options are read as name and value pairs. A value that is not a number makes stoul or stoi
    // throw, which main turns into a failure message.
    for (int i = 4; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--version")) version = static_cast<uint32_t>(std::stoul(argv[i + 1], nullptr, 16));
        else if (!std::strcmp(argv[i], "--flags")) flags = std::stoi(argv[i + 1], nullptr, 16);
        else if (!std::strcmp(argv[i], "--codepage")) codePage = std::stoi(argv[i + 1]);
        else return Usage();
    }
    // Checked while still an int: the later cast to uint8_t would turn 0x101 into 1.
    if (flags < 0 || flags > 0x07) return Fail("flags must lie between 0 and 7");
    if ((version & 0xFF00) != 0x200 && !(version >= 0x100 && version <= 0x103))
        return Fail("version must be 0x100-0x103 or 0x200-0x2FF");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Fail(dir.string() + ": not a folder");

    std::vector<fs::path> files;
    // The error_code overloads report trouble through ec instead of throwing. An error ends the
    // walk, and the check after the loop keeps a partly read folder from being packed.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) files.push_back(it->path());
    }
    if (ec) return Fail(dir.string() + ": " + ec.message());
    // Directory iteration has no set order. Sorting keeps the entry order stable between runs,
    // which matters for 0x101 and later 0x1xx tables, whose name keys depend on the position.
    std::sort(files.begin(), files.end());

    std::vector<tal::tools::DvxEntry> entries;
    for (const fs::path& p : files) {
        // DIR itself is not part of the name: DIR/data/a.spr is stored as data\a.spr.
        std::string name = fs::relative(p, dir).generic_string();
        std::replace(name.begin(), name.end(), '/', '\\');
        tal::tools::DvxEntry e;
        e.name = tal::platform::FromUtf8(codePage, name);
        // The limit counts bytes after conversion to the code page, so 251 bytes is the longest
        // name accepted.
        if (e.name.size() >= 252) return Fail(name + ": name of 252 bytes or more cannot be stored");
        std::ifstream in(p, std::ios::binary);
        e.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that could not be opened has its fail bit set without end of file, and stops the
        // run before anything is written.
        if (!in.good() && !in.eof()) return Fail(p.string() + ": cannot be read");
        e.flags = static_cast<uint8_t>(flags);
        entries.push_back(std::move(e));
    }
    std::string error;
    // The output is created after all inputs have been read, so a failure above leaves an existing
    // archive untouched.
    if (!tal::tools::WriteDvx(out, entries, version, error)) return Fail(error);
    std::printf("%zu entries written to %s\n", entries.size(), out.c_str());
    return 0;
}

int List(int argc, char** argv) {
    if (argc != 3) return Usage();
    CMemMapFile file;
    CVPak pak;
    std::string error;
    if (!OpenArchive(argv[2], file, pak, error)) return Fail(error);
    std::vector<std::string> names;
    for (const VPakEntry& e : pak.Entries()) names.push_back(tal::platform::ToUtf8(949, e.name.text));
    // Sorted after conversion, so the order is that of the UTF-8 bytes and not of the archive's
    // table.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) std::printf("%s\n", n.c_str());
    return 0;
}

int Cat(int argc, char** argv) {
    if (argc != 4) return Usage();
    CMemMapFile file;
    CVPak pak;
    std::string error;
    if (!OpenArchive(argv[2], file, pak, error)) return Fail(error);
    HashedName key;
    // Uses the same code page as List, so a name can be copied from its output.
    if (!key.Set(tal::platform::FromUtf8(949, argv[3]))) return Fail(std::string(argv[3]) + ": name too long");
    VPakEntry entry;
    if (!pak.FindEntry(key, &entry)) return Fail(std::string(argv[3]) + ": no such entry");
    // Eight bytes more than the entry are allocated, which also gives an empty entry a real
    // buffer. The size is widened before the addition, and the spare bytes are not output.
    std::vector<uint8_t> bytes(static_cast<size_t>(entry.realSize) + 8);
    if (!pak.ReadEntry(entry, bytes.data())) return Fail(std::string(argv[2]) + ": " + pak.LastError());
    // fwrite may just fill a buffer, so the flush is what reveals a full disk or closed pipe. An
    // empty entry passes, as 0 equals 0.
    if (std::fwrite(bytes.data(), 1, entry.realSize, stdout) != entry.realSize || std::fflush(stdout) != 0)
        return Fail("cannot write to standard output");
    return 0;
}

}  // namespace

// An unknown command falls through to the usage text. Exceptions from the commands, such as a bad
// number, become a message and exit code 1.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    try {
        if (command == "pack") return Pack(argc, argv);
        if (command == "list") return List(argc, argv);
        if (command == "cat") return Cat(argc, argv);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return Usage();
}
