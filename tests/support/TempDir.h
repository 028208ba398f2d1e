#pragma once
// A fresh folder under the system temp folder, removed with everything in it
// when the object goes away. With enter = true the process works inside it
// until then (each test runs in its own process under ctest).
#include <cstdint>
#include <string>
#include <vector>

namespace tal::test {

class TempDir {
public:
    explicit TempDir(bool enter = false);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Writes a file (folders created) relative to the temp folder; '/' separators.
    void Write(const std::string& relative, const std::string& bytes) const;
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    std::string Read(const std::string& relative) const;

private:
    std::string path_;
    std::string previous_;
};

}  // namespace tal::test
