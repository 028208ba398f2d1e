#pragma once
// Reads the entries of a ".zip" file (the interface skins arrive as zips).
// The names are the archive's bytes as stored; deciding where an entry may
// be written is the caller's business.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tal {

class ZipReader {
public:
    struct Entry {
        std::string name;
        uint64_t size = 0;  // as the archive states it
        bool directory = false;
        bool link = false;  // a symbolic link stored by a Unix packer
    };

    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // diskPath: a path of the file system (not a game path).
    bool Open(const std::string& diskPath);
    void Close();
    const std::vector<Entry>& Entries() const { return entries_; }
    // The entry's bytes; false when it cannot be read or holds more than maxBytes.
    bool Read(size_t index, uint64_t maxBytes, std::vector<uint8_t>& out);

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
    std::vector<Entry> entries_;
};

}  // namespace tal
