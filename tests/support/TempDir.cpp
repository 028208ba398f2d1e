#include "support/TempDir.h"


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tal::test {

TempDir::TempDir(bool enter) {
    std::string pattern = (fs::temp_directory_path() / "talvenor-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
    if (enter) {
        previous_ = fs::current_path().string();
        fs::current_path(path_);
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!previous_.empty()) fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
}

namespace {

void WriteFile(const fs::path& p, const char* bytes, size_t size) {
    fs::create_directories(p.parent_path());
    // A new file rather than a truncated one: ext4 writes a file truncated
    // and rewritten out to disk at close, and the tables of damaged files
    // rewrite one name thousands of times.
    std::error_code ec;
    fs::remove(p, ec);
    std::ofstream out(p, std::ios::binary);
    out.write(bytes, static_cast<std::streamsize>(size));
}

}  // namespace

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
    WriteFile(fs::path(path_) / relative, bytes.data(), bytes.size());
}

// Written from the vector's own storage: a copy into a string went byte by
// byte through unoptimised iterators, most of a sample-data set-up's time.
void TempDir::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    WriteFile(fs::path(path_) / relative, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace tal::test
