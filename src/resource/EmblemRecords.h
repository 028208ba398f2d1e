#pragma once
// What the emblem reader needs of the guild manager: the server's emblem size
// and the emblem files that failed to read, by their file-name part. They sit
// at this layer because the reader uses them; the guild manager reads and
// writes them through its own operations.
#include <cstdint>
#include <set>
#include <string>

namespace tal {

class EmblemRecords {
public:
    static EmblemRecords& Get();

    // Whether the part of name after its last '\' is marked bad.
    bool IsBad(const std::string& name) const;
    void MarkBad(const std::string& name);

    // Bytes of one emblem as the server sends it.
    int32_t emblemSize = 51200;

private:
    std::set<std::string> bad_;
};

}  // namespace tal
