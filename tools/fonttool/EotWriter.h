#pragma once
// Writes the embedded-font wrapper (".eot", version 0x00020001) around
// TrueType data, its header filled from the font's own tables (OS/2, head,
// name), so that tests can load free fonts the way the client loads its
// decorative ones.
#include <cstdint>
#include <string>
#include <vector>

namespace tal::tools {

struct EotOptions {
    // Font data XOR-ed with 0x50, as the wrapper's obfuscation flag says.
    bool obfuscate = false;
};

// Empty, with the reason in `error`, when the data is no TrueType font the
// writer can read (no table directory, no OS/2, head or name table).
std::vector<uint8_t> WriteEot(const std::vector<uint8_t>& ttf, const EotOptions& options, std::string& error);

}  // namespace tal::tools
