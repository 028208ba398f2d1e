#pragma once
// A name key: the djb2 hash and the text of a name lowered in 'A'..'Z' only.
// Keys archive tables and resource caches.
#include <cstdint>
#include <cstring>
#include <string>

struct HashedName {
    static constexpr size_t kTextSize = 252;

    uint32_t hash = 0;
    char text[kTextSize] = {};

    HashedName() = default;
    explicit HashedName(const std::string& name) { Set(name); }

    // Copies the name (at most 251 bytes; longer names are cut), lowers it and
    // hashes the lowered bytes. Answers false when the name had to be cut.
    bool Set(const std::string& name);
    bool Set(const char* name, size_t length);

    bool Less(const HashedName& other) const {
        if (hash != other.hash) return hash < other.hash;
        return std::strcmp(text, other.text) < 0;
    }
    bool Equal(const HashedName& other) const { return hash == other.hash && std::strcmp(text, other.text) == 0; }
    bool NotEqual(const HashedName& other) const { return !Equal(other); }

    bool operator<(const HashedName& other) const { return Less(other); }
    bool operator==(const HashedName& other) const { return Equal(other); }
};
