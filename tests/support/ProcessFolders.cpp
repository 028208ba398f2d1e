/*
 * Moves the process into a folder tree of its own and keeps the paths in one static struct that
 * all the functions here share. MakeProcessFolders fills it. Until then the paths are empty, and
 * removing, entering or emptying the folders does nothing.
 */
#include "support/ProcessFolders.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tal::test {
namespace {

struct Folders {
    std::string root;
    std::string config;
    std::string work;
    std::string start;
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

}  // namespace

void MakeProcessFolders() {
    Folders& f = TheFolders();
    f.start = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "talvenor-process-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in pattern, so pattern holds the new root
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        std::perror("talvenor tests: no folder of their own");
        std::exit(2);
    }
    f.root = pattern;
    f.config = f.root + "/config";
    const std::string tmp = f.root + "/tmp";
    f.work = f.root + "/work";
    for (const std::string& folder : {f.config, tmp, f.work}) fs::create_directory(folder);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", f.config.c_str(), 1);
    fs::current_path(f.work);
}

void RemoveProcessFolders() {
    Folders& f = TheFolders();
    if (f.root.empty()) return;
    std::error_code ec;
    // Step out of the tree before deleting it; with ec, a failure in either call does not throw.
    fs::current_path(f.start, ec);
    fs::remove_all(f.root, ec);
    // An empty root makes a second call return at once.
    f.root.clear();
}

void EnterProcessWorkFolder() {
    const std::string& work = TheFolders().work;
    std::error_code ec;
    if (!work.empty()) fs::current_path(work, ec);
}

const std::string& ProcessConfigHome() { return TheFolders().config; }

void EmptyProcessConfigHome() {
    const std::string& config = TheFolders().config;
    if (config.empty()) return;
    std::error_code ec;
    fs::remove_all(config, ec);
    fs::create_directory(config, ec);
}

const std::string& StartFolder() {
    Folders& f = TheFolders();
    // Without MakeProcessFolders, the folder current at the first call is kept.
    if (f.start.empty()) f.start = fs::current_path().string();
    return f.start;
}

}  // namespace tal::test
